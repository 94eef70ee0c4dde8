/*
 * Reads a subject picked for scoring and writes changed scores and identity back without
 * overwriting another workstation's edits. load derives the scores and a response check from the
 * stored answers and keeps the IDE row as it was read. That row comes back to store as the
 * baseline: the columns that differ from it are written, after the row has been locked and read
 * again. The audit entry shares the transaction, so scores and trail are committed together.
 */
#include "core/ScoringStore.h"

#include "core/AnswerRecord.h"
#include "core/AuditTrail.h"
#include "core/ReadTransaction.h"
#include "core/RecordView.h"
#include "core/Schema.h"
#include "core/Transaction.h"

#include <QVariant>

#include <utility>

namespace quorvia {

namespace {
using IDE = Schema::IDE;
} // namespace

StoreResult<ScoringSubject> ScoringStore::load(const QString& code)
{
    // The answers and the identity in one read of the file.
    ReadTransaction reads(DatabaseKind::Main);
    std::optional<Failure> failure;
    const std::optional<AnswerRecord> answers = AnswerRecord::read(code, &failure);
    if (failure)
        return *failure;
    if (!answers)
        return Failure{FailureKind::NotFound, QStringLiteral("no Answer row of code %1").arg(code)};
    ScoringSubject subject;
    subject.code = code;
    subject.scores = ScaleScores::fromStored(answers->answers);
    subject.check = ResponseCheck::fromStored(answers->answers);
    RecordView ide(DatabaseKind::Main, IDE::Table);
    if (ide.selectBy(IDE::Code, code) && ide.rowId())
        subject.row = SubjectRow{*ide.rowId(), SubjectRecord::fromView(ide)};
    return subject;
}

StoreOutcome ScoringStore::store(const SubjectRow& asRead, const SubjectRecord& wanted)
{
    const QList<std::pair<QString, QVariant>> changed = SubjectRecord::changedColumns(asRead.record, wanted);
    if (changed.isEmpty())
        return Done{};

    Transaction transaction(DatabaseKind::Main);
    RecordView ide(DatabaseKind::Main, IDE::Table);
    // Taking the lock before the row is read again keeps the comparison below true until the
    // write; otherwise a change could slip in between the two.
    if (!ide.lockRowsWhere(IDE::Code, asRead.record.code))
        return Failure{FailureKind::WriteFailed, ide.lastError()};
    bool found = ide.selectBy(IDE::Code, asRead.record.code);
    // Several rows may carry the same code, so the search goes on to the row number that was read.
    // A number since given to another code does not come up here, and the outcome is Gone.
    while (found && ide.rowId() != asRead.rowId)
        found = ide.moveNext();
    if (!found) {
        if (!ide.lastError().isEmpty())
            return Failure{FailureKind::WriteFailed, ide.lastError()};
        return Failure{FailureKind::Gone, QStringLiteral("IDE row %1 of code %2 is no longer there")
                                              .arg(asRead.rowId)
                                              .arg(asRead.record.code)};
    }
    // Another workstation's change of a column this one changes too is never overwritten.
    if (const QStringList both =
            SubjectRecord::changedMeanwhile(asRead.record, SubjectRecord::fromView(ide), changed);
        !both.isEmpty())
        return Failure{FailureKind::Changed, both.join(QLatin1String(", "))};
    QStringList columns;
    for (const auto& [column, value] : changed)
        columns << column;
    AuditChanges audit;
    // before has to see the old values and after the new ones, so the edits stand between the two
    // calls.
    audit.before(ide, columns);
    for (const auto& [column, value] : changed)
        ide.setValue(column, value);
    audit.after(ide);
    if (!ide.writeRow()) {
        if (ide.lastWriteFoundNoRow())
            return Failure{FailureKind::Gone, ide.lastError()};
        return Failure{FailureKind::WriteFailed, ide.lastError()};
    }
    QString auditError;
    if (!AuditTrail::write(DatabaseKind::Main, AuditAction::Scores, asRead.record.code, audit, &auditError))
        return Failure{FailureKind::WriteFailed, auditError};
    if (!transaction.commit())
        return Failure{FailureKind::WriteFailed, QStringLiteral("the scores could not be committed")};
    return Done{};
}

StoreResult<bool> ScoringStore::hasAnswerRow(const QString& code)
{
    RecordView answer(DatabaseKind::Main, Schema::Answer::Table);
    if (answer.selectBy(Schema::Answer::Code, code))
        return true;
    // selectBy is false both for no match and for a failed read; the error text tells them apart.
    if (!answer.lastError().isEmpty())
        return Failure{FailureKind::ReadFailed, answer.lastError()};
    return false;
}

} // namespace quorvia
