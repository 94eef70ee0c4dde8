/*
 * Checks that ScaleScores turns 75 item texts into fifteen sums, the list of unanswered items, and
 * the fives, sixes and high answers. Each case names only what differs from a sheet answered 1
 * throughout; the helpers fill in the rest before the comparison. Texts that are valid responses
 * are scored a second time as Response values, and both ways must agree.
 */
#include "core/ScaleScores.h"

#include <QMap>
#include <QTest>

using namespace quorvia;

namespace {

using Items = QList<int>;
using PerScale = QMap<int, int>;
using Lists = QMap<int, Items>;
using Texts = QMap<int, QString>;

// 75 stored texts: "1" except the items given.
std::array<QString, ItemCount> stored(const Texts& items)
{
    // Items count from 1 and the array from 0, hence the step back by one.
    std::array<QString, ItemCount> texts;
    texts.fill(QStringLiteral("1"));
    for (auto it = items.begin(); it != items.end(); ++it)
        texts[it.key() - 1] = it.value();
    return texts;
}

// Fifteen scores: 5 (five items answered 1) except the scales given.
std::array<int, ScaleCount> scores(const PerScale& scales)
{
    // Scales count from 0, so here the key is the index itself.
    std::array<int, ScaleCount> s;
    s.fill(5);
    for (auto it = scales.begin(); it != scales.end(); ++it)
        s[it.key()] = it.value();
    return s;
}

std::array<Items, ScaleCount> lists(const Lists& scales)
{
    std::array<Items, ScaleCount> l;
    for (auto it = scales.begin(); it != scales.end(); ++it)
        l[it.key()] = it.value();
    return l;
}

} // namespace

class TestScaleScores : public QObject {
    Q_OBJECT
private slots:
    void fromStored_data();
    void fromStored();
};

// In the last case the first scale adds 0 + 5 + 12 + 6 + 0 = 23: 12 counts in full but is neither
// a five, a six nor high.
void TestScaleScores::fromStored_data()
{
    QTest::addColumn<Texts>("items");
    QTest::addColumn<PerScale>("scores");
    QTest::addColumn<Items>("unanswered");
    QTest::addColumn<Lists>("fives");
    QTest::addColumn<Lists>("sixes");
    QTest::addColumn<Items>("high");
    // Whether every stored text is a response of the one rule (1 … 6 or empty).
    QTest::addColumn<bool>("responses");

    QTest::newRow("all answered 1") << Texts{} << PerScale{} << Items{} << Lists{} << Lists{} << Items{}
                                    << true;
    // First scale: 5 + 6 + 1 + 1 + 1 = 14; second: 6 + 4 = 10; last: 5 + 4 = 9.
    QTest::newRow("fives and sixes in three scales")
        << Texts{{1, "5"}, {2, "6"}, {6, "6"}, {75, "5"}} << PerScale{{0, 14}, {1, 10}, {14, 9}} << Items{}
        << Lists{{0, {1}}, {14, {75}}} << Lists{{0, {2}}, {1, {6}}} << Items{1, 2, 6, 75} << true;
    // First scale: four ones and a 0 make 4; last: 0 + 6 + 3 = 9.
    QTest::newRow("unanswered count 0") << Texts{{3, ""}, {74, ""}, {75, "6"}} << PerScale{{0, 4}, {14, 9}}
                                        << Items{3, 74} << Lists{} << Lists{{14, {75}}} << Items{75} << true;
    // Rows written by other programs: the leading number counts, a text without one counts 0
    // and a blank is not unanswered.
    QTest::newRow("stored texts of other programs")
        << Texts{{1, "x"}, {2, " 5"}, {3, "12"}, {4, "6 "}, {5, " "}} << PerScale{{0, 23}} << Items{}
        << Lists{{0, {2}}} << Lists{{0, {4}}} << Items{2, 4} << false;
}

void TestScaleScores::fromStored()
{
    QFETCH(Texts, items);
    QFETCH(PerScale, scores);
    QFETCH(Lists, fives);
    QFETCH(Lists, sixes);
    const std::array<QString, ItemCount> texts = stored(items);
    const ScaleScores s = ScaleScores::fromStored(texts);
    // The fetched variable hides the helper of the same name, so the helper is reached through the
    // global scope.
    QCOMPARE(s.scores, ::scores(scores));
    QTEST(s.unanswered, "unanswered");
    QCOMPARE(s.fives, lists(fives));
    QCOMPARE(s.sixes, lists(sixes));
    QTEST(s.high, "high");

    // Responses score as their stored texts do.
    QFETCH(bool, responses);
    // Texts such as "x" or "12" are no responses, so there is no sheet to compare.
    if (!responses)
        return;
    std::array<Response, ItemCount> sheet;
    for (int i = 0; i < ItemCount; ++i) {
        const std::optional<Response> r = Response::fromText(texts[i]);
        QVERIFY(r);
        sheet[i] = *r;
    }
    QCOMPARE(ScaleScores::fromResponses(sheet), s);
}

QTEST_GUILESS_MAIN(TestScaleScores)
#include "tst_scalescores.moc"
