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

bool QuestionTextStore::writeAll(const QStringList& texts, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (texts.size() != ItemCount)
        return fail(QStringLiteral("%1 texts for %2 items").arg(texts.size()).arg(ItemCount));
    Transaction transaction(DatabaseKind::Main);
    if (!transaction.isActive())
        return fail(QStringLiteral("no transaction"));
    RecordView view(DatabaseKind::Main, Table);
    for (int item = 1; item <= ItemCount; ++item) {
        if (!view.selectBy(CodeColumn, item))
            return fail(QStringLiteral("no row for item %1").arg(item));
        QuestionRecord{item, texts.at(item - 1)}.textTo(view);
        if (!view.writeRow())
            return fail(view.lastError());
    }
    if (!transaction.commit())
        return fail(QStringLiteral("commit failed"));
    return true;
}

} // namespace quorvia
