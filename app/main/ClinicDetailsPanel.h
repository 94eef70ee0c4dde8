#pragma once

#include <QFrame>

#include <array>

class QLineEdit;

namespace quorvia {

/// The clinic details panel: name, address and six contact lines of the clinic settings, stored
/// by its save button only.
class ClinicDetailsPanel : public QFrame {
    Q_OBJECT
public:
    explicit ClinicDetailsPanel(QWidget* parent = nullptr);

    /// Reads the settings again so that the boxes show what is stored.
    void showStored();

signals:
    /// The name box changed; the main window's heading follows it.
    void nameEdited(const QString& name);
    /// The row was saved (or its save was tried): the main window rebuilds its clinic data.
    void saved();
    void hideRequested();

private:
    void save();

    QLineEdit* m_name;
    QLineEdit* m_address;
    std::array<QLineEdit*, 6> m_contacts{};
};

} // namespace quorvia
