#include "core/SubjectRecord.h"

#include "core/RecordView.h"
#include "core/Schema.h"

namespace quorvia {

namespace {
using IDE = Schema::IDE;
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

} // namespace quorvia
