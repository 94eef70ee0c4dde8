#include "core/SubjectRegistry.h"

#include "core/AuditTrail.h"
#include "core/Digits.h"
#include "core/RecordView.h"
#include "core/Schema.h"
#include "core/SubjectCode.h"
#include "core/SubjectLookup.h"
#include "core/Transaction.h"

namespace quorvia {

namespace {

using IDE = Schema::IDE;
using Answer = Schema::Answer;

// A view made for one operation has no error of its own until one of its reads failed.
bool readFailed(const RecordView& view)
{
    return !view.lastError().isEmpty();
}

Failure readFailure(const RecordView& view)
{
    return {FailureKind::ReadFailed, view.lastError()};
}

// The decimal number a code begins with (leading blanks skipped), plus one, without leading
// zeros. Done on the digits themselves so that no code is too long to count on.
QString nextNumber(const QString& code)
{
    QString digits;
    int i = 0;
    while (i < code.size() && code.at(i) == QLatin1Char(' '))
        ++i;
    for (; i < code.size() && digitOf(code.at(i)) >= 0; ++i)
        digits += QChar(u'0' + digitOf(code.at(i)));
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    int pos = digits.size() - 1;
    while (pos >= 0 && digits.at(pos) == QLatin1Char('9')) {
        digits[pos] = QLatin1Char('0');
        --pos;
    }
    if (pos < 0)
        digits.prepend(QLatin1Char('1'));
    else
        digits[pos] = QChar(digits.at(pos).unicode() + 1);
    return digits;
}

} // namespace

StoreResult<QString> SubjectRegistry::registerSubject(const SubjectRecord& subject)
{
    SubjectRecord stored = subject;
    stored.code = normalizeSubjectCode(subject.code);
    if (stored.code.isEmpty())
        return Failure{FailureKind::NoCode, QStringLiteral("nothing is left of the code")};
    // A lookup that could not read stops the store: a file has no index that would refuse a
    // second subject of the code.
    switch (SubjectLookup::find(subject.code, SubjectLookup::Needs::SubjectRow).outcome) {
    case SubjectLookup::Outcome::Found:
        return Failure{FailureKind::Duplicate, stored.code};
    case SubjectLookup::Outcome::InUse:
        return Failure{FailureKind::InUse, QStringLiteral("the code could not be looked up")};
    case SubjectLookup::Outcome::ReadFailed:
        return Failure{FailureKind::ReadFailed, QStringLiteral("the code could not be looked up")};
    case SubjectLookup::Outcome::NoCode:
    case SubjectLookup::Outcome::NotFound:
        break;
    }

    RecordView ide(DatabaseKind::Main, IDE::Table);
    RecordView answer(DatabaseKind::Main, Answer::Table);
    // Both rows of the subject or neither.
    Transaction transaction(DatabaseKind::Main);
    ide.addRow();
    AuditChanges changes;
    changes.before(ide, IDE::identity());
    stored.identityTo(ide);
    changes.after(ide);
    answer.addRow();
    answer.setValue(Answer::Code, stored.code);
    QString auditError;
    if (ide.writeRow() && answer.writeRow() &&
        AuditTrail::write(DatabaseKind::Main, AuditAction::Register, stored.code, changes, &auditError) &&
        transaction.commit())
        return stored.code;
    if (!auditError.isEmpty())
        return Failure{FailureKind::WriteFailed, auditError};
    // Another workstation may store the code between the lookup above and this store.
    if (ide.lastWriteWasDuplicate() || answer.lastWriteWasDuplicate())
        return Failure{FailureKind::Duplicate, stored.code};
    const QString why = !answer.lastError().isEmpty() ? answer.lastError() : ide.lastError();
    return Failure{FailureKind::WriteFailed, why.isEmpty() ? QStringLiteral("commit failed") : why};
}

StoreResult<SubjectRecord> SubjectRegistry::readIdentity(const QString& storedCode)
{
    RecordView ide(DatabaseKind::Main, IDE::Table);
    if (ide.selectBy(IDE::Code, storedCode))
        return SubjectRecord::fromView(ide);
    if (readFailed(ide))
        return readFailure(ide);
    return Failure{FailureKind::NotFound, storedCode};
}

StoreOutcome SubjectRegistry::saveIdentity(const SubjectRecord& asRead, const SubjectRecord& wanted)
{
    SubjectRecord identity = wanted;
    identity.code = asRead.code; // the code is the one selected by: never a write
    identity.scores = asRead.scores;
    const QList<std::pair<QString, QVariant>> changed = SubjectRecord::changedColumns(asRead, identity);

    Transaction transaction(DatabaseKind::Main);
    RecordView ide(DatabaseKind::Main, IDE::Table);
    if (!ide.lockRowsWhere(IDE::Code, asRead.code))
        return Failure{FailureKind::WriteFailed, ide.lastError()};
    if (!ide.selectBy(IDE::Code, asRead.code)) {
        if (readFailed(ide))
            return readFailure(ide);
        return Failure{FailureKind::Gone, asRead.code};
    }
    if (changed.isEmpty())
        return Done{};
    // Another workstation's change of a column this one changes too is never overwritten.
    if (const QStringList both =
            SubjectRecord::changedMeanwhile(asRead, SubjectRecord::fromView(ide), changed);
        !both.isEmpty())
        return Failure{FailureKind::Changed, both.join(QLatin1String(", "))};
    QStringList columns;
    for (const auto& [column, value] : changed)
        columns << column;
    AuditChanges changes;
    changes.before(ide, columns);
    for (const auto& [column, value] : changed)
        ide.setValue(column, value);
    changes.after(ide);
    if (changes.isEmpty())
        return Done{};
    QString auditError;
    if (ide.writeRow() &&
        AuditTrail::write(DatabaseKind::Main, AuditAction::Identity, asRead.code, changes, &auditError) &&
        transaction.commit())
        return Done{};
    if (!auditError.isEmpty())
        return Failure{FailureKind::WriteFailed, auditError};
    if (ide.lastWriteFoundNoRow())
        return Failure{FailureKind::Gone, asRead.code};
    return Failure{FailureKind::WriteFailed,
                   ide.lastError().isEmpty() ? QStringLiteral("commit failed") : ide.lastError()};
}

StoreResult<QString> SubjectRegistry::proposeCode()
{
    RecordView ide(DatabaseKind::Main, IDE::Table);
    if (!ide.moveLast())
        return readFailed(ide) ? StoreResult<QString>(readFailure(ide)) : StoreResult<QString>(QString());
    const QString candidate = nextNumber(ide.text(IDE::Code));
    // Only a proposal: the registration itself refuses a taken code.
    return ide.selectBy(IDE::Code, candidate) ? nextNumber(candidate) : candidate;
}

StoreResult<bool> SubjectRegistry::hasSubjects()
{
    RecordView answer(DatabaseKind::Main, Answer::Table);
    const bool empty = answer.isEmpty();
    if (empty && readFailed(answer))
        return readFailure(answer);
    return !empty;
}

} // namespace quorvia
