#include "core/ExchangeSheetImport.h"

#include "core/AuditTrail.h"
#include "core/RecordView.h"
#include "core/Schema.h"
#include "core/SheetVerificationRows.h"
#include "core/Transaction.h"

namespace quorvia {

using Answer = Schema::Answer;

StoreResult<bool> ExchangeSheetImport::hasStoredAnswers(const QString& storedCode)
{
    RecordView answer(DatabaseKind::Main, Answer::Table);
    if (!answer.selectBy(Answer::Code, storedCode)) {
        // A fresh view has an error only when a read failed.
        if (!answer.lastError().isEmpty())
            return {FailureKind::ReadFailed, answer.lastError()};
        return false;
    }
    // Any text counts, a value that is no response too: it would be replaced as well.
    for (int item = 1; item <= ItemCount; ++item)
        if (!answer.text(Answer::item(item)).isEmpty())
            return true;
    return false;
}

StoreOutcome ExchangeSheetImport::store(const QString& storedCode, const Responses& responses)
{
    // Only into the row the subject had when it was chosen: an Answer row removed since then is
    // not made again (unlike a save of the answer sheet window).
    Transaction transaction(DatabaseKind::Main);
    RecordView answer(DatabaseKind::Main, Answer::Table);
    if (!transaction.isActive())
        return {FailureKind::WriteFailed, QStringLiteral("no transaction")};
    if (!answer.selectBy(Answer::Code, storedCode)) {
        if (!answer.lastError().isEmpty())
            return {FailureKind::ReadFailed, answer.lastError()};
        return {FailureKind::Gone, storedCode};
    }
    QStringList columns;
    for (int item = 1; item <= ItemCount; ++item)
        columns << Answer::item(item);
    AuditChanges changes;
    changes.before(answer, columns);
    bool changed = false;
    for (int item = 1; item <= ItemCount; ++item) {
        changed = changed || answer.text(Answer::item(item)) != responses[item - 1].text();
        answer.setValue(Answer::item(item), responses[item - 1].text());
    }
    changes.after(answer);
    if (!answer.writeRow())
        return {answer.lastWriteFoundNoRow() ? FailureKind::Gone : FailureKind::WriteFailed,
                answer.lastError()};
    // The import's row of the trail is stored with its responses or not at all.
    if (QString auditError; !changes.isEmpty() && !AuditTrail::write(DatabaseKind::Main, AuditAction::Import,
                                                                     storedCode, changes, &auditError))
        return {FailureKind::WriteFailed, auditError};
    // Responses replaced from a file make the sheet single entry again.
    if (changed)
        if (const StoreOutcome cleared =
                SheetVerificationRows::clear(Database::connection(DatabaseKind::Main), storedCode);
            !cleared)
            return cleared;
    if (!transaction.commit())
        return {FailureKind::WriteFailed, QStringLiteral("commit failed")};
    return Done{};
}

} // namespace quorvia
