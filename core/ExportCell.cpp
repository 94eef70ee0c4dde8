#include "core/ExportCell.h"

namespace quorvia {

ExportCell ExportCell::ofStored(QStringView value)
{
    if (value.isEmpty())
        return empty();
    // Beyond 15 digits a double no longer holds every integer exactly.
    constexpr qsizetype MaxExactDigits = 15;
    if (value.size() > MaxExactDigits || (value.size() > 1 && value.front() == u'0'))
        return ofText(value.toString());
    qint64 number = 0;
    for (const QChar c : value) {
        if (c < u'0' || c > u'9')
            return ofText(value.toString());
        number = number * 10 + (c.unicode() - u'0');
    }
    return ofNumber(double(number));
}

} // namespace quorvia
