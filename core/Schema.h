#pragma once

#include "Database.h"

#include <QSqlDatabase>
#include <QStringList>

#include <vector>

namespace quorvia {

/// A column and its SQL type.
struct ColumnDef {
    QString name;
    QString type;
};

/// A table of one of the databases.
struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    QStringList columnNames() const;
};

/// A lookup index on one column.
struct IndexDef {
    QString name;
    QString table;
    QString column;
};

/// The tables, columns and indexes of both databases, and their creation and checking.
class Schema {
public:
    static const TableDef& ide();
    static const TableDef& answer();
    static const TableDef& qus();
    static const TableDef& theme();
    static std::vector<const TableDef*> tables(DatabaseKind kind);
    static std::vector<IndexDef> indexes(DatabaseKind kind);

    /// Quotes a table or column name for SQL ("Group", "1").
    static QString quote(const QString& identifier);

    /// Creates the tables, indexes and first rows of a new, empty database in one transaction.
    static bool create(QSqlDatabase& db, DatabaseKind kind, QString* error);

    /// Checks that the file is a database with every table and column; names what is wrong.
    static bool check(QSqlDatabase& db, DatabaseKind kind, QString* problem);

    /// Adds the lookup indexes where an otherwise valid database lacks them.
    static bool ensureIndexes(QSqlDatabase& db, DatabaseKind kind);

    /// The placeholder text of a question a new database starts with.
    static QString placeholderQuestion(int item);
};

} // namespace quorvia
