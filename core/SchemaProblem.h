#pragma once

#include <QString>

namespace quorvia {

/// What the check of a database (a file or the server) found wrong with its tables; the windows
/// and the administrator's tool word it.
struct SchemaProblem {
    enum class Kind {
        None,
        NotADatabase,       ///< a file that SQLite cannot read as a database
        Unreadable,         ///< a server database whose tables cannot be read
        NotATable,          ///< `table` is there as something else (a view)
        TableMissing,       ///< `table` is not there
        ColumnMissing,      ///< `column` is not in `table`
        SettingsRowMissing, ///< the Theme table holds no row
    };
    Kind kind = Kind::None;
    QString table;
    QString column;

    bool operator==(const SchemaProblem&) const = default;
};

} // namespace quorvia
