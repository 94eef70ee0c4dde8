/*
 * Breaks the main database under the running program so that its reads fail. On a server make()
 * bars new connections and ends the program's session; on a file it renames two tables. Nothing
 * here undoes the change, so a test needs a store of its own.
 */
#include "UnreadableStore.h"

#include "core/Database.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace quorvia::test {

bool UnreadableStore::make(QString* problem)
{
    QSqlDatabase db = Database::connection(DatabaseKind::Main);
    QSqlQuery q(db);
    if (Database::isServer()) {
        // From the cluster's maintenance database: the program's database takes no new
        // connection (the program would connect again), and the program's session is ended.
        if (!q.exec(QStringLiteral("SELECT current_database(), pg_backend_pid()")) || !q.next()) {
            *problem = q.lastError().text();
            return false;
        }
        // The name becomes part of the statement text, so it is quoted as an identifier.
        const QString name = db.driver()->escapeIdentifier(q.value(0).toString(), QSqlDriver::TableName);
        const QString pid = q.value(1).toString();
        const QString admin = QStringLiteral("quorvia-test-unreadable");
        bool done = false;
        {
            // The clone keeps host and user; only the database differs, because PostgreSQL does
            // not let a session bar connections to the database it is in.
            QSqlDatabase other = QSqlDatabase::cloneDatabase(db, admin);
            other.setDatabaseName(QStringLiteral("postgres"));
            QSqlQuery a(other);
            // New connections are barred first: with the session ended first, the program could
            // connect again in between.
            done = other.open() &&
                   a.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(name)) &&
                   a.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
            if (!done)
                *problem = other.lastError().text() + a.lastError().text();
            other.close();
        }
        QSqlDatabase::removeDatabase(admin);
        if (!done)
            return false;
        // Asks for the connection anew, as the program would, and expects even a trivial query to
        // fail.
        QSqlQuery probe(Database::connection(DatabaseKind::Main));
        if (probe.exec(QStringLiteral("SELECT 1"))) {
            *problem = QStringLiteral("the program still reads the database");
            return false;
        }
        return true;
    }
    for (const QString& table : {QStringLiteral("IDE"), QStringLiteral("Answer")})
        if (!q.exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1_away\"").arg(table))) {
            *problem = q.lastError().text();
            return false;
        }
    return true;
}

} // namespace quorvia::test
