#pragma once

#include "Questionnaire.h"

#include <QString>

#include <array>

namespace quorvia {

class RecordView;

/// One row of Answer: the subject code and the 75 stored responses ("1" … "6", empty when
/// unanswered).
struct AnswerRecord {
    QString code;
    std::array<QString, ItemCount> answers;

    /// Response of item 1 … 75.
    const QString& answer(int item) const { return answers[item - 1]; }
    QString& answer(int item) { return answers[item - 1]; }

    static AnswerRecord fromView(const RecordView& view);
    /// Sets the 75 response columns of the view's current row.
    void answersTo(RecordView& view) const;
};

} // namespace quorvia
