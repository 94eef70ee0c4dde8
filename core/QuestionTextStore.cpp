#include "core/QuestionTextStore.h"

#include "core/QuestionRecord.h"
#include "core/Questionnaire.h"
#include "core/RecordView.h"
#include "core/Schema.h"
#include "core/Transaction.h"

namespace quorvia {

namespace {

const QString& Table = Schema::QUS::Table;
const QString& CodeColumn = Schema::QUS::Code;

Failure writeFailure(const RecordView& view)
{
    return {FailureKind::WriteFailed,
            view.lastError().isEmpty() ? QStringLiteral("commit failed") : view.lastError()};
}

} // namespace

QStringList QuestionTextStore::readAll()
{
    RecordView view(DatabaseKind::Main, Table);
    QStringList texts;
    for (int item = 1; item <= ItemCount; ++item)
        texts << (view.selectBy(CodeColumn, item) ? QuestionRecord::fromView(view).text : QString());
    return texts;
}

QList<int> QuestionTextStore::itemsWithoutText()
{
    const QStringList texts = readAll();
    QList<int> items;
    for (int item = 1; item <= texts.size(); ++item) {
        const QString& text = texts.at(item - 1);
        if (text.trimmed().isEmpty() || text == Schema::placeholderQuestion(item))
            items << item;
    }
    return items;
}

StoreOutcome QuestionTextStore::writeAll(const QStringList& texts)
{
    if (texts.size() != ItemCount)
        return Failure{FailureKind::Invalid,
                       QStringLiteral("%1 texts for %2 items").arg(texts.size()).arg(ItemCount)};
    Transaction transaction(DatabaseKind::Main);
    if (!transaction.isActive())
        return Failure{FailureKind::WriteFailed, QStringLiteral("no transaction")};
    RecordView view(DatabaseKind::Main, Table);
    for (int item = 1; item <= ItemCount; ++item) {
        if (!view.selectBy(CodeColumn, item))
            return Failure{FailureKind::NotFound, QStringLiteral("no row for item %1").arg(item), item};
        QuestionRecord{item, texts.at(item - 1)}.textTo(view);
        if (!view.writeRow())
            return writeFailure(view);
    }
    if (!transaction.commit())
        return writeFailure(view);
    return Done{};
}

StoreResult<QString> QuestionTextStore::read(int item)
{
    RecordView view(DatabaseKind::Main, Table);
    if (view.selectBy(CodeColumn, item))
        return QuestionRecord::fromView(view).text;
    if (!view.lastError().isEmpty())
        return Failure{FailureKind::ReadFailed, view.lastError()};
    return Failure{FailureKind::NotFound, QStringLiteral("no row for item %1").arg(item), item};
}

StoreOutcome QuestionTextStore::save(int item, const QString& text)
{
    RecordView view(DatabaseKind::Main, Table);
    if (!view.selectBy(CodeColumn, item)) {
        if (!view.lastError().isEmpty())
            return Failure{FailureKind::ReadFailed, view.lastError()};
        return Failure{FailureKind::Gone, QStringLiteral("no row for item %1").arg(item), item};
    }
    Transaction transaction(DatabaseKind::Main);
    QuestionRecord{item, text}.textTo(view);
    if (view.writeRow() && transaction.commit())
        return Done{};
    if (view.lastWriteFoundNoRow())
        return Failure{FailureKind::Gone, QStringLiteral("no row for item %1").arg(item), item};
    return writeFailure(view);
}

} // namespace quorvia
