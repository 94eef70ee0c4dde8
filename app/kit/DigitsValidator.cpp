#include "kit/DigitsValidator.h"

#include "core/Digits.h"

namespace quorvia {

DigitsValidator::DigitsValidator(int maxDigit, int maxDigits, QObject* parent)
    : QValidator(parent), m_maxDigit(maxDigit), m_maxDigits(maxDigits)
{
}

QString DigitsValidator::digitsOf(const QString& text) const
{
    QString digits;
    for (const QChar c : text) {
        const int d = digitOf(c);
        if (d >= 0 && d <= m_maxDigit)
            digits += QChar(u'0' + d);
    }
    return digits;
}

QValidator::State DigitsValidator::validate(QString& input, int& pos) const
{
    const QString digits = digitsOf(input);
    if (m_maxDigits > 0 && digits.size() > m_maxDigits)
        return Invalid;
    if (digits == input)
        return Acceptable;
    if (digits.isEmpty())
        return Invalid; // nothing of the edit would have been typed
    // The cursor stays after the digits that stood before it.
    pos = static_cast<int>(digitsOf(input.left(pos)).size());
    input = digits;
    return Acceptable;
}

} // namespace quorvia
