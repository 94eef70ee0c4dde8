/*
 * Reads and stores the clinic's options as key and value rows of the main database. Reading turns
 * the rows into a ClinicOptions in two steps, readRows and then fromRows. Saving reads the stored
 * state the same way inside its transaction, stops if nothing differs, and otherwise replaces the
 * option's row, adds the audit entry and commits, in that order. Both directions spell a boolean
 * through flag, so what save writes is what fromRows recognises.
 */
#include "core/ClinicOptionsStore.h"

#include "core/AuditTrail.h"
#include "core/ClinicOptionsTable.h"
#include "core/Database.h"
#include "core/Schema.h"
#include "core/Transaction.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace quorvia {

namespace {

// A busy or locked database becomes InUse whatever the caller was doing; any other error takes the
// kind the caller passes, ReadFailed or WriteFailed.
Failure failureOf(const QSqlDatabase& db, const QSqlQuery& q, FailureKind otherwise)
{
    const QSqlError e = q.lastError();
    return Failure{Database::isBusy(db, e) ? FailureKind::InUse : otherwise, e.text()};
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

StoreResult<QHash<QString, QString>> readRows(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1, %2 FROM %3")
                    .arg(Schema::quote(ClinicOptionsTable::Key), Schema::quote(ClinicOptionsTable::Value),
                         Schema::quote(ClinicOptionsTable::Table))))
        return failureOf(db, q, FailureKind::ReadFailed);
    QHash<QString, QString> rows;
    while (q.next())
        rows.insert(q.value(0).toString(), q.value(1).toString());
    return rows;
}

// Only the text "1" switches the option on. A missing row gives an empty string from the hash, so
// it reads as false, as does any other text; keys not looked up here are ignored.
ClinicOptions fromRows(const QHash<QString, QString>& rows)
{
    ClinicOptions options;
    options.verificationRequired = rows.value(ClinicOptionsTable::VerificationRequired) == flag(true);
    return options;
}

} // namespace

// The primary key on Key allows one row per option, which is why save removes the old row before
// inserting.
OwnTable ClinicOptionsTable::definition()
{
    OwnTable table;
    table.name = Table;
    table.files = {DatabaseKind::Main};
    table.columns = {
        {Key, QStringLiteral("TEXT PRIMARY KEY NOT NULL"), QStringLiteral("text PRIMARY KEY NOT NULL")},
        {Value, QStringLiteral("TEXT NOT NULL"), QStringLiteral("text NOT NULL")},
    };
    return table;
}

StoreResult<ClinicOptions> ClinicOptionsStore::read()
{
    const StoreResult<QHash<QString, QString>> rows = readRows(Database::connection(DatabaseKind::Main));
    if (!rows)
        return rows.failure();
    return fromRows(*rows);
}

StoreOutcome ClinicOptionsStore::save(const ClinicOptions& options)
{
    Transaction transaction(DatabaseKind::Main);
    if (!transaction.isActive())
        return Failure{FailureKind::WriteFailed, QStringLiteral("the transaction did not begin")};
    const QSqlDatabase db = Database::connection(DatabaseKind::Main);
    const StoreResult<QHash<QString, QString>> rows = readRows(db);
    // A failed read here means the save did not happen, so it is reported as WriteFailed with the
    // read's detail; InUse passes through unchanged.
    if (!rows)
        return rows.failure().kind == FailureKind::InUse
                   ? rows.failure()
                   : Failure{FailureKind::WriteFailed, rows.failure().detail};
    const ClinicOptions before = fromRows(*rows);
    // Equal options end here, before any row or audit entry is written.
    if (before == options)
        return Done{};

    AuditChanges changes;
    const QString key = ClinicOptionsTable::VerificationRequired;
    changes.note(key, flag(before.verificationRequired), flag(options.verificationRequired));
    // Deleting first makes the insert work whether or not the option had a row. Turning it on with
    // no row stored deletes nothing, then inserts "1".
    for (const QString& sql :
         {QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
              .arg(Schema::quote(ClinicOptionsTable::Table), Schema::quote(ClinicOptionsTable::Key)),
          QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
              .arg(Schema::quote(ClinicOptionsTable::Table), Schema::quote(ClinicOptionsTable::Key),
                   Schema::quote(ClinicOptionsTable::Value))}) {
        QSqlQuery q(db);
        if (!q.prepare(sql))
            return failureOf(db, q, FailureKind::WriteFailed);
        // The key is the first placeholder of both statements; only the INSERT has a second, for
        // the value.
        q.addBindValue(key);
        if (sql.startsWith(QLatin1String("INSERT")))
            q.addBindValue(flag(options.verificationRequired));
        if (!q.exec())
            return failureOf(db, q, FailureKind::WriteFailed);
    }
    QString error;
    if (!AuditTrail::write(DatabaseKind::Main, AuditAction::ClinicSettings, QString(), changes, &error))
        return Failure{FailureKind::WriteFailed, error};
    if (!transaction.commit())
        return Failure{FailureKind::WriteFailed, QStringLiteral("the commit failed")};
    return Done{};
}

} // namespace quorvia
