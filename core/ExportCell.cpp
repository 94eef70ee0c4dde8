#include "ExportCell.h"

namespace quorvia {

ExportCell ExportCell::ofStored(QStringView value)
{
    if (value.isEmpty())
        return empty();
    // Beyond 15 digits a double no longer holds every integer exactly.
    constexpr qsizetype MaxExactDigits = 15;
    bool digits = value.size() <= MaxExactDigits && (value.size() == 1 || value.front() != u'0');
    for (qsizetype i = 0; digits && i < value.size(); ++i)
        digits = value[i] >= u'0' && value[i] <= u'9';
    if (!digits)
        return ofText(value.toString());
    return ofNumber(double(value.toLongLong()));
}

} // namespace quorvia
