#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

#include <array>

namespace quorvia {

/// The column groups an export may hold, always in this order.
enum class ExportColumn {
    Identity = 0x1,  ///< code, names, age, gender, marital status, education, both dates, time, group
    Scores = 0x2,    ///< the 15 scale scores, headed by the scales' Persian names
    Responses = 0x4, ///< the 75 responses
};
Q_DECLARE_FLAGS(ExportColumns, ExportColumn)
Q_DECLARE_OPERATORS_FOR_FLAGS(ExportColumns)

/// Number of identity columns: code, first name, last name, age, gender, marital status,
/// education, the solar date, the same date in the ordinary (Gregorian) calendar, time, group.
inline constexpr int IdentityColumnCount = 11;
inline constexpr int GregorianDateColumn = 8;

/// The headings an export's columns get, as the windows word them (the core writes no user
/// text; the scores are headed by the scales' own names).
struct ExportHeadingTexts {
    std::array<QString, IdentityColumnCount> identity;
    /// Heads a response column, followed by the item's number.
    QString itemPrefix;
};

/// The heading row of an export with these column groups.
QStringList exportHeadings(ExportColumns columns, const ExportHeadingTexts& texts);

} // namespace quorvia
