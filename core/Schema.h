#pragma once

// The store's own machinery: only the core's operations use it (ARCHITECTURE.md).
#ifndef QUORVIA_CORE_INTERNALS
#error "core/Schema.h is private to the core: read and store records through the core's operations"
#endif

#include "core/Database.h"
#include "core/SchemaProblem.h"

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

/// The tables, columns and indexes of both databases, and their creation and checking. Every
/// table and column is named here once; the rest of the program uses these names.
class Schema {
public:
    /// Subjects: identity and the fifteen scale scores (main database).
    struct IDE {
        static inline const QString Table = QStringLiteral("IDE");
        static inline const QString ID = QStringLiteral("ID");
        static inline const QString Code = QStringLiteral("Code");
        static inline const QString FName = QStringLiteral("FName");
        static inline const QString LName = QStringLiteral("LName");
        static inline const QString Sen = QStringLiteral("Sen");
        static inline const QString Jens = QStringLiteral("Jens");
        static inline const QString Taahol = QStringLiteral("Taahol");
        static inline const QString Tahsil = QStringLiteral("Tahsil");
        static inline const QString Date = QStringLiteral("Date");
        static inline const QString Time = QStringLiteral("Time");
        static inline const QString Group = QStringLiteral("Group");
        /// Code … Group, in stored order.
        static const QStringList& identity();
        /// Score column of scale 0 … 14, as the scale table names it.
        static const QString& score(int scale);
    };

    /// One row of responses per subject (main database).
    struct Answer {
        static inline const QString Table = QStringLiteral("Answer");
        static inline const QString ID = QStringLiteral("ID");
        static inline const QString Code = QStringLiteral("Code");
        /// Response column of item 1 … 75 ("1" … "75").
        static const QString& item(int item);
    };

    /// The question texts (main database).
    struct QUS {
        static inline const QString Table = QStringLiteral("QUS");
        static inline const QString Code = QStringLiteral("code");
        static inline const QString QU = QStringLiteral("QU");
    };

    /// The clinic's one settings row (settings database).
    struct Theme {
        static inline const QString Table = QStringLiteral("Theme");
        static inline const QString ID = QStringLiteral("ID");
        static inline const QString TH = QStringLiteral("TH");
        static inline const QString Check1 = QStringLiteral("Check1");
        static inline const QString Name = QStringLiteral("Name");
        static inline const QString Adress = QStringLiteral("Adress");
        /// Contact column 0 … 5 ("T1" … "T6").
        static const QString& contact(int index);
        static constexpr int ContactCount = 6;
    };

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
    /// `busy` (when given) is set when it could not be read because another program holds it.
    static bool check(QSqlDatabase& db, DatabaseKind kind, SchemaProblem* problem, bool* busy = nullptr);

    /// Adds the lookup indexes where an otherwise valid database lacks them.
    static bool ensureIndexes(QSqlDatabase& db, DatabaseKind kind);

    /// Removes from a checked database every trigger and view, every index on its tables other
    /// than the lookup indexes as this program makes them (the indexes and triggers of our own
    /// tables, as OwnTables makes them, stay), and the query planner's statistics:
    /// objects that could rewrite or hide records, or slow every lookup, when a file made or
    /// changed elsewhere (a restored backup) carries them. Tables are left: they hold records
    /// and act on nothing. One transaction; false (with `error`) when they could not be removed.
    static bool dropForeignObjects(QSqlDatabase& db, DatabaseKind kind, QString* error, bool* busy = nullptr);

    /// The placeholder text of a question a new database starts with.
    static QString placeholderQuestion(int item);
};

} // namespace quorvia
