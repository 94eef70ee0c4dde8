/*
 * Lists subjects a page at a time from the IDE table and collects the distinct values of one
 * column. The static functions turn a choice of subjects into a Selection: a condition with
 * placeholders plus the values for them, kept in placeholder order. page() joins that condition
 * with the key of the last row seen, runs the statement through the cache and copies the rows out.
 * To go on, a caller passes the id of the last row it got as the next afterId.
 */
#include "core/SubjectListQuery.h"

#include "core/Database.h"
#include "core/Schema.h"
#include "core/ServerSchema.h"
#include "core/StatementCache.h"

#include <QSqlError>
#include <QSqlQuery>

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

SubjectListQuery::Selection SubjectListQuery::all()
{
    return {};
}

SubjectListQuery::Selection SubjectListQuery::withEmpty(SubjectField field)
{
    Selection s;
    // The OR is left bare here; page() puts the condition in parentheses before joining it to
    // another.
    s.m_where = QStringLiteral("%1 IS NULL OR %1 = ''").arg(Schema::quote(columnOf(field)));
    return s;
}

SubjectListQuery::Selection SubjectListQuery::withAnyOf(SubjectField field, const QStringList& values)
{
    Selection s;
    // One placeholder per value: three values give IN (?,?,?).
    s.m_where =
        QStringLiteral("%1 IN (%2)")
            .arg(Schema::quote(columnOf(field)), QStringList(values.size(), QStringLiteral("?")).join(u','));
    s.m_values = values;
    return s;
}

SubjectListQuery::Selection SubjectListQuery::withFolded(SubjectField field, const QString& foldedValue,
                                                         const LetterFolds& folds, bool ignoreCase)
{
    // The letters are bound like the value, so the expression is the same text for any letters.
    QString folded = Schema::quote(columnOf(field));
    Selection s;
    for (const auto& [from, to] : folds) {
        // Each pair wraps the expression so far, so two pairs give replace(replace(column, ?, ?),
        // ?, ?) and the second works on the first one's result. The innermost placeholders come
        // first in the text, which is why the values are appended in loop order.
        folded = QStringLiteral("replace(%1, ?, ?)").arg(folded);
        s.m_values << QString(from) << QString(to);
    }
    // The letter pairs are not applied to this value; the caller passes it already folded.
    QString value = foldedValue;
    if (ignoreCase) {
        folded = QStringLiteral("lower(%1)").arg(folded);
        value = value.toLower();
    }
    s.m_values << value;
    s.m_where = QStringLiteral("%1 = ?").arg(folded);
    return s;
}

StoreResult<QList<SubjectListRow>> SubjectListQuery::page(const Selection& selection,
                                                          std::optional<qint64> afterId, int limit) const
{
    // On a server the row key is rowid, which ID copies: only rowid has the index.
    const QString id = Database::isServer() ? ServerSchema::rowIdColumn() : Schema::quote(Schema::IDE::ID);
    // The key goes first, so the fields asked for start at result column 1.
    QStringList columns{id};
    for (const SubjectField f : m_fields)
        columns << Schema::quote(columnOf(f));
    QStringList conditions;
    if (!selection.m_where.isEmpty())
        conditions << QStringLiteral("(%1)").arg(selection.m_where);
    if (afterId)
        conditions << QStringLiteral("%1 > ?").arg(id);
    // A page is a walk along the key's index from where the last page ended: a server sends
    // only these rows, where a query of every row would be sent whole before the first shows.
    // Kept prepared, each page is one exchange with a server.
    const QSqlDatabase db = Database::connection(DatabaseKind::Main);
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT %5")
            .arg(columns.join(u','), Schema::quote(Schema::ide().name),
                 conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(" AND "), id,
                 QString::number(qMax(1, limit)));
    const auto failure = [&db](const QSqlError& e) {
        return Failure{Database::isBusy(db, e) ? FailureKind::InUse : FailureKind::ReadFailed, e.text()};
    };
    QString error;
    // The cache reports a failure as text only; preparing again yields the QSqlError that
    // failure() needs to tell a busy database from a failed read.
    QSqlQuery* query = StatementCache::prepared(db, sql, &error);
    if (!query) {
        QSqlQuery again(db);
        again.prepare(sql);
        return failure(again.lastError());
    }
    // Placeholders are filled by position: the selection's values first, then the key, as they
    // stand in the WHERE clause.
    int bound = 0;
    for (const QString& v : selection.m_values)
        query->bindValue(bound++, v);
    if (afterId)
        query->bindValue(bound++, *afterId);
    if (!query->exec()) {
        const QSqlError e = query->lastError();
        query->finish();
        return failure(e);
    }
    QList<SubjectListRow> rows;
    while (query->next()) {
        SubjectListRow row;
        row.id = query->value(0).toLongLong();
        for (int c = 1; c <= m_fields.size(); ++c)
            row.values << query->value(c);
        rows << row;
    }
    // next() returns false at the end and on an error alike. Unchecked, a broken read would pass
    // for a short page, which means the end of the list.
    const QSqlError e = query->lastError();
    query->finish();
    if (e.isValid())
        return failure(e);
    return rows;
}

QStringList SubjectListQuery::distinctValues(SubjectField field)
{
    const QString quoted = Schema::quote(columnOf(field));
    QSqlQuery query(Database::connection(DatabaseKind::Main));
    query.setForwardOnly(true);
    // The comparison with '' drops nulls too, since it is not true for them.
    query.prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 <> '' ORDER BY %1")
                      .arg(quoted, Schema::quote(Schema::ide().name)));
    QStringList values;
    if (query.exec())
        while (query.next())
            values << query.value(0).toString();
    return values;
}

} // namespace quorvia
