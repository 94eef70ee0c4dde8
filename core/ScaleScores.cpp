/*
 * Turns one subject's responses, held as stored text or as Response values, into scale sums and
 * item lists; both entry points set the unanswered items aside and pass the rest through one
 * shared tally.
 */
#include "core/ScaleScores.h"

namespace quorvia {

namespace {

// Adds item's response to the scores: `value` counts towards its scale and, as 5 or 6, is listed.
void count(ScaleScores& s, int item, int value)
{
    const int k = scaleOfItem(item);
    s.scores[k] += value;
    if (value == 5)
        s.fives[k] << item;
    else if (value == 6)
        s.sixes[k] << item;
    if (value == 5 || value == 6)
        s.high << item;
}

} // namespace

ScaleScores ScaleScores::fromStored(const std::array<QString, ItemCount>& stored)
{
    ScaleScores s;
    // Visiting the items in number order keeps the lists ascending without a sort; item 1 sits at
    // index 0 and item 75 at index 74.
    for (int item = 1; item <= ItemCount; ++item) {
        const QString& text = stored[item - 1];
        if (text.isEmpty())
            s.unanswered << item;
        else
            count(s, item, responseValue(text));
    }
    return s;
}

ScaleScores ScaleScores::fromResponses(const std::array<Response, ItemCount>& responses)
{
    ScaleScores s;
    for (int item = 1; item <= ItemCount; ++item) {
        const Response r = responses[item - 1];
        if (r.isAnswered())
            count(s, item, r.value());
        else
            s.unanswered << item;
    }
    return s;
}

} // namespace quorvia
