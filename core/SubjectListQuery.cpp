#include "core/SubjectListQuery.h"

#include "core/Database.h"
#include "core/Schema.h"

namespace quorvia {

namespace {

const QString& columnOf(SubjectField field)
{
    switch (field) {
    case SubjectField::Code:
        return Schema::IDE::Code;
    case SubjectField::FName:
        return Schema::IDE::FName;
    case SubjectField::LName:
        return Schema::IDE::LName;
    case SubjectField::Group:
        break;
    }
    return Schema::IDE::Group;
}

} // namespace

SubjectListQuery::SubjectListQuery(const QList<SubjectField>& fields) : m_fields(fields) {}

QSqlQuery SubjectListQuery::all() const
{
    return run(QString(), {});
}

QSqlQuery SubjectListQuery::withEmpty(SubjectField field) const
{
    return run(QStringLiteral("%1 IS NULL OR %1 = ''").arg(Schema::quote(columnOf(field))), {});
}

QSqlQuery SubjectListQuery::withAnyOf(SubjectField field, const QStringList& values) const
{
    return run(
        QStringLiteral("%1 IN (%2)")
            .arg(Schema::quote(columnOf(field)), QStringList(values.size(), QStringLiteral("?")).join(u',')),
        values);
}

QSqlQuery SubjectListQuery::withFolded(SubjectField field, const QString& foldedValue,
                                       const LetterFolds& folds, bool ignoreCase) const
{
    // The letters are bound like the value, so the expression is the same text for any letters.
    QString folded = Schema::quote(columnOf(field));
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
    for (const SubjectField f : m_fields)
        quoted << Schema::quote(columnOf(f));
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

QStringList SubjectListQuery::distinctValues(SubjectField field)
{
    const QString quoted = Schema::quote(columnOf(field));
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
