/*
 * Deletes a subject's IDE row and its Answer row in one transaction, clears the sheet verification
 * rows of its code and writes an audit entry of what was removed. The commit comes last. A return
 * before it leaves the rollback to the Transaction's destructor, so the error paths need no
 * clean-up of their own.
 */
#include "core/SubjectRemoval.h"

#include "core/AuditTrail.h"
#include "core/Questionnaire.h"
#include "core/RecordView.h"
#include "core/Schema.h"
#include "core/SheetVerificationRows.h"
#include "core/Transaction.h"

namespace quorvia {

StoreOutcome SubjectRemoval::remove(const QString& storedCode)
{
    using IDE = Schema::IDE;
    using Answer = Schema::Answer;
    RecordView ide(DatabaseKind::Main, IDE::Table);
    RecordView answer(DatabaseKind::Main, Answer::Table);
    // Declared after the views, so it is destroyed before them: its rollback calls
    // transactionEnded() on the enlisted views, which must still exist then.
    Transaction transaction(DatabaseKind::Main);
    if (!transaction.isActive())
        return {FailureKind::WriteFailed, QStringLiteral("no transaction")};
    if (!ide.selectBy(IDE::Code, storedCode)) {
        // A fresh view has an error only when a read failed.
        if (!ide.lastError().isEmpty())
            return {FailureKind::ReadFailed, ide.lastError()};
        return {FailureKind::Gone, storedCode};
    }
    // The trail keeps what was removed: the identity and scores, and the answers.
    AuditChanges removed;
    QStringList subjectColumns = IDE::identity();
    for (int scale = 0; scale < ScaleCount; ++scale)
        subjectColumns << IDE::score(scale);
    // Noted before the row is deleted; null columns are left out of the trail.
    for (const QString& column : std::as_const(subjectColumns))
        if (!ide.value(column).isNull())
            removed.note(column, ide.text(column), std::nullopt);
    if (!ide.deleteRow())
        return {FailureKind::WriteFailed, ide.lastError()};
    if (answer.selectBy(Answer::Code, storedCode)) {
        for (int item = 1; item <= ItemCount; ++item)
            if (!answer.value(Answer::item(item)).isNull())
                removed.note(Answer::item(item), answer.text(Answer::item(item)), std::nullopt);
        if (!answer.deleteRow())
            return {FailureKind::WriteFailed, answer.lastError()};
    }
    // A subject registered later under the code starts with a sheet of single entry.
    if (const StoreOutcome cleared =
            SheetVerificationRows::clear(Database::connection(DatabaseKind::Main), storedCode);
        !cleared)
        return cleared;
    // Written inside the same transaction, so that a trail entry that cannot be stored undoes the
    // deletions too.
    QString auditError;
    if (!AuditTrail::write(DatabaseKind::Main, AuditAction::Delete, storedCode, removed, &auditError))
        return {FailureKind::WriteFailed, auditError};
    if (!transaction.commit())
        return {FailureKind::WriteFailed, QStringLiteral("commit failed")};
    return Done{};
}

} // namespace quorvia
