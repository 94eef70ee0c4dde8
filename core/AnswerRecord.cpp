#include "AnswerRecord.h"

#include "RecordView.h"
#include "Schema.h"

namespace quorvia {

AnswerRecord AnswerRecord::fromView(const RecordView& view)
{
    AnswerRecord r;
    r.code = view.text(Schema::Answer::Code);
    for (int item = 1; item <= ItemCount; ++item)
        r.answer(item) = view.text(Schema::Answer::item(item));
    return r;
}

void AnswerRecord::answersTo(RecordView& view) const
{
    for (int item = 1; item <= ItemCount; ++item)
        view.setValue(Schema::Answer::item(item), answer(item));
}

} // namespace quorvia
