#pragma once

#include <QValidator>

namespace quorvia {

/// The text check of a number box, whatever brought the text (keys, paste, drop, input method):
/// digits of every set a keyboard types become ASCII digits, and anything else is left out, as
/// the keys would have been. An edit of which nothing acceptable is left, or that leaves more
/// digits than the box takes, is refused whole.
class DigitsValidator : public QValidator {
    Q_OBJECT
public:
    /// maxDigits 0: no limit of its own.
    DigitsValidator(int maxDigit, int maxDigits, QObject* parent);

    /// The digits of the text that the box takes, as ASCII digits.
    QString digitsOf(const QString& text) const;

    State validate(QString& input, int& pos) const override;

private:
    int m_maxDigit;
    int m_maxDigits;
};

} // namespace quorvia
