/*
 * Reads audit rows back into entries, oldest first. The public read chooses the databases that
 * hold the trail, runs the same filtered query on each and merges the results by time. The first
 * failure ends the whole read, so a caller never gets part of a trail as if it were complete.
 */
#include "core/AuditTrailQuery.h"

#include "core/AuditTable.h"
#include "core/AuditTrail.h"
#include "core/Database.h"
#include "core/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace quorvia {

namespace {

// Must give the same format as the text AuditTrail::write stores, since the bounds are compared
// with it as text.
QString stamp(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

StoreResult<QList<AuditEntry>> AuditTrailQuery::read(const Filter& filter)
{
    // On the files the settings' changes are kept beside the settings.
    const QList<DatabaseKind> kinds = Database::isServer()
                                          ? QList<DatabaseKind>{DatabaseKind::Main}
                                          : QList<DatabaseKind>{DatabaseKind::Main, DatabaseKind::Settings};
    QList<AuditEntry> entries;
    for (const DatabaseKind kind : kinds) {
        StoreResult<QList<AuditEntry>> part = read(Database::connection(kind), filter);
        if (!part)
            return part.failure();
        entries.append(*part);
    }
    // Each part is already ordered by time and ID. The stable sort keeps that order for equal
    // times, with rows of the main database ahead of those of the settings.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AuditEntry& a, const AuditEntry& b) { return a.at < b.at; });
    return entries;
}

StoreResult<QList<AuditEntry>> AuditTrailQuery::read(const QSqlDatabase& db, const Filter& filter)
{
    using A = AuditTable;
    QStringList conditions;
    // Values are appended in the same order as their conditions, because they are bound by
    // position: with a code and an end but no start, the code is 0 and the end is 1.
    QVariantList values;
    if (!filter.code.isEmpty()) {
        conditions << Schema::quote(A::Code) + QStringLiteral(" = ?");
        values << filter.code;
    }
    // The times are stored as ISO text in UTC, all of one length: text order is time order.
    if (filter.from.isValid()) {
        conditions << Schema::quote(A::At) + QStringLiteral(" >= ?");
        values << stamp(filter.from);
    }
    if (filter.to.isValid()) {
        conditions << Schema::quote(A::At) + QStringLiteral(" < ?");
        values << stamp(filter.to);
    }
    // The ID settles the order of rows written within the same millisecond. Without conditions the
    // WHERE part is empty and the whole table is read.
    const QString sql =
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8%9 ORDER BY %1, %10")
            .arg(Schema::quote(A::At), Schema::quote(A::Workstation), Schema::quote(A::OsUser),
                 Schema::quote(A::DbRole), Schema::quote(A::Action), Schema::quote(A::Code),
                 Schema::quote(A::Changes), Schema::quote(A::Table),
                 conditions.isEmpty() ? QString()
                                      : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")),
                 Schema::quote(A::ID));
    QList<AuditEntry> entries;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return Failure{FailureKind::ReadFailed, q.lastError().text()};
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        return Failure{Database::isBusy(db, q.lastError()) ? FailureKind::InUse : FailureKind::ReadFailed,
                       q.lastError().text()};
    while (q.next()) {
        AuditEntry e;
        e.at = QDateTime::fromString(q.value(0).toString(), Qt::ISODateWithMs).toUTC();
        e.workstation = q.value(1).toString();
        e.osUser = q.value(2).toString();
        e.dbRole = q.value(3).toString();
        const std::optional<AuditAction> action = AuditEntry::actionFromName(q.value(4).toString());
        // A name missing from the action table fails the read rather than skipping the row or
        // showing it as another action.
        if (!action)
            return Failure{FailureKind::ReadFailed,
                           QStringLiteral("unknown action %1").arg(q.value(4).toString())};
        e.action = *action;
        e.code = q.value(5).toString();
        e.changes = AuditTrail::decode(q.value(6).toString());
        entries.append(e);
    }
    return entries;
}

} // namespace quorvia
