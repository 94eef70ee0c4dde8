#include "QuestionRecord.h"

#include "RecordView.h"

namespace quorvia {

QuestionRecord QuestionRecord::fromView(const RecordView& view)
{
    return {view.value(QStringLiteral("code")).toInt(), view.text(QStringLiteral("QU"))};
}

void QuestionRecord::textTo(RecordView& view) const
{
    view.setValue(QStringLiteral("QU"), text);
}

} // namespace quorvia
