#pragma once

#include "core/Questionnaire.h"

#include <QString>

#include <array>
#include <optional>

namespace quorvia {

class RecordView;
struct Failure;

/// One row of Answer: the subject code and the 75 stored responses ("1" … "6", empty when
/// unanswered).
struct AnswerRecord {
    QString code;
    std::array<QString, ItemCount> answers;

    /// Response of item 1 … 75.
    const QString& answer(int item) const { return answers[item - 1]; }
    QString& answer(int item) { return answers[item - 1]; }

    static AnswerRecord fromView(const RecordView& view);
    /// The Answer row of the code in the main database (the first in stored order, as a record
    /// view selecting the code finds it); none when there is no such row or it cannot be read.
    /// `failure`, when given, is set only when the read itself failed (InUse or ReadFailed).
    static std::optional<AnswerRecord> read(const QString& code, std::optional<Failure>* failure = nullptr);
    /// Sets the 75 response columns of the view's current row.
    void answersTo(RecordView& view) const;
};

} // namespace quorvia
