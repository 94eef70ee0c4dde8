#include "core/AnswerRecord.h"

#include "core/Database.h"
#include "core/RecordView.h"
#include "core/Schema.h"
#include "core/StatementCache.h"
#include "core/StoreResult.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quorvia {

namespace {

// Joins the responses in the statement's one column. A unit separator: no response typed or
// imported holds a control character, and a row whose text does not split into 75 parts is read
// column by column instead.
constexpr QChar Separator(0x1F);

// The first Answer row of the code (stored order, as a record view selects it), its responses
// as one text: a result of one column instead of 76 costs the driver a fraction of the work.
const QString& joinedAnswersStatement()
{
    static const QString sql = [] {
        QStringList parts;
        for (int item = 1; item <= ItemCount; ++item)
            parts << QStringLiteral("coalesce(%1, '')").arg(Schema::quote(Schema::Answer::item(item)));
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
            .arg(parts.join(QStringLiteral(" || '") + Separator + QStringLiteral("' || ")),
                 Schema::quote(Schema::Answer::Table), Schema::quote(Schema::Answer::Code));
    }();
    return sql;
}

} // namespace

AnswerRecord AnswerRecord::fromView(const RecordView& view)
{
    AnswerRecord r;
    r.code = view.text(Schema::Answer::Code);
    for (int item = 1; item <= ItemCount; ++item)
        r.answer(item) = view.text(Schema::Answer::item(item));
    return r;
}

std::optional<AnswerRecord> AnswerRecord::read(const QString& code, std::optional<Failure>* failure)
{
    QString error;
    const QSqlDatabase db = Database::connection(DatabaseKind::Main);
    const auto failed = [&db, failure](const QSqlError& e) {
        if (failure)
            *failure =
                Failure{Database::isBusy(db, e) ? FailureKind::InUse : FailureKind::ReadFailed, e.text()};
    };
    QSqlQuery* q = StatementCache::prepared(db, joinedAnswersStatement(), &error);
    if (!q) {
        QSqlQuery again(db);
        again.prepare(joinedAnswersStatement());
        failed(again.lastError());
        return std::nullopt;
    }
    q->bindValue(0, code);
    const bool found = q->exec() && q->next();
    const QString joined = found ? q->value(0).toString() : QString();
    if (!found && q->lastError().isValid())
        failed(q->lastError());
    q->finish();
    if (!found)
        return std::nullopt;
    const QList<QStringView> parts = QStringView(joined).split(Separator);
    if (parts.size() != ItemCount) {
        RecordView view(DatabaseKind::Main, Schema::Answer::Table);
        if (!view.selectBy(Schema::Answer::Code, code))
            return std::nullopt;
        return fromView(view);
    }
    AnswerRecord r;
    r.code = code;
    for (int item = 1; item <= ItemCount; ++item)
        r.answer(item) = parts[item - 1].toString();
    return r;
}

void AnswerRecord::answersTo(RecordView& view) const
{
    for (int item = 1; item <= ItemCount; ++item)
        view.setValue(Schema::Answer::item(item), answer(item));
}

} // namespace quorvia
