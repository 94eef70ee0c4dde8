#pragma once

#include <QDateTime>
#include <QFrame>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quorvia {

/// The registration panel of the main window: proposes a subject code, stamps date and time,
/// checks the entries and registers the subject.
class RegistrationPanel : public QFrame {
    Q_OBJECT
public:
    explicit RegistrationPanel(QWidget* parent = nullptr);

    /// Shows the panel with a new, empty subject (the main window has closed all panels).
    void open();

    /// The code proposed for the next subject from the subjects registered now; empty when
    /// none is (or they could not be read).
    QString proposeCode();

    /// Where "now" comes from; tests replace it.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

signals:
    /// The panel closed itself after a save or a cancel; the main window closes all panels.
    void closeRequested();

private:
    void save();
    void cancel();
    bool checkEntries();

    std::function<QDateTime()> m_clock;

    QLineEdit* m_code;
    QLineEdit* m_fName;
    QLineEdit* m_lName;
    QLineEdit* m_age;
    QComboBox* m_marital;
    QComboBox* m_gender;
    QComboBox* m_group;
    QLineEdit* m_education;
    QLineEdit* m_date;
    QLineEdit* m_time;
};

} // namespace quorvia
