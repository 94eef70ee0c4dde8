#include "kit/ScoreSummary.h"

namespace quorvia {

namespace {

// An item number as a signed number prints it: a blank in the sign position, then the digits.
QString signedNumber(int item)
{
    return QLatin1Char(' ') + QString::number(item);
}

// The items, each as a signed number followed by `after`.
QString itemList(const QList<int>& items, QLatin1StringView after, QLatin1StringView before = {})
{
    QString text;
    for (int item : items)
        text += before + signedNumber(item) + after;
    return text;
}

} // namespace

ScoreSummary ScoreSummary::of(const ScaleScores& scores)
{
    ScoreSummary s;
    s.unansweredCount = QString::number(scores.unanswered.size());
    s.unansweredList = itemList(scores.unanswered, QLatin1StringView("  "));
    for (int k = 0; k < ScaleCount; ++k) {
        s.scores[k] = QString::number(scores.scores[k]);
        s.fives[k] = itemList(scores.fives[k], QLatin1StringView(","));
        s.sixes[k] = itemList(scores.sixes[k], QLatin1StringView(","));
    }
    s.highList = itemList(scores.high, QLatin1StringView(","), QLatin1StringView(" "));
    return s;
}

ScoreSummary ScoreSummary::fromAnswers(const std::array<QString, ItemCount>& answers)
{
    return of(ScaleScores::fromStored(answers));
}

} // namespace quorvia
