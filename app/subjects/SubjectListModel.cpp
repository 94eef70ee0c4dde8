#include "subjects/SubjectListModel.h"

#include "core/SubjectListQuery.h"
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

SubjectListModel::SubjectListModel(QObject* parent) : QSqlQueryModel(parent) {}

void SubjectListModel::showAll()
{
    setQuery(SubjectListQuery(columns()).all());
}

void SubjectListModel::showMatching(SubjectField field, const QString& text, bool ignoreCase)
{
    const SubjectListQuery query(columns());
    if (text.isEmpty()) {
        // An empty text is stored as null, so both mean an empty field.
        setQuery(query.withEmpty(field));
        return;
    }
    const QStringList spellings = LetterForms::spellings(text, ignoreCase);
    if (!spellings.isEmpty()) {
        // A list of exact values keeps the lookup on the column's index.
        setQuery(query.withAnyOf(field, spellings));
        return;
    }
    // Too many spellings to list: compare folded text, which reads the whole table.
    setQuery(query.withFolded(field, LetterForms::fold(text), LetterForms::folds(), ignoreCase));
}

void SubjectListModel::release()
{
    clear();
}

QVariant SubjectListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QSqlQueryModel::headerData(section, orientation, role);
    const QString* const headings[] = {&CodeHeading, &FNameHeading, &LNameHeading, &GroupHeading};
    if (section < 0 || section >= int(std::size(headings)))
        return {};
    return *headings[section];
}

QVariant SubjectListModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return QSqlQueryModel::data(index, role);
}

} // namespace quorvia
