#pragma once

#include "core/SchemaProblem.h"
#include "core/StoreResult.h"

#include <QSqlDatabase>
#include <QStringList>

namespace quorvia {

/// The tables and columns a main database of this program has, for checking a file from
/// elsewhere (a backup to restore) before it may stand in for the main database.
class MainDatabaseShape {
public:
    /// The names of the main database's tables.
    static QStringList tableNames();
    /// Whether the open database has every table and column of a main database. Invalid when it
    /// lacks one or is no database, with `problem` (when given) saying what is wrong; nothing in
    /// it is changed.
    static StoreOutcome check(QSqlDatabase& db, SchemaProblem* problem = nullptr);
};

} // namespace quorvia
