#pragma once

#include <QString>

namespace quorvia {

class RecordView;

/// One row of QUS: an item number and the question text shown for it.
struct QuestionRecord {
    int code = 0;
    QString text;

    static QuestionRecord fromView(const RecordView& view);
    void textTo(RecordView& view) const;
};

} // namespace quorvia
