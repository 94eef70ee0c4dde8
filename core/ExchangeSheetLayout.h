#pragma once

#include <QString>

namespace quorvia {

/// Where an exchange sheet file keeps its responses: a table laid out as the main database's
/// `Answer` table, one column per item. For readers of such a file, which is outside input.
class ExchangeSheetLayout {
public:
    /// The table of responses; its first row is the sheet.
    static const QString& table();
    /// The column of item 1 … 75.
    static const QString& itemColumn(int item);
    /// A table or column name quoted for SQL.
    static QString quote(const QString& name);
};

} // namespace quorvia
