/*
 * Opens a second, separately named SQLite connection and leaves a transaction open on it, so its
 * lock stays on the file. The constructor records in m_holding whether that worked, release()
 * rolls back and closes, and the destructor calls release() before dropping the connection name.
 */
#include "DatabaseHolder.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace quorvia::test {

namespace {
int serial = 0;
} // namespace

DatabaseHolder::DatabaseHolder(const QString& path, Hold hold)
    : m_name(QStringLiteral("test-holder-%1").arg(++serial))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    if (!db.open())
        return;
    QSqlQuery q(db);
    if (hold == Hold::Exclusive) {
        m_holding = q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        return;
    }
    // A deferred transaction keeps its shared lock from its first read until it ends.
    m_holding = q.exec(QStringLiteral("BEGIN")) &&
                q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next();
}

DatabaseHolder::~DatabaseHolder()
{
    release();
    QSqlDatabase::removeDatabase(m_name);
}

void DatabaseHolder::release()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    // Passing false keeps database() from reopening a connection that never opened or that an
    // earlier release() has closed.
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (m_holding) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        m_holding = false;
    }
    db.close();
}

void DatabaseHolder::setProgramWait(DatabaseKind kind, int ms)
{
    QSqlQuery(Database::connection(kind)).exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(ms));
}

} // namespace quorvia::test
