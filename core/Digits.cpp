/*
 * Recognises decimal digits in three Unicode ranges by their offset from each range's zero, so
 * U+06F5 gives 5; text conversion keeps every character that yields -1.
 */
#include "core/Digits.h"

namespace quorvia {

int digitOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= 0x06F0 && u <= 0x06F9)
        return u - 0x06F0;
    if (u >= 0x0660 && u <= 0x0669)
        return u - 0x0660;
    return -1;
}

QString toAsciiDigits(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const int d = digitOf(c);
        if (d >= 0)
            c = QChar(u'0' + d);
    }
    return out;
}

} // namespace quorvia
