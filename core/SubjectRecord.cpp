/*
 * Copies a subject between a RecordView's current row and a plain record, and works out which
 * columns differ between two records. The setters change values in the view and leave writing the
 * row to the caller. The comparisons work on records alone: changedColumns() finds what one save
 * would store, and changedMeanwhile() uses it again to find what another save stored in between.
 */
#include "core/SubjectRecord.h"

#include "core/RecordView.h"
#include "core/Schema.h"

namespace quorvia {

namespace {

using IDE = Schema::IDE;

// As a record view stores it: an empty text is null.
QVariant stored(const QVariant& value)
{
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return QVariant();
    return value;
}

// Values are compared as text, so a number 12 equals the text "12". Null equals an empty text but
// differs from 0.
bool same(const QVariant& a, const QVariant& b)
{
    const QVariant x = stored(a);
    const QVariant y = stored(b);
    return x.isNull() == y.isNull() && (x.isNull() || x.toString() == y.toString());
}

} // namespace

SubjectRecord SubjectRecord::fromView(const RecordView& view)
{
    SubjectRecord r;
    r.code = view.text(IDE::Code);
    r.fName = view.text(IDE::FName);
    r.lName = view.text(IDE::LName);
    r.sen = view.text(IDE::Sen);
    r.jens = view.text(IDE::Jens);
    r.taahol = view.text(IDE::Taahol);
    r.tahsil = view.text(IDE::Tahsil);
    r.date = view.text(IDE::Date);
    r.time = view.text(IDE::Time);
    r.group = view.text(IDE::Group);
    // The scale's index picks both the array slot and the score column, here and in the functions
    // below, so the two stay in step.
    for (const ScaleInfo& s : ScaleTable())
        r.scores[s.index] = view.value(IDE::score(s.index));
    return r;
}

void SubjectRecord::identityTo(RecordView& view) const
{
    view.setValue(IDE::Code, code);
    view.setValue(IDE::FName, fName);
    view.setValue(IDE::LName, lName);
    view.setValue(IDE::Sen, sen);
    view.setValue(IDE::Jens, jens);
    view.setValue(IDE::Taahol, taahol);
    view.setValue(IDE::Tahsil, tahsil);
    view.setValue(IDE::Date, date);
    view.setValue(IDE::Time, time);
    view.setValue(IDE::Group, group);
}

void SubjectRecord::scoresTo(RecordView& view) const
{
    for (const ScaleInfo& s : ScaleTable())
        view.setValue(IDE::score(s.index), scores[s.index]);
}

QList<std::pair<QString, QVariant>> SubjectRecord::changedColumns(const SubjectRecord& from,
                                                                  const SubjectRecord& to)
{
    // Pairs each column with its member, so one loop compares them all; an identity column missing
    // here would never be reported as changed.
    const std::pair<const QString&, QString SubjectRecord::*> identity[] = {
        {IDE::Code, &SubjectRecord::code},     {IDE::FName, &SubjectRecord::fName},
        {IDE::LName, &SubjectRecord::lName},   {IDE::Sen, &SubjectRecord::sen},
        {IDE::Jens, &SubjectRecord::jens},     {IDE::Taahol, &SubjectRecord::taahol},
        {IDE::Tahsil, &SubjectRecord::tahsil}, {IDE::Date, &SubjectRecord::date},
        {IDE::Time, &SubjectRecord::time},     {IDE::Group, &SubjectRecord::group},
    };
    QList<std::pair<QString, QVariant>> changed;
    // The value is passed on as it is in the record: a cleared field comes back as an empty text,
    // not as null.
    for (const auto& [column, field] : identity)
        if (!same(from.*field, to.*field))
            changed.append({column, to.*field});
    for (const ScaleInfo& s : ScaleTable())
        if (!same(from.scores[s.index], to.scores[s.index]))
            changed.append({IDE::score(s.index), to.scores[s.index]});
    return changed;
}

QStringList SubjectRecord::changedMeanwhile(const SubjectRecord& asRead, const SubjectRecord& now,
                                            const QList<std::pair<QString, QVariant>>& changes)
{
    // Columns count here, not values: if Group was read as A, now holds B and the save sets it
    // too, Group is returned even when the save also sets B. Had the save changed just Sen, the
    // result would be empty.
    QStringList theirs;
    for (const auto& [column, value] : changedColumns(asRead, now))
        theirs << column;
    QStringList both;
    for (const auto& [column, value] : changes)
        if (theirs.contains(column))
            both << column;
    return both;
}

} // namespace quorvia
