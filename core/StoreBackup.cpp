/*
 * Copies the main records to or from a file and reports the end as a Result. The public calls
 * choose the path by Database::isServer(): onFile closes the main database, runs the caller's copy
 * routine and opens the database again, while onServer lets ServerFileCopy move the rows over the
 * open connection. A restore takes the same two paths in the other direction and then adds an
 * audit entry. The caller's betweenBlocks is asked during a server copy, and after a failed file
 * copy to tell a stop from an error.
 */
#include "core/StoreBackup.h"

#include "core/AppDir.h"
#include "core/AuditTrail.h"
#include "core/Database.h"
#include "core/ServerFileCopy.h"
#include "core/Transaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QUuid>

namespace quorvia {

StoreBackup::Result StoreBackup::backUp(const QString& destination, const FileCopy& fileCopy,
                                        const BetweenBlocks& betweenBlocks)
{
    if (Database::isServer())
        return onServer(true, destination, betweenBlocks);
    return onFile(Database::path(DatabaseKind::Main), destination, fileCopy, betweenBlocks);
}

StoreBackup::Result StoreBackup::backUpThrough(const QString& destination, const FileCopy& writeFile,
                                               const BetweenBlocks& betweenBlocks)
{
    if (!Database::isServer())
        return onFile(Database::path(DatabaseKind::Main), destination, writeFile, betweenBlocks);
    const QString records =
        appFile(QStringLiteral("backup-%1.adz").arg(QUuid::createUuid().toString(QUuid::Id128)));
    // Set before the file is written, so a stopped or failed copy leaves no records behind either.
    const auto removeRecords = qScopeGuard([&records] { QFile::remove(records); });
    Result result = onServer(true, records, betweenBlocks);
    if (result.outcome != Outcome::Copied)
        return result;
    // On success the outcome stays Copied, as onServer set it.
    if (!writeFile(records, destination, &result.error))
        result.outcome = betweenBlocks && !betweenBlocks() ? Outcome::Stopped : Outcome::Failed;
    return result;
}

StoreBackup::Result StoreBackup::restore(const QString& source, const FileCopy& fileCopy,
                                         const BetweenBlocks& betweenBlocks)
{
    // On a workstation the backup is the source and the main database file the destination, the
    // reverse of backUp.
    Result result = Database::isServer()
                        ? onServer(false, source, betweenBlocks)
                        : onFile(source, Database::path(DatabaseKind::Main), fileCopy, betweenBlocks);
    if (result.outcome != Outcome::Copied)
        return result;
    // The restored records carry the trail of the backup; it goes on with the restore itself.
    Transaction transaction(DatabaseKind::Main);
    AuditChanges changes;
    changes.note(QStringLiteral("backup"), std::nullopt, QFileInfo(source).absoluteFilePath());
    QString error;
    // The records are already in place here, so a missing audit entry is only logged and the
    // outcome stays Copied.
    if (!AuditTrail::write(DatabaseKind::Main, AuditAction::Restore, {}, changes, &error) ||
        !transaction.commit())
        qWarning("the restore of %s was not written into the audit trail: %s", qPrintable(source),
                 qPrintable(error));
    return result;
}

StoreBackup::Result StoreBackup::onFile(const QString& source, const QString& destination,
                                        const FileCopy& fileCopy, const BetweenBlocks& betweenBlocks)
{
    // A closed database file is complete on disk; nothing may write it while it is copied.
    Database::close(DatabaseKind::Main);
    Result result;
    const bool copied = fileCopy(source, destination, &result.error);
    // Opened again before the copy's result is looked at, so a failed or stopped copy does not
    // skip it.
    const DatabaseStatus reopened = Database::open(DatabaseKind::Main);
    if (!copied) {
        // The copy routine returns false for a stop and for an error alike; asking once more
        // separates them. Without a callback it counts as Failed.
        result.outcome = betweenBlocks && !betweenBlocks() ? Outcome::Stopped : Outcome::Failed;
        return result;
    }
    if (!reopened.ok) {
        result.outcome = Outcome::ReopenFailed;
        result.reopened = reopened;
        return result;
    }
    result.outcome = Outcome::Copied;
    return result;
}

// `file` is the destination when `backUp` is true and the source otherwise.
StoreBackup::Result StoreBackup::onServer(bool backUp, const QString& file,
                                          const BetweenBlocks& betweenBlocks)
{
    // The window stays responsive (and can ask to stop) while the rows go by.
    const ServerFileCopy::BetweenBlocks between = [&betweenBlocks] {
        // Pending events run first, so a stop requested in the window already counts in the answer
        // below.
        QCoreApplication::processEvents();
        return !betweenBlocks || betweenBlocks();
    };
    QSqlDatabase server = Database::connection(DatabaseKind::Main);
    const CopyReport report =
        backUp ? ServerFileCopy::toFile(server, file, QString(), between)
               : ServerFileCopy::toServer(server, file, QString(), ServerFileCopy::Mode::Replace, between);
    // Starts as Failed, so the last two branches only add the reason.
    Result result;
    if (report.ok) {
        result.outcome = Outcome::Copied;
    } else if (report.stopped) {
        result.outcome = Outcome::Stopped;
    } else if (!report.duplicates.isEmpty()) {
        // The server keeps every code unique; a workstation's file may not.
        result.server = ServerFailure::DuplicateCodes;
        // "12 (a)" and "12 (b)" both give "12", which is listed once.
        for (const QString& entry : report.duplicates) // "code (table)"
            if (const QString code = entry.section(QStringLiteral(" ("), 0, 0); !result.codes.contains(code))
                result.codes << code;
    } else {
        // The server's own words are English; the clinic reads why in Persian, the log keeps them.
        qWarning("%s", qPrintable(report.error));
        result.server = backUp ? ServerFailure::NotWritten : ServerFailure::NotAccepted;
    }
    return result;
}

} // namespace quorvia
