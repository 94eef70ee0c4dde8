/*
 * Walks a sheet's items once in order, counting the unanswered ones and tracking the longest run
 * of one answer. The two entry points differ only in how they turn an item into a number for the
 * shared loop.
 */
#include "core/ResponseCheck.h"

namespace quorvia {

namespace {

// Builds the check from each item's value: -1 unanswered, 1 … 6 an answer, anything else an
// answer that joins no run.
template <typename ValueOf> ResponseCheck check(ValueOf valueOf)
{
    ResponseCheck c;
    int runValue = 0;
    int runLength = 0;
    int runFirst = 0;
    for (int item = 1; item <= ItemCount; ++item) {
        const int value = valueOf(item);
        if (value < 0)
            ++c.unanswered;
        const bool joinsRun = value >= MinResponse && value <= MaxResponse;
        if (!joinsRun) {
            // With runValue back at 0, which no joining value equals, the next answer starts a new
            // run: 3, 3, blank, 3 gives a longest run of 2.
            runLength = 0;
            runValue = 0;
            continue;
        }
        if (value == runValue) {
            ++runLength;
        } else {
            runValue = value;
            runLength = 1;
            runFirst = item;
        }
        // Strictly greater, so of equally long runs the earliest is reported.
        if (runLength > c.longestRun) {
            c.longestRun = runLength;
            c.runValue = runValue;
            c.runFirstItem = runFirst;
        }
    }
    return c;
}

} // namespace

ResponseCheck ResponseCheck::fromStored(const std::array<QString, ItemCount>& stored)
{
    return check([&stored](int item) {
        const QString& text = stored[item - 1];
        return text.isEmpty() ? -1 : responseValue(text);
    });
}

ResponseCheck ResponseCheck::fromResponses(const std::array<Response, ItemCount>& responses)
{
    return check([&responses](int item) {
        const Response r = responses[item - 1];
        return r.isAnswered() ? r.value() : -1;
    });
}

} // namespace quorvia
