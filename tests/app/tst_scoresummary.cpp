/*
 * Feeds ScoreSummary::fromAnswers whole answer sheets written as 75-character patterns and
 * compares each text it produces, spaces and commas included. Scale k covers the five items 5k + 1
 * to 5k + 5, and its score is the sum of their values. Items answered 5 or 6 are listed per scale
 * in fives and sixes, and together in item order in highList. The data function supplies a pattern
 * with its expected texts, and fromAnswers() compares them column by column.
 */
#include "kit/ScoreSummary.h"

#include <QTest>

using namespace quorvia;

namespace {

using Texts = std::array<QString, ScaleCount>;

// 75 responses written one character per item: '.' is an unanswered item.
std::array<QString, ItemCount> responses(const QString& pattern)
{
    std::array<QString, ItemCount> answers;
    // Index i holds item i + 1. The pattern must have at least ItemCount characters, which
    // fromAnswers() checks before calling this.
    for (int i = 0; i < ItemCount; ++i)
        answers[i] = pattern.at(i) == QLatin1Char('.') ? QString() : QString(pattern.at(i));
    return answers;
}

// Fifteen texts, empty except the given scales.
Texts perScale(std::initializer_list<std::pair<int, QString>> set = {})
{
    // Scales that are not named keep an empty text. The index is not checked, so k must stay below
    // ScaleCount.
    Texts texts;
    for (const auto& [k, text] : set)
        texts[k] = text;
    return texts;
}

// The position in the list is the scale number. A list longer than ScaleCount would write past the
// array, and a shorter one leaves empty texts, which differ from a score of "0".
Texts scores(std::initializer_list<int> values)
{
    Texts texts;
    int k = 0;
    for (int v : values)
        texts[k++] = QString::number(v);
    return texts;
}

QString fill(QChar c, int count)
{
    return QString(count, c);
}

} // namespace

class TestScoreSummary : public QObject {
    Q_OBJECT
private slots:
    void fromAnswers_data();
    void fromAnswers();
    void startsEmpty();
};

void TestScoreSummary::fromAnswers_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("unansweredCount");
    QTest::addColumn<QString>("unansweredList");
    QTest::addColumn<Texts>("scores");
    QTest::addColumn<Texts>("fives");
    QTest::addColumn<Texts>("sixes");
    QTest::addColumn<QString>("highList");

    // Scale k answered (k mod 6) + 1 throughout: every score from 5 to 30 occurs.
    QString allAnswered;
    // Scale 0 is all 1 and scores 5, scale 5 is all 6 and scores 30, and scale 6 starts again at
    // 1. Fives therefore fall in scales 4 and 10 (items 21 to 25 and 51 to 55), sixes in scales 5
    // and 11.
    for (int k = 0; k < ScaleCount; ++k)
        allAnswered += fill(QChar(u'1' + k % 6), 5);
    QTest::newRow("all answered") << allAnswered << "0"
                                  << "" << scores({5, 10, 15, 20, 25, 30, 5, 10, 15, 20, 25, 30, 5, 10, 15})
                                  << perScale({{4, " 21, 22, 23, 24, 25,"}, {10, " 51, 52, 53, 54, 55,"}})
                                  << perScale({{5, " 26, 27, 28, 29, 30,"}, {11, " 56, 57, 58, 59, 60,"}})
                                  << "  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  51,  52,  53,  54, "
                                     " 55,  56,  57,  58,  59,  60,";

    // With 2 throughout, each scale scores 10. Emptying item 3 (scale 0) and item 12 (scale 2)
    // brings those two down to 8. In the unanswered list each number has one space before it and
    // two after.
    QString items3And12 = fill(u'2', 75);
    items3And12[2] = u'.';
    items3And12[11] = u'.';
    QTest::newRow("items 3 and 12 empty")
        << items3And12 << "2"
        << " 3   12  " << scores({8, 10, 8, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}) << perScale()
        << perScale() << "";

    // Item 5 is the last of scale 0 and item 6 the first of scale 1, so this pins the boundary: 4
    // x 1 + 6 = 10 and 5 + 4 x 1 = 9. The high list follows item order, not value.
    QString fiveAndSix = fill(u'1', 75);
    fiveAndSix[4] = u'6';
    fiveAndSix[5] = u'5';
    QTest::newRow("item 5 six, item 6 five")
        << fiveAndSix << "0"
        << "" << scores({10, 9, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}) << perScale({{1, " 6,"}})
        << perScale({{0, " 5,"}}) << "  5,  6,";

    // The cycle of four runs across scales of five: scale 0 is 1+2+3+4+1 = 11, scale 1 is
    // 2+3+4+1+2 = 12, and scale 4 is back at 11.
    QString oneToFour;
    for (int i = 0; i < ItemCount; ++i)
        oneToFour += QChar(u'1' + i % 4);
    QTest::newRow("1 to 4 in no list")
        << oneToFour << "0"
        << "" << scores({11, 12, 13, 14, 11, 12, 13, 14, 11, 12, 13, 14, 11, 12, 13}) << perScale()
        << perScale() << "";

    QTest::newRow("scale all six") << fill(u'6', 5) + fill(u'1', 70) << "0"
                                   << "" << scores({30, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5})
                                   << perScale() << perScale({{0, " 1, 2, 3, 4, 5,"}})
                                   << "  1,  2,  3,  4,  5,";

    // Scale 3: two empty and three "4"; scale 14: all empty.
    QTest::newRow("empty items count 0")
        << fill(u'1', 15) + ".." + fill(u'4', 3) + fill(u'1', 50) + "....."
        << "7"
        << " 16   17   71   72   73   74   75  " << scores({5, 5, 5, 12, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 0})
        << perScale() << perScale() << "";

    // A stored text that is not a number counts 0 but is not unanswered.
    QTest::newRow("non-numeric text")
        << "x" + fill(u'1', 74) << "0"
        << "" << scores({4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}) << perScale() << perScale() << "";
}

void TestScoreSummary::fromAnswers()
{
    QFETCH(QString, pattern);
    // Checked first because responses() reads ItemCount characters without testing the length.
    QCOMPARE(pattern.size(), ItemCount);
    const ScoreSummary s = ScoreSummary::fromAnswers(responses(pattern));
    QTEST(s.unansweredCount, "unansweredCount");
    QTEST(s.unansweredList, "unansweredList");
    QTEST(s.scores, "scores");
    QTEST(s.fives, "fives");
    QTEST(s.sixes, "sixes");
    QTEST(s.highList, "highList");
}

// Before any answers are read the scores are empty texts, unlike a scale left wholly blank, which
// scores "0". The unanswered count is "0" from the start.
void TestScoreSummary::startsEmpty()
{
    const ScoreSummary s;
    QCOMPARE(s.unansweredCount, QStringLiteral("0"));
    QCOMPARE(s.unanswered(), 0);
    QVERIFY(s.unansweredList.isEmpty() && s.highList.isEmpty());
    for (int k = 0; k < ScaleCount; ++k)
        QVERIFY(s.scores[k].isEmpty() && s.fives[k].isEmpty() && s.sixes[k].isEmpty());
}

// Only texts and numbers are handled, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestScoreSummary)
#include "tst_scoresummary.moc"
