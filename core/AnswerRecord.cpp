#include "AnswerRecord.h"

#include "RecordView.h"

namespace quorvia {

AnswerRecord AnswerRecord::fromView(const RecordView& view)
{
    AnswerRecord r;
    r.code = view.text(QStringLiteral("Code"));
    for (int item = 1; item <= ItemCount; ++item)
        r.answer(item) = view.text(QString::number(item));
    return r;
}

void AnswerRecord::answersTo(RecordView& view) const
{
    for (int item = 1; item <= ItemCount; ++item)
        view.setValue(QString::number(item), answer(item));
}

} // namespace quorvia
