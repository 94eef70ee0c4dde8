#include "core/ResponseCheck.h"

#include <QMap>
#include <QTest>

using namespace quorvia;

namespace {

using Texts = QMap<int, QString>;

// 75 stored texts going 1 2 3 4 5 6 1 2 … (no two neighbours alike), except the items given.
std::array<QString, ItemCount> stored(const Texts& items)
{
    std::array<QString, ItemCount> texts;
    for (int item = 1; item <= ItemCount; ++item)
        texts[item - 1] = QString::number((item - 1) % MaxResponse + 1);
    for (auto it = items.begin(); it != items.end(); ++it)
        texts[it.key() - 1] = it.value();
    return texts;
}

// `value` stored in items first … last.
Texts run(int first, int last, const QString& value)
{
    Texts t;
    for (int item = first; item <= last; ++item)
        t[item] = value;
    return t;
}

// `count` unanswered items from item 31 on, every other one, so that they make no run.
Texts unansweredEveryOther(int count)
{
    Texts t;
    for (int i = 0; i < count; ++i)
        t[31 + 2 * i] = QString();
    return t;
}

Texts merged(Texts a, const Texts& b)
{
    a.insert(b);
    return a;
}

} // namespace

Q_DECLARE_METATYPE(ResponseCheckLimits)

class TestResponseCheck : public QObject {
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void limits_data();
    void limits();
};

void TestResponseCheck::check_data()
{
    QTest::addColumn<Texts>("items");
    QTest::addColumn<int>("unanswered");
    QTest::addColumn<int>("longestRun");
    QTest::addColumn<int>("runValue");
    QTest::addColumn<int>("runFirstItem");

    QTest::newRow("varied answers") << Texts{} << 0 << 1 << 1 << 1;
    QTest::newRow("all one answer") << run(1, 75, "4") << 0 << 75 << 4 << 1;
    QTest::newRow("nothing answered") << run(1, 75, "") << 75 << 0 << 0 << 0;
    QTest::newRow("run at the end") << run(61, 75, "2") << 0 << 15 << 2 << 61;
    // The first of two equally long runs is named.
    QTest::newRow("two runs of three") << merged(run(10, 12, "6"), run(40, 42, "6")) << 0 << 3 << 6 << 10;
    // An unanswered item ends a run: 5 + 4 identical answers, not 10.
    QTest::newRow("gap splits a run") << merged(run(20, 29, "3"), Texts{{25, ""}}) << 1 << 5 << 3 << 20;
    QTest::newRow("unanswered scattered") << Texts{{1, ""}, {38, ""}, {75, ""}} << 3 << 1 << 2 << 2;
    // Rows written by other programs, read as scoring reads them: the leading number answers;
    // a text without one is answered (not counted as unanswered) but joins no run.
    QTest::newRow("stored texts of other programs")
        << merged(run(1, 6, "5"), Texts{{3, " 5"}, {4, "5 "}, {7, "x"}, {8, "x"}}) << 0 << 6 << 5 << 1;
    QTest::newRow("text without a number breaks a run")
        << merged(run(30, 39, "1"), Texts{{33, "x"}}) << 0 << 6 << 1 << 34;
}

void TestResponseCheck::check()
{
    QFETCH(Texts, items);
    QFETCH(int, unanswered);
    QFETCH(int, longestRun);
    QFETCH(int, runValue);
    QFETCH(int, runFirstItem);

    const std::array<QString, ItemCount> texts = stored(items);
    const ResponseCheck expected{unanswered, longestRun, runValue, runFirstItem};
    const ResponseCheck fromStored = ResponseCheck::fromStored(texts);
    QCOMPARE(fromStored.unanswered, expected.unanswered);
    QCOMPARE(fromStored.longestRun, expected.longestRun);
    QCOMPARE(fromStored.runValue, expected.runValue);
    QCOMPARE(fromStored.runFirstItem, expected.runFirstItem);

    // A sheet of responses gives the same, where every text is a response of the one rule.
    std::array<Response, ItemCount> responses;
    bool allResponses = true;
    for (int item = 1; item <= ItemCount; ++item) {
        const std::optional<Response> r = Response::fromText(texts[item - 1]);
        allResponses = allResponses && r.has_value();
        responses[item - 1] = r.value_or(Response());
    }
    if (allResponses)
        QCOMPARE(ResponseCheck::fromResponses(responses), expected);
}

void TestResponseCheck::limits_data()
{
    QTest::addColumn<Texts>("items");
    QTest::addColumn<ResponseCheckLimits>("limits");
    QTest::addColumn<bool>("tooManyUnanswered");
    QTest::addColumn<bool>("runTooLong");

    const ResponseCheckLimits defaults;
    QTest::newRow("varied, defaults") << Texts{} << defaults << false << false;
    // By default seven unanswered items are still fit, eight are not.
    QTest::newRow("7 unanswered") << unansweredEveryOther(7) << defaults << false << false;
    QTest::newRow("8 unanswered") << unansweredEveryOther(8) << defaults << true << false;
    // By default a run of fourteen is still fit, fifteen is not.
    QTest::newRow("run of 14") << run(1, 14, "1") << defaults << false << false;
    QTest::newRow("run of 15") << run(1, 15, "1") << defaults << false << true;
    QTest::newRow("both") << merged(run(1, 20, "6"), unansweredEveryOther(10)) << defaults << true << true;
    // The clinic's own limits.
    const ResponseCheckLimits strict{.mostUnanswered = 0, .longestRun = 5};
    QTest::newRow("strict, one unanswered") << unansweredEveryOther(1) << strict << true << false;
    QTest::newRow("strict, run of 5") << run(50, 54, "2") << strict << false << true;
    const ResponseCheckLimits lenient{.mostUnanswered = 75, .longestRun = 75};
    QTest::newRow("lenient, nothing answered") << run(1, 75, "") << lenient << false << false;
    QTest::newRow("lenient, one answer") << run(1, 75, "3") << lenient << false << true;
}

void TestResponseCheck::limits()
{
    QFETCH(Texts, items);
    QFETCH(ResponseCheckLimits, limits);
    QFETCH(bool, tooManyUnanswered);
    QFETCH(bool, runTooLong);

    const ResponseCheck c = ResponseCheck::fromStored(stored(items));
    QCOMPARE(c.tooManyUnanswered(limits), tooManyUnanswered);
    QCOMPARE(c.runTooLong(limits), runTooLong);
    QCOMPARE(c.fit(limits), !tooManyUnanswered && !runTooLong);
}

QTEST_GUILESS_MAIN(TestResponseCheck)
#include "tst_responsecheck.moc"
