/*
 * Hangs one cache on a connection's driver as a child object, so that it can be found from any
 * copy of the connection and is destroyed with the driver. Statements are keyed by their exact
 * text and column lists by table name.
 */
#include "core/StatementCache.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

namespace quorvia {

namespace {
// Statement texts differ by the columns a view narrows by and writes; a window uses a handful.
// Past this many the cache starts again rather than grow without end.
constexpr std::size_t MostStatements = 128;
} // namespace

StatementCache::StatementCache(QSqlDriver* driver) : QObject(driver) {}

StatementCache* StatementCache::of(const QSqlDatabase& db)
{
    QSqlDriver* driver = db.driver();
    if (!driver || !db.isOpen())
        return nullptr;
    if (auto* cache = driver->findChild<StatementCache*>(QString(), Qt::FindDirectChildrenOnly))
        return cache;
    return new StatementCache(driver);
}

QSqlQuery* StatementCache::prepared(const QSqlDatabase& db, const QString& sql, QString* error)
{
    StatementCache* cache = of(db);
    if (!cache) {
        *error = db.lastError().text();
        return nullptr;
    }
    // A kept statement comes back with the values of its last use still bound, hence the need to
    // bind every one again.
    if (const auto it = cache->m_statements.find(sql); it != cache->m_statements.end())
        return it->second.get();
    auto query = std::make_unique<QSqlQuery>(db);
    query->setForwardOnly(true);
    if (!query->prepare(sql)) {
        *error = query->lastError().text();
        return nullptr;
    }
    // Clearing destroys the kept queries, so a pointer from an earlier call must not be used after
    // another prepared(). With 128 texts kept, the 129th empties the cache and is then its only
    // entry.
    if (cache->m_statements.size() >= MostStatements)
        cache->m_statements.clear();
    return cache->m_statements.emplace(sql, std::move(query)).first->second.get();
}

QStringList StatementCache::columns(const QSqlDatabase& db, const QString& table)
{
    StatementCache* cache = of(db);
    if (cache) {
        if (const auto it = cache->m_columns.constFind(table); it != cache->m_columns.constEnd())
            return *it;
    }
    QStringList names;
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    // An empty list is not kept, so a table created later is found on the next call.
    if (cache && !names.isEmpty())
        cache->m_columns.insert(table, names);
    return names;
}

void StatementCache::keepColumns(const QSqlDatabase& db, const QString& table, const QStringList& names)
{
    if (StatementCache* cache = of(db); cache && !names.isEmpty())
        cache->m_columns.insert(table, names);
}

} // namespace quorvia
