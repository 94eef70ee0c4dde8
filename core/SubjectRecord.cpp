#include "SubjectRecord.h"

#include "RecordView.h"

namespace quorvia {

SubjectRecord SubjectRecord::fromView(const RecordView& view)
{
    SubjectRecord r;
    r.code = view.text(QStringLiteral("Code"));
    r.fName = view.text(QStringLiteral("FName"));
    r.lName = view.text(QStringLiteral("LName"));
    r.sen = view.text(QStringLiteral("Sen"));
    r.jens = view.text(QStringLiteral("Jens"));
    r.taahol = view.text(QStringLiteral("Taahol"));
    r.tahsil = view.text(QStringLiteral("Tahsil"));
    r.date = view.text(QStringLiteral("Date"));
    r.time = view.text(QStringLiteral("Time"));
    r.group = view.text(QStringLiteral("Group"));
    for (const ScaleInfo& s : ScaleTable())
        r.scores[s.index] = view.value(s.scoreColumn.toString());
    return r;
}

void SubjectRecord::identityTo(RecordView& view) const
{
    view.setValue(QStringLiteral("Code"), code);
    view.setValue(QStringLiteral("FName"), fName);
    view.setValue(QStringLiteral("LName"), lName);
    view.setValue(QStringLiteral("Sen"), sen);
    view.setValue(QStringLiteral("Jens"), jens);
    view.setValue(QStringLiteral("Taahol"), taahol);
    view.setValue(QStringLiteral("Tahsil"), tahsil);
    view.setValue(QStringLiteral("Date"), date);
    view.setValue(QStringLiteral("Time"), time);
    view.setValue(QStringLiteral("Group"), group);
}

void SubjectRecord::scoresTo(RecordView& view) const
{
    for (const ScaleInfo& s : ScaleTable())
        view.setValue(s.scoreColumn.toString(), scores[s.index]);
}

} // namespace quorvia
