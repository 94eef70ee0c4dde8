#pragma once

#include <QFrame>

#include <array>

class QLineEdit;

namespace quorvia {

class RecordView;

/// The clinic details panel: name, address and six contact lines of the settings row, stored by
/// its save button only.
class ClinicDetailsPanel : public QFrame {
    Q_OBJECT
public:
    /// Works on the main window's clinic-details view of the settings row.
    explicit ClinicDetailsPanel(RecordView& details, QWidget* parent = nullptr);

    /// Re-reads the view so that the boxes show the stored row.
    void showStored();

signals:
    /// The name box changed; the main window's heading follows it.
    void nameEdited(const QString& name);
    /// The row was saved (or its save was tried): the main window rebuilds its clinic data.
    void saved();
    void hideRequested();

private:
    void save();

    RecordView& m_details;
    QLineEdit* m_name;
    QLineEdit* m_address;
    std::array<QLineEdit*, 6> m_contacts{};
};

} // namespace quorvia
