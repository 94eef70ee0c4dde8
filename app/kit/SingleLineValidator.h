#pragma once

#include <QPointer>
#include <QValidator>

class QLineEdit;

namespace quorvia {

/// The text check of a single-line text box: line breaks, tabs and other control characters,
/// which a paste or a drop may bring, never reach the box; each run of them becomes one space.
/// With a length, what the user types, pastes or drops is refused whole when it would make the
/// text longer than that: the box keeps what it held and the user is told how much it takes.
/// A longer text the program puts in the box (a value stored before) is shown whole.
class SingleLineValidator : public QValidator {
    Q_OBJECT
public:
    SingleLineValidator(QLineEdit* box, int maxLength);

    /// Gives the box this check; a maxLength of 0 sets no length.
    static void install(QLineEdit* box, int maxLength = 0);

    State validate(QString& input, int& pos) const override;

private:
    void tellTooLong() const;

    QPointer<QLineEdit> m_box;
    int m_maxLength = 0;
    QString m_accepted; // the box's text as last changed
    mutable bool m_telling = false;
};

} // namespace quorvia
