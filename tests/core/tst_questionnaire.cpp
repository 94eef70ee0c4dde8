/*
 * Pins the questionnaire's fixed rules with literal expectations: which items belong to a scale,
 * how five stored answers add up to a score, and the exact wording of captions. Items count from 1
 * and scales from 0, while answer arrays count from 0, so item n sits at index n - 1. Rows built
 * in a _data function reach the function of the same name through QFETCH. The sheet test puts
 * scaleScore, scaleOfItem and ScaleTable() side by side, so the three have to agree on where a
 * scale begins and ends.
 */
#include "core/Questionnaire.h"

#include <QtTest>

using namespace quorvia;

namespace {

// One answer sheet, scale by scale. Neighbouring items never share an answer, and each scale's
// sum differs from every other scale's and from the sum of the five items one place before or
// after it: an item counted on the wrong scale, or the scores of two scales swapped, changes a
// score below.
const QString Sheet = QStringLiteral("21612"
                                     "65626"
                                     "21212"
                                     "53641"
                                     "65656"
                                     "43121"
                                     "64246"
                                     "23164"
                                     "56465"
                                     "12121"
                                     "54546"
                                     "13415"
                                     "65646"
                                     "13213"
                                     "41636");

} // namespace

// Qt Test runs the private slots in the order declared and first calls the slot with the suffix
// _data to fill the rows for its namesake. Renaming one of a pair separates the test from its
// rows.
class TestQuestionnaire : public QObject {
    Q_OBJECT
private slots:
    void scaleOfItem_data();
    void scaleOfItem();
    void scaleScore_data();
    void scaleScore();
    void everyScaleOfOneSheet_data();
    void everyScaleOfOneSheet();
    void responseValue_data();
    void responseValue();
    void captionsStartWithTheCode();
    void wordingsPerPlace();
    void responseCaptions();
};

// The rows sit on the edges between scales, where a shift by one shows: (5 - 1) / 5 = 0, but (6 -
// 1) / 5 = 1.
void TestQuestionnaire::scaleOfItem_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("scale");
    QTest::newRow("first") << 1 << 0;
    QTest::newRow("5") << 5 << 0;
    QTest::newRow("6") << 6 << 1;
    QTest::newRow("70") << 70 << 13;
    QTest::newRow("71") << 71 << 14;
    QTest::newRow("75") << 75 << 14;
    // Integer division alone would give (0 - 1) / 5 = 0 and so put item 0 on the first scale; the
    // expected -1 rules that out.
    QTest::newRow("0 is outside") << 0 << -1;
    QTest::newRow("76 is outside") << 76 << -1;
}

void TestQuestionnaire::scaleOfItem()
{
    QFETCH(int, item);
    QFETCH(int, scale);
    QCOMPARE(quorvia::scaleOfItem(item), scale);
    // -1 is no index into the table, so the outside rows stop here.
    if (scale >= 0) {
        const ScaleInfo& s = ScaleTable()[scale];
        QVERIFY(s.firstItem() <= item && item <= s.lastItem());
    }
}

void TestQuestionnaire::scaleScore_data()
{
    QTest::addColumn<QStringList>("five"); // responses of items 6 … 10 (scale 1)
    QTest::addColumn<int>("score");
    QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << 0;
    QTest::newRow("all six") << QStringList{"6", "6", "6", "6", "6"} << 30;
    QTest::newRow("all one") << QStringList{"1", "1", "1", "1", "1"} << 5;
    QTest::newRow("two empty, three 4") << QStringList{"", "4", "", "4", "4"} << 12;
    // 0 + 2 + 3 + 0 + 1 = 6: a text that is no number adds nothing and leaves the other answers
    // counted.
    QTest::newRow("not a number counts 0") << QStringList{"x", "2", "3", "", "1"} << 6;
}

void TestQuestionnaire::scaleScore()
{
    QFETCH(QStringList, five);
    QFETCH(int, score);
    std::array<QString, ItemCount> answers;
    answers.fill(QStringLiteral("3")); // neighbouring scales must not leak in
    // Scale 1 covers items 6 to 10, which are indexes 5 to 9.
    for (int i = 0; i < 5; ++i)
        answers[5 + i] = five[i];
    QCOMPARE(quorvia::scaleScore(1, answers), score);
    // Both neighbours hold five 3s, so 15. Read one place late in the "all one" row, scale 0 would
    // give 4 * 3 + 1 = 13.
    QCOMPARE(quorvia::scaleScore(0, answers), 15);
    QCOMPARE(quorvia::scaleScore(2, answers), 15);
}

void TestQuestionnaire::everyScaleOfOneSheet_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("column"); // of IDE, where the score is stored
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("score");
    // clang-format off
    QTest::newRow("ed") << 0 << "ed" << "mahroom" << 1 << 5 << 12;
    // Items 6 to 10 of the sheet are 6, 5, 6, 2, 6, together 25. Read one place early they would
    // be 2, 6, 5, 6, 2, together 21.
    QTest::newRow("ab") << 1 << "ab" << "raha" << 6 << 10 << 25;
    QTest::newRow("ma") << 2 << "ma" << "badraftar" << 11 << 15 << 8;
    QTest::newRow("si") << 3 << "si" << "biganeh" << 16 << 20 << 19;
    QTest::newRow("ds") << 4 << "ds" << "sharm" << 21 << 25 << 28;
    QTest::newRow("fa") << 5 << "fa" << "shekast" << 26 << 30 << 11;
    QTest::newRow("di") << 6 << "di" << "vabasteh" << 31 << 35 << 22;
    QTest::newRow("vh") << 7 << "vh" << "asib" << 36 << 40 << 16;
    QTest::newRow("em") << 8 << "em" << "gereftar" << 41 << 45 << 26;
    QTest::newRow("sb") << 9 << "sb" << "etaat" << 46 << 50 << 7;
    QTest::newRow("ss") << 10 << "ss" << "eysar" << 51 << 55 << 24;
    QTest::newRow("ei") << 11 << "ei" << "bazdari" << 56 << 60 << 14;
    QTest::newRow("us") << 12 << "us" << "sakhtgir" << 61 << 65 << 27;
    QTest::newRow("et") << 13 << "et" << "bozorg" << 66 << 70 << 10;
    QTest::newRow("is") << 14 << "is" << "khishtan" << 71 << 75 << 20;
    // clang-format on
}

void TestQuestionnaire::everyScaleOfOneSheet()
{
    QFETCH(int, scale);
    QFETCH(QString, code);
    QFETCH(QString, column);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, score);
    std::array<QString, ItemCount> answers;
    // Sheet must hold at least ItemCount characters, one digit per item, because at() needs an
    // index inside the string.
    for (int i = 0; i < ItemCount; ++i)
        answers[i] = Sheet.at(i);
    QCOMPARE(quorvia::scaleScore(scale, answers), score);
    const ScaleInfo& s = ScaleTable()[scale];
    QCOMPARE(s.index, scale);
    QCOMPARE(s.code.toString(), code);
    QCOMPARE(s.scoreColumn.toString(), column);
    QCOMPARE(s.firstItem(), first);
    QCOMPARE(s.lastItem(), last);
    QCOMPARE(quorvia::scaleOfItem(first), scale);
    QCOMPARE(quorvia::scaleOfItem(last), scale);
    // For scale 0 this asks for item 0 and expects 0 - 1 = -1, which is also the value for
    // "outside", so the first scale needs no special case.
    QCOMPARE(quorvia::scaleOfItem(first - 1), scale - 1);
    // The last scale does need one: item 76 is outside and gives -1, not 15.
    QCOMPARE(quorvia::scaleOfItem(last + 1), scale == ScaleCount - 1 ? -1 : scale + 1);
}

void TestQuestionnaire::responseValue_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("high");
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("1") << "1" << 1 << false;
    QTest::newRow("4") << "4" << 4 << false;
    // High responses begin here; the row for 4 holds the other side of the limit.
    QTest::newRow("5") << "5" << 5 << true;
    QTest::newRow("6") << "6" << 6 << true;
    QTest::newRow("letter") << "a" << 0 << false;
    // Leading digits count even with text behind them. QString::toInt() on the whole string would
    // fail and give 0.
    QTest::newRow("leading number") << "5x" << 5 << true;
    QTest::newRow("persian digit") << QString(QChar(0x06F5)) << 5 << true;
}

void TestQuestionnaire::responseValue()
{
    QFETCH(QString, stored);
    QFETCH(int, value);
    QFETCH(bool, high);
    QCOMPARE(quorvia::responseValue(stored), value);
    QCOMPARE(quorvia::isHighResponse(stored), high);
}

// startsWith() is true for an empty prefix, so these checks lean on everyScaleOfOneSheet, which
// pins the codes themselves.
void TestQuestionnaire::captionsStartWithTheCode()
{
    for (int k = 0; k < ScaleCount; ++k) {
        const ScaleInfo& s = ScaleTable()[k];
        // Every caption but the export prefix starts with the scale's code.
        QVERIFY(s.caption.startsWith(s.code));
        QVERIFY(s.chartCaption.startsWith(s.code));
        QVERIFY(s.sheetCaption.startsWith(s.code));
        QVERIFY(s.exportPrefix.endsWith(u": "));
    }
}

void TestQuestionnaire::wordingsPerPlace()
{
    const auto& t = ScaleTable();
    QCOMPARE(t[10].caption.toString(), QStringLiteral("ss / ايثارگري"));
    QCOMPARE(t[10].chartCaption.toString(), QStringLiteral("ss / ايثار"));
    QCOMPARE(t[10].sheetCaption.toString(), QStringLiteral("ss / ايثار"));
    QCOMPARE(t[10].exportPrefix.toString(), QStringLiteral("ايثار: "));
    // The same scale is worded differently per place: no space before the hyphen here, one in the
    // chart caption, and the second half dropped in the sheet caption. Evening them out breaks
    // these comparisons.
    QCOMPARE(t[1].caption.toString(), QStringLiteral("ab / رهاشدگي- بي ثباتي"));
    QCOMPARE(t[1].chartCaption.toString(), QStringLiteral("ab / رهاشدگي - بي ثباتي"));
    QCOMPARE(t[1].sheetCaption.toString(), QStringLiteral("ab / رهاشدگي"));
    QCOMPARE(t[8].sheetCaption.toString(), QStringLiteral("em / گرفتار"));
    QCOMPARE(t[14].chartCaption.toString(), QStringLiteral("is /خويشتن داري-خودانضباطي ناکافي"));
    QCOMPARE(t[14].sheetCaption.toString(), QStringLiteral("is /خويشتن داري - خودانضباطي ناکافي"));
    QCOMPARE(t[7].caption.toString(), QStringLiteral("vh/ آسيب پذيري نسبت به ضرر و بيماري"));
    // Arabic yeh and Persian kaf are kept as written.
    QVERIFY(t[5].caption.contains(QChar(0x06A9)));
    // U+064A is the Arabic yeh and U+06CC the Persian one. They look alike in many fonts, so the
    // code points are checked rather than the look of the text.
    QVERIFY(t[0].caption.contains(QChar(0x064A)));
    QVERIFY(!t[0].caption.contains(QChar(0x06CC)));
}

void TestQuestionnaire::responseCaptions()
{
    QCOMPARE(responseCaption(6), QStringLiteral("کاملاً درست"));
    QCOMPARE(responseCaption(4), QStringLiteral("اندکي درست"));
    QCOMPARE(responseCaption(3), QStringLiteral("بيشتر درست است تا غلط"));
    QCOMPARE(responseCaption(1), QStringLiteral("کاملاً غلط"));
    // 0 is what responseValue gives for an empty answer, so an unanswered item has no caption; 7
    // is the first value past the range.
    QVERIFY(responseCaption(0).isEmpty());
    QVERIFY(responseCaption(7).isEmpty());
}

QTEST_GUILESS_MAIN(TestQuestionnaire)
#include "tst_questionnaire.moc"
