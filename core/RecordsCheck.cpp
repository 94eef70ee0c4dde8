/*
 * Counts the rows of four tables, then runs queries that add a line to the report's problems for
 * each broken rule they find. The helpers share one convention: on failure they put the database's
 * error text in the report and return false, and run() then returns with readable still false.
 * Problems found before such a failure stay in the report, so the list is complete only when
 * readable is true.
 */
#include "core/RecordsCheck.h"

#include "core/Questionnaire.h"
#include "core/Response.h"
#include "core/Schema.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace quorvia {

namespace {

using IDE = Schema::IDE;
using Answer = Schema::Answer;
using QUS = Schema::QUS;
using Theme = Schema::Theme;

QString rowCount(const QString& table)
{
    return QStringLiteral("SELECT count(*) FROM %1").arg(Schema::quote(table));
}

bool scalar(QSqlDatabase& db, const QString& sql, qint64* value, QString* error)
{
    QSqlQuery q(db);
    // On failure *value is left alone, so that count stays 0 in the report.
    if (!q.exec(sql) || !q.next()) {
        *error = q.lastError().text();
        return false;
    }
    *value = q.value(0).toLongLong();
    return true;
}

// Runs `sql` and adds one problem line per row, made by `line` from the row's first two values.
bool collect(QSqlDatabase& db, const QString& sql, const std::function<QString(const QSqlQuery&)>& line,
             RecordsReport& report)
{
    QSqlQuery q(db);
    // The rows are read once, front to back, so the driver need not keep earlier ones.
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        report.error = q.lastError().text();
        return false;
    }
    while (q.next())
        report.problems << line(q);
    return true;
}

// Builds a WHERE condition with one test per item, joined by OR, so a row comes back once however
// many of its items fail. Each column is compared with the list '', '1', … '6'; a null passes as
// unanswered.
QString responseOutsideScale()
{
    // Each text a response is stored as: unanswered ('') and 1 … 6.
    QStringList texts{QStringLiteral("''")};
    // Dereferencing fromValue() without a check holds because the loop stays within Min … Max,
    // where it always returns a value.
    for (int value = Response::Min; value <= Response::Max; ++value)
        texts << QStringLiteral("'%1'").arg(Response::fromValue(value)->text());
    const QString allowed = texts.join(QStringLiteral(", "));
    QStringList outside;
    for (int item = 1; item <= ItemCount; ++item) {
        const QString column = Schema::quote(Answer::item(item));
        outside << QStringLiteral("(%1 IS NOT NULL AND %1 NOT IN (%2))").arg(column, allowed);
    }
    return outside.join(QStringLiteral(" OR "));
}

} // namespace

RecordsReport RecordsCheck::run(QSqlDatabase& db)
{
    RecordsReport report;
    // The first failed count ends the chain, so its error is not overwritten by a later one.
    if (!scalar(db, rowCount(IDE::Table), &report.subjects, &report.error) ||
        !scalar(db, rowCount(Answer::Table), &report.answers, &report.error) ||
        !scalar(db, rowCount(QUS::Table), &report.questions, &report.error) ||
        !scalar(db, rowCount(Theme::Table), &report.settings, &report.error))
        return report;

    // Reads the code from the second column, so a query whose line uses this must select the code
    // there.
    const auto code = [](const QSqlQuery& q) {
        return q.value(1).isNull() ? QStringLiteral("(no code)")
                                   : QStringLiteral("code %1").arg(q.value(1).toString());
    };
    // A subject with a null code equals no answer's code, so it is listed too, as "(no code)".
    // Answer rows without a subject are not looked for.
    bool ok = collect(
        db,
        QStringLiteral("SELECT i.%1, i.%2 FROM %3 i WHERE NOT EXISTS "
                       "(SELECT 1 FROM %4 a WHERE a.%5 = i.%2) ORDER BY i.%1")
            .arg(Schema::quote(IDE::ID), Schema::quote(IDE::Code), Schema::quote(IDE::Table),
                 Schema::quote(Answer::Table), Schema::quote(Answer::Code)),
        [&code](const QSqlQuery& q) {
            return QStringLiteral("%1 row %2 %3, %4: no %5 row")
                .arg(IDE::Table, IDE::ID, q.value(0).toString(), code(q), Answer::Table);
        },
        report);
    // Null codes are left out because GROUP BY would gather them into one group and report them as
    // a repeated code. A code held by three rows gives one line, with the count 3.
    for (const auto& [table, column] :
         {std::pair{IDE::Table, IDE::Code}, std::pair{Answer::Table, Answer::Code}}) {
        // Once a query has failed, `ok &&` skips the remaining ones and keeps the first error.
        ok = ok && collect(
                       db,
                       QStringLiteral("SELECT count(*), %2 FROM %1 WHERE %2 IS NOT NULL "
                                      "GROUP BY %2 HAVING count(*) > 1 ORDER BY %2")
                           .arg(Schema::quote(table), Schema::quote(column)),
                       [&table](const QSqlQuery& q) {
                           return QStringLiteral("%1: code %2 stands in %3 rows")
                               .arg(table, q.value(1).toString(), q.value(0).toString());
                       },
                       report);
    }
    ok = ok && collect(
                   db,
                   QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %1")
                       .arg(Schema::quote(Answer::ID), Schema::quote(Answer::Code),
                            Schema::quote(Answer::Table), responseOutsideScale()),
                   [&code](const QSqlQuery& q) {
                       return QStringLiteral("%1 row %2 %3, %4: a response other than 1 to 6")
                           .arg(Answer::Table, Answer::ID, q.value(0).toString(), code(q));
                   },
                   report);
    if (!ok)
        return report;

    QSqlQuery items(db);
    if (!items.exec(
            QStringLiteral("SELECT %1 FROM %2").arg(Schema::quote(QUS::Code), Schema::quote(QUS::Table)))) {
        report.error = items.lastError().text();
        return report;
    }
    QSet<int> seen;
    while (items.next()) {
        // A null or non-numeric code reads as 0. An item outside 1 … ItemCount gets a line only
        // when it repeats; an item standing three times gets two.
        const int item = items.value(0).toInt();
        if (seen.contains(item))
            report.problems << QStringLiteral("%1: item %2 stands more than once").arg(QUS::Table).arg(item);
        seen.insert(item);
    }
    for (int item = 1; item <= ItemCount; ++item)
        if (!seen.contains(item))
            report.problems << QStringLiteral("%1: item %2 has no question row").arg(QUS::Table).arg(item);
    if (report.settings == 0)
        report.problems << QStringLiteral("%1: the settings row is missing").arg(Theme::Table);
    // Says that every query ran, not that the records are in order: a caller must look at problems
    // as well.
    report.readable = true;
    return report;
}

} // namespace quorvia
