#pragma once

#include <QFlags>
#include <QStringList>

namespace quorvia {

/// The column groups an export may hold, always in this order.
enum class ExportColumn {
    Identity = 0x1,  ///< code, names, age, gender, marital status, education, both dates, time, group
    Scores = 0x2,    ///< the 15 scale scores, headed by the scales' Persian names
    Responses = 0x4, ///< the 75 responses
};
Q_DECLARE_FLAGS(ExportColumns, ExportColumn)
Q_DECLARE_OPERATORS_FOR_FLAGS(ExportColumns)

/// The heading row of an export with these column groups.
QStringList exportHeadings(ExportColumns columns);

/// Heading of the identity column that holds the registration date as an ordinary (Gregorian)
/// date, beside the stored solar one.
QString gregorianDateHeading();

} // namespace quorvia
