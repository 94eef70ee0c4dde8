/*
 * Copies a QUS row between a RecordView and a QuestionRecord; textTo() sets only the text, not the
 * code.
 */
#include "core/QuestionRecord.h"

#include "core/RecordView.h"
#include "core/Schema.h"

namespace quorvia {

QuestionRecord QuestionRecord::fromView(const RecordView& view)
{
    return {view.value(Schema::QUS::Code).toInt(), view.text(Schema::QUS::QU)};
}

void QuestionRecord::textTo(RecordView& view) const
{
    view.setValue(Schema::QUS::QU, text);
}

} // namespace quorvia
