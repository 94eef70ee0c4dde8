#pragma once

#include "core/Questionnaire.h"
#include "core/Response.h"

#include <QString>

#include <array>

namespace quorvia {

/// The limits beyond which a sheet is not fit to score. The clinic sets them; the defaults are
/// explained in the README (about a tenth of the sheet unanswered, a fifth of it one answer).
struct ResponseCheckLimits {
    static constexpr int DefaultMostUnanswered = 7;
    static constexpr int DefaultLongestRun = 15;

    /// More unanswered items than this make the sheet unfit.
    int mostUnanswered = DefaultMostUnanswered;
    /// A run of this many identical answers in a row (or more) makes the sheet unfit.
    int longestRun = DefaultLongestRun;

    /// Whether both limits are within what a 75-item sheet can reach (0 … 75, 2 … 75).
    bool isValid() const
    {
        return mostUnanswered >= 0 && mostUnanswered <= ItemCount && longestRun >= 2 &&
               longestRun <= ItemCount;
    }
    bool operator==(const ResponseCheckLimits&) const = default;
};

/// How a sheet was answered, as numbers: the unanswered items and the longest run of one
/// answer over consecutive items (an unanswered item ends a run). Item numbers are 1 … 75.
struct ResponseCheck {
    int unanswered = 0;
    /// Length of the longest run, its answer (1 … 6) and its first item; 0 when nothing is answered.
    int longestRun = 0;
    int runValue = 0;
    int runFirstItem = 0;

    /// Checks stored responses, `stored[i - 1]` being item i, read as scoring reads them: empty
    /// is unanswered, otherwise the leading number is the answer (a text without one answers
    /// 0 and belongs to no run).
    static ResponseCheck fromStored(const std::array<QString, ItemCount>& stored);
    /// Checks a sheet of responses, `responses[i - 1]` being item i.
    static ResponseCheck fromResponses(const std::array<Response, ItemCount>& responses);

    bool tooManyUnanswered(const ResponseCheckLimits& limits) const
    {
        return unanswered > limits.mostUnanswered;
    }
    bool runTooLong(const ResponseCheckLimits& limits) const { return longestRun >= limits.longestRun; }
    /// Fit to score: neither limit is passed.
    bool fit(const ResponseCheckLimits& limits) const
    {
        return !tooManyUnanswered(limits) && !runTooLong(limits);
    }

    bool operator==(const ResponseCheck&) const = default;
};

} // namespace quorvia
