#include "kit/ScoreSummary.h"

namespace quorvia {

namespace {

// An item number as a signed number prints it: a blank in the sign position, then the digits.
QString signedNumber(int item)
{
    return QLatin1Char(' ') + QString::number(item);
}

} // namespace

ScoreSummary ScoreSummary::fromAnswers(const std::array<QString, ItemCount>& answers)
{
    ScoreSummary s;
    int unanswered = 0;
    for (int item = 1; item <= ItemCount; ++item) {
        const QString& text = answers[item - 1];
        if (text.isEmpty()) {
            s.unansweredList += signedNumber(item) + QStringLiteral("  ");
            ++unanswered;
            continue;
        }
        const int k = scaleOfItem(item);
        const int value = responseValue(text);
        if (value == 5)
            s.fives[k] += signedNumber(item) + QLatin1Char(',');
        else if (value == 6)
            s.sixes[k] += signedNumber(item) + QLatin1Char(',');
        if (isHighResponse(text))
            s.highList += QLatin1Char(' ') + signedNumber(item) + QLatin1Char(',');
    }
    s.unansweredCount = QString::number(unanswered);
    for (int k = 0; k < ScaleCount; ++k)
        s.scores[k] = QString::number(scaleScore(k, answers));
    return s;
}

} // namespace quorvia
