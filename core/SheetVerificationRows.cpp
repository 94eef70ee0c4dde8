/*
 * Keeps one verification row per sheet code, using prepared statements on the connection the
 * caller passes in. Reading and writing share one way of turning an SQL error into a failure, in
 * which a busy database is told apart from other errors. A write is a delete followed by an
 * insert, and no transaction is opened here, so the caller must hold one if the two are to succeed
 * or fail together.
 */
#include "core/SheetVerificationRows.h"

#include "core/Database.h"
#include "core/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quorvia {

namespace {

// `otherwise` counts only when the error is not a busy one: a DELETE that meets a locked database
// gives InUse, not WriteFailed.
Failure failureOf(const QSqlDatabase& db, const QSqlQuery& q, FailureKind otherwise)
{
    const QSqlError e = q.lastError();
    return Failure{Database::isBusy(db, e) ? FailureKind::InUse : otherwise, e.text()};
}

StoreOutcome run(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return failureOf(db, q, FailureKind::WriteFailed);
    // Binding is by position, so `values` must follow the order of the question marks in `sql`.
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        return failureOf(db, q, FailureKind::WriteFailed);
    return Done{};
}

} // namespace

OwnTable SheetVerificationRows::definition()
{
    OwnTable table;
    table.name = Table;
    table.files = {DatabaseKind::Main};
    // The time is kept as ISO 8601 text in UTC, the same on both stores.
    table.columns = {
        {Code, QStringLiteral("TEXT PRIMARY KEY NOT NULL"), QStringLiteral("text PRIMARY KEY NOT NULL")},
        {VerifiedBy, QStringLiteral("TEXT NOT NULL"), QStringLiteral("text NOT NULL")},
        {VerifiedAt, QStringLiteral("TEXT NOT NULL"), QStringLiteral("text NOT NULL")},
        {Differing, QStringLiteral("INTEGER NOT NULL"), QStringLiteral("integer NOT NULL")},
    };
    return table;
}

StoreResult<std::optional<SheetVerification>> SheetVerificationRows::read(const QSqlDatabase& db,
                                                                          const QString& code)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                       .arg(Schema::quote(VerifiedBy), Schema::quote(VerifiedAt), Schema::quote(Differing),
                            Schema::quote(Table), Schema::quote(Code))))
        return failureOf(db, q, FailureKind::ReadFailed);
    q.bindValue(0, code);
    if (!q.exec())
        return failureOf(db, q, FailureKind::ReadFailed);
    // No row is an ordinary answer, an empty optional inside a successful result; only SQL errors
    // become failures.
    if (!q.next())
        return std::optional<SheetVerification>();
    SheetVerification v;
    v.code = code;
    v.verifiedBy = q.value(0).toString();
    v.verifiedAt = QDateTime::fromString(q.value(1).toString(), Qt::ISODate);
    v.differing = q.value(2).toInt();
    return std::optional<SheetVerification>(v);
}

StoreOutcome SheetVerificationRows::clear(const QSqlDatabase& db, const QString& code)
{
    return run(db,
               QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Schema::quote(Table), Schema::quote(Code)),
               {code});
}

StoreOutcome SheetVerificationRows::write(const QSqlDatabase& db, const SheetVerification& v)
{
    // Code is the primary key, so the insert would be refused while an older row of the same code
    // remains.
    if (const StoreOutcome cleared = clear(db, v.code); !cleared)
        return cleared;
    // A null name would be bound as SQL NULL, which the NOT NULL column refuses, so it becomes
    // empty text. Qt::ISODate drops the milliseconds.
    return run(db,
               QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
                   .arg(Schema::quote(Table), Schema::quote(Code), Schema::quote(VerifiedBy),
                        Schema::quote(VerifiedAt), Schema::quote(Differing)),
               {v.code, v.verifiedBy.isNull() ? QStringLiteral("") : v.verifiedBy,
                v.verifiedAt.toUTC().toString(Qt::ISODate), v.differing});
}

} // namespace quorvia
