#include "subjects/NameListModel.h"

#include "core/SubjectListQuery.h"
#include "subjects/LetterForms.h"

#include <QMap>

namespace quorvia {

NameListModel::NameListModel(SubjectField field, QObject* parent) : QAbstractListModel(parent), m_field(field)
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
    QMap<QString, QString> byFolded;
    for (const QString& name : SubjectListQuery::distinctValues(m_field)) {
        const QString folded = LetterForms::fold(name);
        auto it = byFolded.find(folded);
        if (it == byFolded.end())
            byFolded.insert(folded, name);
        else if (name == folded)
            it.value() = name; // the Persian spelling, when stored, stands for the others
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
