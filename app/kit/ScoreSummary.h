#pragma once

#include "core/Questionnaire.h"
#include "core/ScaleScores.h"

#include <QString>

#include <array>

namespace quorvia {

/// What scoring derives from one subject's 75 responses, in the text forms the scoring window,
/// the chart window, the reports and the document export print. A plain value: copy it freely.
///
/// Item numbers in the lists are written with a blank where a sign would stand, then:
///  - unansweredList: blank, number, two spaces   (items 3 and 12: " 3   12  ")
///  - fives / sixes:  blank, number, comma        (" 6, 9,")
///  - highList:       two blanks, number, comma   ("  6,  9,  12,")
struct ScoreSummary {
    /// Score of scale k as a decimal integer ("17"); empty before any computation.
    std::array<QString, ScaleCount> scores;
    /// Number of unanswered items, as decimal text.
    QString unansweredCount = QStringLiteral("0");
    /// Unanswered item numbers, ascending.
    QString unansweredList;
    /// Per scale: the items answered 5, and the items answered 6, ascending.
    std::array<QString, ScaleCount> fives;
    std::array<QString, ScaleCount> sixes;
    /// Every item answered 5 or 6, ascending over all 75.
    QString highList;

    /// Number of unanswered items as an integer.
    int unanswered() const { return unansweredCount.toInt(); }

    /// The texts of computed scores.
    static ScoreSummary of(const ScaleScores& scores);
    /// Scores a subject. `answers[i - 1]` is the stored text of item i: empty when unanswered,
    /// otherwise its leading number is the response (empty and non-numeric texts count 0).
    static ScoreSummary fromAnswers(const std::array<QString, ItemCount>& answers);

    bool operator==(const ScoreSummary&) const = default;
};

} // namespace quorvia
