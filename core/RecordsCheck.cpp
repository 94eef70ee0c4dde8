#include "RecordsCheck.h"

#include "Questionnaire.h"
#include "Schema.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace quorvia {

namespace {

bool scalar(QSqlDatabase& db, const QString& sql, qint64* value, QString* error)
{
    QSqlQuery q(db);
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
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        report.error = q.lastError().text();
        return false;
    }
    while (q.next())
        report.problems << line(q);
    return true;
}

QString responseOutsideScale()
{
    QStringList outside;
    for (int item = 1; item <= ItemCount; ++item) {
        const QString column = Schema::quote(QString::number(item));
        outside << QStringLiteral("(%1 IS NOT NULL AND %1 NOT IN ('', '1', '2', '3', '4', '5', '6'))")
                       .arg(column);
    }
    return outside.join(QStringLiteral(" OR "));
}

} // namespace

RecordsReport RecordsCheck::run(QSqlDatabase& db)
{
    RecordsReport report;
    if (!scalar(db, QStringLiteral("SELECT count(*) FROM \"IDE\""), &report.subjects, &report.error) ||
        !scalar(db, QStringLiteral("SELECT count(*) FROM \"Answer\""), &report.answers, &report.error) ||
        !scalar(db, QStringLiteral("SELECT count(*) FROM \"QUS\""), &report.questions, &report.error) ||
        !scalar(db, QStringLiteral("SELECT count(*) FROM \"Theme\""), &report.settings, &report.error))
        return report;

    const auto code = [](const QSqlQuery& q) {
        return q.value(1).isNull() ? QStringLiteral("(no code)")
                                   : QStringLiteral("code %1").arg(q.value(1).toString());
    };
    bool ok = collect(
        db,
        QStringLiteral("SELECT i.\"ID\", i.\"Code\" FROM \"IDE\" i WHERE NOT EXISTS "
                       "(SELECT 1 FROM \"Answer\" a WHERE a.\"Code\" = i.\"Code\") ORDER BY i.\"ID\""),
        [&code](const QSqlQuery& q) {
            return QStringLiteral("IDE row ID %1, %2: no Answer row").arg(q.value(0).toString(), code(q));
        },
        report);
    for (const QString& table : {QStringLiteral("IDE"), QStringLiteral("Answer")}) {
        ok = ok && collect(
                       db,
                       QStringLiteral("SELECT count(*), \"Code\" FROM %1 WHERE \"Code\" IS NOT NULL "
                                      "GROUP BY \"Code\" HAVING count(*) > 1 ORDER BY \"Code\"")
                           .arg(Schema::quote(table)),
                       [&table](const QSqlQuery& q) {
                           return QStringLiteral("%1: code %2 stands in %3 rows")
                               .arg(table, q.value(1).toString(), q.value(0).toString());
                       },
                       report);
    }
    ok = ok && collect(
                   db,
                   QStringLiteral("SELECT \"ID\", \"Code\" FROM \"Answer\" WHERE %1 ORDER BY \"ID\"")
                       .arg(responseOutsideScale()),
                   [&code](const QSqlQuery& q) {
                       return QStringLiteral("Answer row ID %1, %2: a response other than 1 to 6")
                           .arg(q.value(0).toString(), code(q));
                   },
                   report);
    if (!ok)
        return report;

    QSqlQuery items(db);
    if (!items.exec(QStringLiteral("SELECT \"code\" FROM \"QUS\""))) {
        report.error = items.lastError().text();
        return report;
    }
    QSet<int> seen;
    while (items.next()) {
        const int item = items.value(0).toInt();
        if (seen.contains(item))
            report.problems << QStringLiteral("QUS: item %1 stands more than once").arg(item);
        seen.insert(item);
    }
    for (int item = 1; item <= ItemCount; ++item)
        if (!seen.contains(item))
            report.problems << QStringLiteral("QUS: item %1 has no question row").arg(item);
    if (report.settings == 0)
        report.problems << QStringLiteral("Theme: the settings row is missing");
    report.readable = true;
    return report;
}

} // namespace quorvia
