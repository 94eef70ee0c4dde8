#include "NameListModel.h"

#include "Database.h"
#include "LetterForms.h"
#include "Schema.h"

#include <QMap>
#include <QSqlQuery>

namespace quorvia {

NameListModel::NameListModel(const QString& column, QObject* parent)
    : QAbstractListModel(parent), m_column(column)
{
}

void NameListModel::ensureLoaded()
{
    if (!m_loaded)
        fill();
}

void NameListModel::reload()
{
    if (m_loaded)
        fill();
}

void NameListModel::fill()
{
    m_loaded = true;
    const QStringList names = readNames();
    // Rows are inserted into an empty list rather than reset, so that a box showing the list
    // keeps the text typed into it.
    if (!m_names.isEmpty()) {
        beginRemoveRows({}, 0, int(m_names.size()) - 1);
        m_names.clear();
        m_folded.clear();
        endRemoveRows();
    }
    if (names.isEmpty())
        return;
    beginInsertRows({}, 0, int(names.size()) - 1);
    m_names = names;
    m_folded.clear();
    for (const QString& name : names)
        m_folded << LetterForms::fold(name);
    endInsertRows();
}

QStringList NameListModel::readNames() const
{
    // The distinct values come off the column's index; folding a few thousand of them here is
    // cheaper than folding every row in SQL.
    const QString column = Schema::quote(m_column);
    QSqlQuery query(Database::connection(DatabaseKind::Main));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 <> '' ORDER BY %1")
                      .arg(column, Schema::quote(QStringLiteral("IDE"))));
    QMap<QString, QString> byFolded;
    if (query.exec()) {
        while (query.next()) {
            const QString name = query.value(0).toString();
            const QString folded = LetterForms::fold(name);
            auto it = byFolded.find(folded);
            if (it == byFolded.end())
                byFolded.insert(folded, name);
            else if (name == folded)
                it.value() = name; // the Persian spelling, when stored, stands for the others
        }
    }
    return byFolded.values();
}

int NameListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_names.at(index.row());
    if (role == FoldedRole)
        return m_folded.at(index.row());
    return {};
}

} // namespace quorvia
