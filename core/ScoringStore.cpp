#include "core/ScoringStore.h"

#include "core/AnswerRecord.h"
#include "core/ReadTransaction.h"
#include "core/RecordView.h"
#include "core/Schema.h"
#include "core/Transaction.h"

#include <QVariant>

#include <utility>

namespace quorvia {

namespace {

using IDE = Schema::IDE;

// As a record view stores it: an empty text is null.
QVariant stored(const QVariant& value)
{
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return QVariant();
    return value;
}

bool same(const QVariant& a, const QVariant& b)
{
    const QVariant x = stored(a);
    const QVariant y = stored(b);
    return x.isNull() == y.isNull() && (x.isNull() || x.toString() == y.toString());
}

// The IDE columns whose values differ between the two records, with the wanted values.
QList<std::pair<QString, QVariant>> changes(const SubjectRecord& from, const SubjectRecord& to)
{
    const std::pair<const QString&, QString SubjectRecord::*> identity[] = {
        {IDE::Code, &SubjectRecord::code},     {IDE::FName, &SubjectRecord::fName},
        {IDE::LName, &SubjectRecord::lName},   {IDE::Sen, &SubjectRecord::sen},
        {IDE::Jens, &SubjectRecord::jens},     {IDE::Taahol, &SubjectRecord::taahol},
        {IDE::Tahsil, &SubjectRecord::tahsil}, {IDE::Date, &SubjectRecord::date},
        {IDE::Time, &SubjectRecord::time},     {IDE::Group, &SubjectRecord::group},
    };
    QList<std::pair<QString, QVariant>> changed;
    for (const auto& [column, field] : identity)
        if (!same(from.*field, to.*field))
            changed.append({column, to.*field});
    for (const ScaleInfo& s : ScaleTable())
        if (!same(from.scores[s.index], to.scores[s.index]))
            changed.append({IDE::score(s.index), to.scores[s.index]});
    return changed;
}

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
    RecordView ide(DatabaseKind::Main, IDE::Table);
    if (ide.selectBy(IDE::Code, code) && ide.rowId())
        subject.row = SubjectRow{*ide.rowId(), SubjectRecord::fromView(ide)};
    return subject;
}

StoreOutcome ScoringStore::store(const SubjectRow& asRead, const SubjectRecord& wanted)
{
    const QList<std::pair<QString, QVariant>> changed = changes(asRead.record, wanted);
    if (changed.isEmpty())
        return Done{};

    Transaction transaction(DatabaseKind::Main);
    RecordView ide(DatabaseKind::Main, IDE::Table);
    bool found = ide.selectBy(IDE::Code, asRead.record.code);
    while (found && ide.rowId() != asRead.rowId)
        found = ide.moveNext();
    if (!found) {
        if (!ide.lastError().isEmpty())
            return Failure{FailureKind::WriteFailed, ide.lastError()};
        return Failure{FailureKind::Gone, QStringLiteral("IDE row %1 of code %2 is no longer there")
                                              .arg(asRead.rowId)
                                              .arg(asRead.record.code)};
    }
    for (const auto& [column, value] : changed)
        ide.setValue(column, value);
    if (!ide.writeRow()) {
        if (ide.lastWriteFoundNoRow())
            return Failure{FailureKind::Gone, ide.lastError()};
        return Failure{FailureKind::WriteFailed, ide.lastError()};
    }
    if (!transaction.commit())
        return Failure{FailureKind::WriteFailed, QStringLiteral("the scores could not be committed")};
    return Done{};
}

StoreResult<bool> ScoringStore::hasAnswerRow(const QString& code)
{
    RecordView answer(DatabaseKind::Main, Schema::Answer::Table);
    if (answer.selectBy(Schema::Answer::Code, code))
        return true;
    if (!answer.lastError().isEmpty())
        return Failure{FailureKind::ReadFailed, answer.lastError()};
    return false;
}

} // namespace quorvia
