#include "NameListModel.h"

#include "Database.h"
#include "Schema.h"

#include <QSqlQuery>

namespace quorvia {

NameListModel::NameListModel(const QString& column, QObject* parent)
    : QSqlQueryModel(parent), m_column(column)
{
    reload();
}

void NameListModel::reload()
{
    const QString column = Schema::quote(m_column);
    QSqlQuery query(Database::connection(DatabaseKind::Main));
    query.prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 <> '' ORDER BY %1")
                      .arg(column, Schema::quote(QStringLiteral("IDE"))));
    query.exec();
    setQuery(std::move(query));
    // Fetched to the end, so that the read is finished and the completer sees every name.
    while (canFetchMore())
        fetchMore();
}

} // namespace quorvia
