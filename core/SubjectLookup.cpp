#include "core/SubjectLookup.h"

#include "core/Database.h"
#include "core/Schema.h"
#include "core/StatementCache.h"
#include "core/SubjectCode.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quorvia {

namespace {

using IDE = Schema::IDE;
using Answer = Schema::Answer;

// Whether the table holds a row of the code, without reading the row (a record view would read
// its first row and then the found one, every column of both). `busy` is set when the database
// could not be read because another program holds it.
bool hasRow(const QString& table, const QString& code, bool* busy)
{
    const QString column = table == Answer::Table ? Answer::Code : IDE::Code;
    QString error;
    const QSqlDatabase db = Database::connection(DatabaseKind::Main);
    QSqlQuery* q = StatementCache::prepared(db,
                                            QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                                .arg(Schema::quote(table), Schema::quote(column)),
                                            &error);
    if (!q)
        return false;
    q->bindValue(0, code);
    const bool found = q->exec() && q->next();
    if (!found && Database::isBusy(db, q->lastError()))
        *busy = true;
    q->finish();
    return found;
}

} // namespace

SubjectLookup::Result SubjectLookup::find(const QString& typed, Needs needs)
{
    Result result;
    const QString normalized = normalizeSubjectCode(typed);
    if (normalized.isEmpty()) {
        result.outcome = Outcome::NoCode;
        return result;
    }

    const QString neededTable = needs == Needs::AnswerRow ? Answer::Table : IDE::Table;
    QString code = normalized;
    bool busy = false;
    const auto inUse = [&result] {
        result = Result{};
        result.outcome = Outcome::InUse;
        return result;
    };
    if (!hasRow(neededTable, code, &busy)) {
        // A row stored before codes were normalised keeps the exact text it was typed with.
        if (busy)
            return inUse();
        if (typed == normalized || !hasRow(neededTable, typed, &busy))
            return busy ? inUse() : result;
        code = typed;
    }
    result.code = code;
    result.hasAnswerRow = needs == Needs::AnswerRow || hasRow(Answer::Table, code, &busy);
    result.hasSubjectRow = needs == Needs::SubjectRow || hasRow(IDE::Table, code, &busy);
    if (busy)
        return inUse();
    result.outcome = Outcome::Found;
    return result;
}

} // namespace quorvia
