#include "subjects/SubjectListModel.h"

#include "subjects/LetterForms.h"
#include "subjects/SubjectTexts.h"

namespace quorvia {

using namespace subjects;

const QList<SubjectField>& SubjectListModel::columns()
{
    static const QList<SubjectField> fields{SubjectField::Code, SubjectField::FName, SubjectField::LName,
                                            SubjectField::Group};
    return fields;
}

SubjectListModel::SubjectListModel(QObject* parent) : QAbstractTableModel(parent), m_query(columns()) {}

void SubjectListModel::showAll()
{
    show(SubjectListQuery::all());
}

void SubjectListModel::showMatching(SubjectField field, const QString& text, bool ignoreCase)
{
    if (text.isEmpty()) {
        // An empty text is stored as null, so both mean an empty field.
        show(SubjectListQuery::withEmpty(field));
        return;
    }
    const QStringList spellings = LetterForms::spellings(text, ignoreCase);
    if (!spellings.isEmpty()) {
        // A list of exact values keeps the lookup on the column's index.
        show(SubjectListQuery::withAnyOf(field, spellings));
        return;
    }
    // Too many spellings to list: compare folded text, which reads the whole table.
    show(SubjectListQuery::withFolded(field, LetterForms::fold(text), LetterForms::folds(), ignoreCase));
}

void SubjectListModel::show(const SubjectListQuery::Selection& selection)
{
    beginResetModel();
    m_selection = selection;
    m_rows.clear();
    m_complete = false;
    endResetModel();
    // The first page at once, as a view that is not shown yet would not ask for it.
    fetchMore({});
}

void SubjectListModel::release()
{
    beginResetModel();
    m_selection.reset();
    m_rows.clear();
    m_complete = true;
    endResetModel();
}

int SubjectListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SubjectListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_selection ? 0 : int(columns().size());
}

bool SubjectListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_selection && !m_complete;
}

void SubjectListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const std::optional<qint64> after = m_rows.isEmpty() ? std::nullopt : std::optional(m_rows.last().id);
    StoreResult<QList<SubjectListRow>> page = m_query.page(*m_selection, after, PageSize);
    if (!page) {
        // Asked again only on the user's next step, never in a loop of failures.
        m_complete = true;
        emit readFailed(page.failure());
        return;
    }
    QList<SubjectListRow> rows = std::move(page).value();
    m_complete = rows.size() < PageSize;
    if (rows.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows.append(std::move(rows));
    endInsertRows();
}

QVariant SubjectListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString* const headings[] = {&CodeHeading, &FNameHeading, &LNameHeading, &GroupHeading};
    if (section < 0 || section >= int(std::size(headings)))
        return {};
    return *headings[section];
}

QVariant SubjectListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= columns().size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_rows[index.row()].values.value(index.column());
}

} // namespace quorvia
