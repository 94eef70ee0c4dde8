#include "SubjectListModel.h"

#include "Database.h"
#include "LetterForms.h"
#include "Schema.h"
#include "SubjectTexts.h"

#include <QSqlQuery>

namespace quorvia {

using namespace subjects;

const QStringList& SubjectListModel::columns()
{
    static const QStringList names{QStringLiteral("Code"), QStringLiteral("FName"), QStringLiteral("LName"),
                                   QStringLiteral("Group")};
    return names;
}

SubjectListModel::SubjectListModel(QObject* parent) : QSqlQueryModel(parent) {}

void SubjectListModel::showAll()
{
    run(QString(), {});
}

void SubjectListModel::showMatching(const QString& column, const QString& text, bool ignoreCase)
{
    const QString quoted = Schema::quote(column);
    if (text.isEmpty()) {
        // An empty text is stored as null, so both mean an empty field.
        run(QStringLiteral("%1 IS NULL OR %1 = ''").arg(quoted), {});
        return;
    }
    const QStringList spellings = LetterForms::spellings(text, ignoreCase);
    if (!spellings.isEmpty()) {
        // A list of exact values keeps the lookup on the column's index.
        QVariantList values;
        for (const QString& s : spellings)
            values << s;
        run(QStringLiteral("%1 IN (%2)")
                .arg(quoted, QStringList(values.size(), QStringLiteral("?")).join(u',')),
            values);
        return;
    }
    // Too many spellings to list: compare folded text, which reads the whole table.
    QString folded = LetterForms::foldedColumn(quoted);
    QString value = LetterForms::fold(text);
    if (ignoreCase) {
        folded = QStringLiteral("lower(%1)").arg(folded);
        value = value.toLower();
    }
    run(QStringLiteral("%1 = ?").arg(folded), {value});
}

void SubjectListModel::release()
{
    clear();
}

void SubjectListModel::run(const QString& where, const QVariantList& values)
{
    QStringList quoted;
    for (const QString& c : columns())
        quoted << Schema::quote(c);
    QSqlQuery query(Database::connection(DatabaseKind::Main));
    query.prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                      .arg(quoted.join(u','), Schema::quote(QStringLiteral("IDE")),
                           where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                           Schema::quote(QStringLiteral("ID"))));
    for (const QVariant& v : values)
        query.addBindValue(v);
    query.exec();
    setQuery(std::move(query));
}

QVariant SubjectListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QSqlQueryModel::headerData(section, orientation, role);
    static const char16_t* const headings[] = {CodeHeading, FNameHeading, LNameHeading, GroupHeading};
    if (section < 0 || section >= int(std::size(headings)))
        return {};
    return QString::fromUtf16(headings[section]);
}

QVariant SubjectListModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return QSqlQueryModel::data(index, role);
}

} // namespace quorvia
