#include "Questionnaire.h"

#include <QtTest>

using namespace quorvia;

class TestQuestionnaire : public QObject {
    Q_OBJECT
private slots:
    void scaleOfItem_data();
    void scaleOfItem();
    void scaleScore_data();
    void scaleScore();
    void responseValue_data();
    void responseValue();
    void tableShape();
    void wordingsPerPlace();
    void responseCaptions();
};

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
    QTest::newRow("0 is outside") << 0 << -1;
    QTest::newRow("76 is outside") << 76 << -1;
}

void TestQuestionnaire::scaleOfItem()
{
    QFETCH(int, item);
    QFETCH(int, scale);
    QCOMPARE(quorvia::scaleOfItem(item), scale);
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
    QTest::newRow("not a number counts 0") << QStringList{"x", "2", "3", "", "1"} << 6;
}

void TestQuestionnaire::scaleScore()
{
    QFETCH(QStringList, five);
    QFETCH(int, score);
    std::array<QString, ItemCount> answers;
    answers.fill(QStringLiteral("3")); // neighbouring scales must not leak in
    for (int i = 0; i < 5; ++i)
        answers[5 + i] = five[i];
    QCOMPARE(quorvia::scaleScore(1, answers), score);
    QCOMPARE(quorvia::scaleScore(0, answers), 15);
    QCOMPARE(quorvia::scaleScore(2, answers), 15);
}

void TestQuestionnaire::responseValue_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("high");
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("1") << "1" << 1 << false;
    QTest::newRow("4") << "4" << 4 << false;
    QTest::newRow("5") << "5" << 5 << true;
    QTest::newRow("6") << "6" << 6 << true;
    QTest::newRow("letter") << "a" << 0 << false;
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

void TestQuestionnaire::tableShape()
{
    const QStringList columns{"mahroom", "raha",     "badraftar", "biganeh",  "sharm",
                              "shekast", "vabasteh", "asib",      "gereftar", "etaat",
                              "eysar",   "bazdari",  "sakhtgir",  "bozorg",   "khishtan"};
    const QStringList codes{"ed", "ab", "ma", "si", "ds", "fa", "di", "vh",
                            "em", "sb", "ss", "ei", "us", "et", "is"};
    for (int k = 0; k < ScaleCount; ++k) {
        const ScaleInfo& s = ScaleTable()[k];
        QCOMPARE(s.index, k);
        QCOMPARE(s.scoreColumn.toString(), columns[k]);
        QCOMPARE(s.code.toString(), codes[k]);
        QCOMPARE(s.firstItem(), 5 * k + 1);
        QCOMPARE(s.lastItem(), 5 * k + 5);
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
    QCOMPARE(t[1].caption.toString(), QStringLiteral("ab / رهاشدگي- بي ثباتي"));
    QCOMPARE(t[1].chartCaption.toString(), QStringLiteral("ab / رهاشدگي - بي ثباتي"));
    QCOMPARE(t[1].sheetCaption.toString(), QStringLiteral("ab / رهاشدگي"));
    QCOMPARE(t[8].sheetCaption.toString(), QStringLiteral("em / گرفتار"));
    QCOMPARE(t[14].chartCaption.toString(), QStringLiteral("is /خويشتن داري-خودانضباطي ناکافي"));
    QCOMPARE(t[14].sheetCaption.toString(), QStringLiteral("is /خويشتن داري - خودانضباطي ناکافي"));
    QCOMPARE(t[7].caption.toString(), QStringLiteral("vh/ آسيب پذيري نسبت به ضرر و بيماري"));
    // Arabic yeh and Persian kaf are kept as written.
    QVERIFY(t[5].caption.contains(QChar(0x06A9)));
    QVERIFY(t[0].caption.contains(QChar(0x064A)));
    QVERIFY(!t[0].caption.contains(QChar(0x06CC)));
}

void TestQuestionnaire::responseCaptions()
{
    QCOMPARE(responseCaption(6), QStringLiteral("کاملاً درست"));
    QCOMPARE(responseCaption(4), QStringLiteral("اندکي درست"));
    QCOMPARE(responseCaption(3), QStringLiteral("بيشتر درست است تا غلط"));
    QCOMPARE(responseCaption(1), QStringLiteral("کاملاً غلط"));
    QVERIFY(responseCaption(0).isEmpty());
    QVERIFY(responseCaption(7).isEmpty());
}

QTEST_GUILESS_MAIN(TestQuestionnaire)
#include "tst_questionnaire.moc"
