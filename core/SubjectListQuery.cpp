#include "core/SubjectListQuery.h"

#include "core/Database.h"
#include "core/Schema.h"

namespace quorvia {

SubjectListQuery::SubjectListQuery(const QStringList& columns) : m_columns(columns) {}

QSqlQuery SubjectListQuery::all() const
{
    return run(QString(), {});
}

QSqlQuery SubjectListQuery::withEmpty(const QString& column) const
{
    return run(QStringLiteral("%1 IS NULL OR %1 = ''").arg(Schema::quote(column)), {});
}

QSqlQuery SubjectListQuery::withAnyOf(const QString& column, const QStringList& values) const
{
    return run(QStringLiteral("%1 IN (%2)")
                   .arg(Schema::quote(column), QStringList(values.size(), QStringLiteral("?")).join(u',')),
               values);
}

QSqlQuery SubjectListQuery::withFolded(const QString& column, const QString& foldedValue,
                                       const LetterFolds& folds, bool ignoreCase) const
{
    // The letters are bound like the value, so the expression is the same text for any letters.
    QString folded = Schema::quote(column);
    QStringList values;
    for (const auto& [from, to] : folds) {
        folded = QStringLiteral("replace(%1, ?, ?)").arg(folded);
        values << QString(from) << QString(to);
    }
    QString value = foldedValue;
    if (ignoreCase) {
        folded = QStringLiteral("lower(%1)").arg(folded);
        value = value.toLower();
    }
    values << value;
    return run(QStringLiteral("%1 = ?").arg(folded), values);
}

QSqlQuery SubjectListQuery::run(const QString& where, const QStringList& values) const
{
    QStringList quoted;
    for (const QString& c : m_columns)
        quoted << Schema::quote(c);
    QSqlQuery query(Database::connection(DatabaseKind::Main));
    query.prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                      .arg(quoted.join(u','), Schema::quote(Schema::ide().name),
                           where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                           Schema::quote(Schema::IDE::ID)));
    for (const QString& v : values)
        query.addBindValue(v);
    query.exec();
    return query;
}

QStringList SubjectListQuery::distinctValues(const QString& column)
{
    const QString quoted = Schema::quote(column);
    QSqlQuery query(Database::connection(DatabaseKind::Main));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 <> '' ORDER BY %1")
                      .arg(quoted, Schema::quote(Schema::ide().name)));
    QStringList values;
    if (query.exec())
        while (query.next())
            values << query.value(0).toString();
    return values;
}

} // namespace quorvia
