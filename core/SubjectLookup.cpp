#include "core/SubjectLookup.h"

#include "core/Database.h"
#include "core/Schema.h"
#include "core/StatementCache.h"
#include "core/SubjectCode.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace quorvia {

namespace {

using IDE = Schema::IDE;
using Answer = Schema::Answer;

enum class Presence { Yes, No, Busy, Failed };

// Whether the table holds a row of the code, without reading the row (a record view would read
// its first row and then the found one, every column of both). A read that failed says so: it
// is never taken for a row that is not there.
Presence hasRow(const QString& table, const QString& code)
{
    const QString column = table == Answer::Table ? Answer::Code : IDE::Code;
    QString error;
    const QSqlDatabase db = Database::connection(DatabaseKind::Main);
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                            .arg(Schema::quote(table), Schema::quote(column));
    QSqlQuery* q = StatementCache::prepared(db, sql, &error);
    if (!q) {
        // The cache keeps only the text of why; the error's code tells a held database apart.
        QSqlQuery again(db);
        again.prepare(sql);
        return Database::isBusy(db, again.lastError()) ? Presence::Busy : Presence::Failed;
    }
    q->bindValue(0, code);
    Presence presence = Presence::No;
    if (!q->exec())
        presence = Database::isBusy(db, q->lastError()) ? Presence::Busy : Presence::Failed;
    else if (q->next())
        presence = Presence::Yes;
    else if (q->lastError().isValid())
        presence = Database::isBusy(db, q->lastError()) ? Presence::Busy : Presence::Failed;
    q->finish();
    return presence;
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
    // The first read that could not be done decides the outcome: nothing is known after it.
    std::optional<Outcome> failed;
    const auto look = [&failed](const QString& table, const QString& c) {
        if (failed)
            return false;
        switch (hasRow(table, c)) {
        case Presence::Yes:
            return true;
        case Presence::No:
            return false;
        case Presence::Busy:
            failed = Outcome::InUse;
            return false;
        case Presence::Failed:
            failed = Outcome::ReadFailed;
            return false;
        }
        return false;
    };
    const auto failure = [&failed] {
        Result r;
        r.outcome = *failed;
        return r;
    };
    if (!look(neededTable, code)) {
        // A row stored before codes were normalised keeps the exact text it was typed with.
        if (failed)
            return failure();
        if (typed == normalized || !look(neededTable, typed))
            return failed ? failure() : result;
        code = typed;
    }
    result.code = code;
    result.hasAnswerRow = needs == Needs::AnswerRow || look(Answer::Table, code);
    result.hasSubjectRow = needs == Needs::SubjectRow || look(IDE::Table, code);
    if (failed)
        return failure();
    result.outcome = Outcome::Found;
    return result;
}

} // namespace quorvia
