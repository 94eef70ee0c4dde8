/*
 * Installs triggers that make each inserted or updated row of one table fail with the error
 * 'refused', while reads and deletes still work. The statements differ between the server database
 * and SQLite but have the same effect.
 */
#include "RefusedWrites.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace quorvia::test {

bool refuseWrites(DatabaseKind kind, const QString& table)
{
    QSqlDatabase db = Database::connection(kind);
    // Table "Answer" gives refuse_answer, the base for the function and trigger names.
    const QString name = QStringLiteral("refuse_") + table.toLower();
    // Order matters on the server, where the trigger needs its function to exist. A SQLite trigger
    // covers one kind of event, hence two of them.
    const QStringList statements =
        Database::isServer()
            ? QStringList{QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                                         "$$BEGIN RAISE EXCEPTION 'refused'; END$$")
                              .arg(name),
                          QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT OR UPDATE ON \"%2\" FOR EACH ROW "
                                         "EXECUTE FUNCTION %1()")
                              .arg(name, table)}
            : QStringList{QStringLiteral("CREATE TRIGGER %1_insert BEFORE INSERT ON \"%2\" "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                              .arg(name, table),
                          QStringLiteral("CREATE TRIGGER %1_update BEFORE UPDATE ON \"%2\" "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                              .arg(name, table)};
    for (const QString& sql : statements) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            qWarning() << sql << q.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace quorvia::test
