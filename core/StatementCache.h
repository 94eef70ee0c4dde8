#pragma once

// The store's own machinery: only the core's operations use it (ARCHITECTURE.md).
#ifndef QUORVIA_CORE_INTERNALS
#error "core/StatementCache.h is private to the core: read and store records through the core's operations"
#endif

#include <QHash>
#include <QObject>
#include <QSqlQuery>
#include <QStringList>

#include <memory>
#include <unordered_map>

class QSqlDatabase;
class QSqlDriver;

namespace quorvia {

/// The statements of one open connection, each prepared once on first use, and the column names
/// of its tables, read once. The cache belongs to the connection's driver, which goes when the
/// connection is removed (Database::close, around a backup or a restore): a connection opened
/// again starts with an empty cache, so a kept statement never runs on a closed connection.
class StatementCache : public QObject {
    Q_OBJECT
public:
    /// The statement of the text, prepared on the connection; null (with the error) when it cannot
    /// be. The caller binds every value, runs it and finish()es it before returning, so that no
    /// read lock outlives the call.
    static QSqlQuery* prepared(const QSqlDatabase& db, const QString& sql, QString* error);
    /// Column names of the table in stored order; empty for an unknown table.
    static QStringList columns(const QSqlDatabase& db, const QString& table);
    /// Keeps the column names of the table, in stored order, as read by whoever checked the file
    /// (the same names columns() would read), so that views need not ask again.
    static void keepColumns(const QSqlDatabase& db, const QString& table, const QStringList& names);

private:
    explicit StatementCache(QSqlDriver* driver);
    static StatementCache* of(const QSqlDatabase& db);

    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_statements;
    QHash<QString, QStringList> m_columns;
};

} // namespace quorvia
