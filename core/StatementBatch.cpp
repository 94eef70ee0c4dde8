/*
 * Sends each statement through a query of its own inside one transaction and stops at the first
 * that fails.
 */
#include "core/StatementBatch.h"

#include <QSqlQuery>

namespace quorvia {

std::optional<QSqlError> runInOneTransaction(QSqlDatabase& db, const QStringList& statements)
{
    if (!db.transaction())
        return db.lastError();
    for (const QString& statement : statements) {
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            const QSqlError why = q.lastError();
            db.rollback();
            return why;
        }
    }
    if (!db.commit()) {
        // Copied before the rollback, which can replace the connection's last error.
        const QSqlError why = db.lastError();
        db.rollback();
        return why;
    }
    return std::nullopt;
}

} // namespace quorvia
