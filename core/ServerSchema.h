#pragma once

// The store's own machinery: only the core's operations use it (ARCHITECTURE.md).
#ifndef QUORVIA_CORE_INTERNALS
#error "core/ServerSchema.h is private to the core: read and store records through the core's operations"
#endif

#include "core/Schema.h"

#include <QSqlDatabase>
#include <QStringList>

#include <vector>

namespace quorvia {

/// The tables of both databases (main and settings) as one PostgreSQL database.
///
/// Every table has the same columns as in the SQLite files, with server types (the 75 responses
/// are text of at most one character), plus `rowid`: a bigint identity and primary key that
/// stands for SQLite's own rowid, so that statements that find, order and step through rows by
/// `rowid` read the same on both stores. `ID` is stored as a copy of `rowid` (as in SQLite, where
/// it is the rowid), so it cannot be written. `Code` is unique in `IDE` and in `Answer`.
class ServerSchema {
public:
    /// The row identity column every server table has.
    static QString rowIdColumn();

    /// The tables of the server database: those of the main database, then the settings.
    static std::vector<const TableDef*> tables();

    /// The column's type on the server.
    static QString columnType(const TableDef& table, const ColumnDef& column);
    static QString createStatement(const TableDef& table);
    static bool isUnique(const IndexDef& index);

    /// Creates the tables, indexes, the 75 question rows and the settings row in one transaction.
    static bool create(QSqlDatabase& db, QString* error);

    /// Which of the tables are in the database already (to refuse making them twice).
    static QStringList presentTables(QSqlDatabase& db, QString* error);

    /// A column of the server's tables that is of another type than this program makes it.
    struct ColumnMismatch {
        QString table;
        QString column;
        QString found;  ///< as the server names the type ("character varying(10)")
        QString wanted; ///< the same way
    };

    /// Checks that every table, every column (and `rowid`) and the settings row are there; names
    /// what is wrong as the SQLite check does. A column of another type (a response that holds
    /// more than one character, a score stored as text, an `ID` that is not the row identity)
    /// fails the check too: then `mismatch` names it and `problem` is of no kind.
    static bool check(QSqlDatabase& db, SchemaProblem* problem, ColumnMismatch* mismatch = nullptr);
};

} // namespace quorvia
