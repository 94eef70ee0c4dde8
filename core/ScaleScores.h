#pragma once

#include "core/Questionnaire.h"
#include "core/Response.h"

#include <QList>
#include <QString>

#include <array>

namespace quorvia {

/// What scoring derives from one subject's 75 responses, as numbers: the 15 scale scores, the
/// unanswered items, and the items answered 5 or 6. Item numbers are 1 … 75, every list
/// ascending. A plain value: the windows and reports format it, the store keeps the scores.
struct ScaleScores {
    /// Sum of the five responses of each scale; unanswered items count 0.
    std::array<int, ScaleCount> scores{};
    QList<int> unanswered;
    /// Per scale: the items answered 5, and the items answered 6.
    std::array<QList<int>, ScaleCount> fives;
    std::array<QList<int>, ScaleCount> sixes;
    /// Every item answered 5 or 6, over all 75.
    QList<int> high;

    /// Scores stored responses, `stored[i - 1]` being item i as its column holds it: empty is
    /// unanswered; otherwise the text's leading number is the response, so a text that does not
    /// start with a number counts 0 without being unanswered (rows written by other programs).
    static ScaleScores fromStored(const std::array<QString, ItemCount>& stored);
    /// Scores a sheet of responses, `responses[i - 1]` being item i.
    static ScaleScores fromResponses(const std::array<Response, ItemCount>& responses);

    bool operator==(const ScaleScores&) const = default;
};

} // namespace quorvia
