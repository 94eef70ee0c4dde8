/*
 * Checks the text built for export from a subject's 75 responses, and how that text is cut into
 * lines. Responses are written as short patterns, scored by ScoreSummary, joined with a note and
 * passed to buildExportText; the result is compared line by line and once as a whole. The cutting
 * is tested apart, on small strings with different line breaks.
 */
#include "report/ExportText.h"

#include <QTest>

using namespace quorvia;

namespace {

const QString NoteHeader = QStringLiteral("سوالات با نمره 5 يا 6 : ");
const QString CrLf = QStringLiteral("\r\n");

// 75 responses written one character per item: '.' is an unanswered item.
ScoreSummary scored(const QString& pattern)
{
    // Item n stands at index n - 1. The pattern must be at least ItemCount characters long, since
    // at() does not allow an index past the end.
    std::array<QString, ItemCount> answers;
    for (int i = 0; i < ItemCount; ++i)
        answers[i] = pattern.at(i) == QLatin1Char('.') ? QString() : QString(pattern.at(i));
    return ScoreSummary::fromAnswers(answers);
}

// Responses all "1" except the given items.
QString pattern(std::initializer_list<std::pair<int, char>> set)
{
    // Items are given by their number from 1, so {27, '5'} changes the character at index 26.
    QString text(ItemCount, QLatin1Char('1'));
    for (const auto& [item, value] : set)
        text[item - 1] = QLatin1Char(value);
    return text;
}

// Without high responses the list is empty, and the note ends with its line break.
QString noteFor(const ScoreSummary& summary)
{
    return NoteHeader + CrLf + summary.highList;
}

} // namespace

class TestDocxExportText : public QObject {
    Q_OBJECT
private slots:
    void scaleLines_data();
    void scaleLines();
    void wholeText();
    void lines_data();
    void lines();
};

void TestDocxExportText::scaleLines_data()
{
    // An empty highList means that the row does not check that line, not that the list must be
    // empty: the "all six" row leaves it out too.
    QTest::addColumn<QString>("responses");
    QTest::addColumn<QString>("highList");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("line");

    const QString noHigh = pattern({});
    QTest::newRow("no high responses, first scale")
        << noHigh << QString() << 0 << QStringLiteral("محروميت هيجاني: ");
    QTest::newRow("no high responses, failure scale") << noHigh << QString() << 5 << QStringLiteral("شکست: ");
    QTest::newRow("no high responses, unanswered items")
        << QString(ItemCount, QLatin1Char('.')) << QString() << 5 << QStringLiteral("شکست: ");

    // Scale k, counted from 0, holds items 5k + 1 to 5k + 5, so scale 5 has items 26 to 30. The
    // note lists high items in number order, while the scale line puts the fives first: 27, then
    // 26 and 30.
    const QString failure = pattern({{27, '5'}, {26, '6'}, {30, '6'}});
    QTest::newRow("fives then sixes, no separator")
        << failure << QStringLiteral("  26,  27,  30,") << 5
        << QStringLiteral("شکست: ") + QStringLiteral(" 27,") + QStringLiteral(" 26, 30,");
    QTest::newRow("other scales stay bare")
        << failure << QStringLiteral("  26,  27,  30,") << 6 << ScaleTable()[6].exportPrefix.toString();

    // Items 5 and 6 lie on either side of a boundary: 5 belongs to scale 0, while 6 is already in
    // scale 1 and must not show on this line.
    QTest::newRow("scale boundaries")
        << pattern({{5, '6'}, {6, '5'}, {75, '5'}}) << QStringLiteral("  5,  6,  75,") << 0
        << QStringLiteral("محروميت هيجاني: ") + QStringLiteral(" 5,");
    // Item 75 comes before 71 because it was answered 5 and 71 was answered 6.
    QTest::newRow("last scale") << pattern({{71, '6'}, {75, '5'}}) << QStringLiteral("  71,  75,") << 14
                                << ScaleTable()[14].exportPrefix.toString() + QStringLiteral(" 75, 71,");
    QTest::newRow("all six") << QString(ItemCount, QLatin1Char('6')) << QString() << 0
                             << QStringLiteral("محروميت هيجاني: ") + QStringLiteral(" 1, 2, 3, 4, 5,");
}

// Lines of the text: identity, empty line, note header, high list, then scale k on line 4 + k.
void TestDocxExportText::scaleLines()
{
    QFETCH(QString, responses);
    QFETCH(QString, highList);
    QFETCH(int, scale);
    QFETCH(QString, line);

    const ScoreSummary summary = scored(responses);
    const QString identity = QStringLiteral("كد آزمودني: 7");
    const QString text = buildExportText(identity, noteFor(summary), summary);

    QVERIFY(text.endsWith(CrLf));
    // The final line break is cut off first; split would otherwise add an empty last entry and the
    // count below would be one too high.
    const QStringList lines = text.chopped(2).split(CrLf);
    QCOMPARE(lines.size(), 4 + ScaleCount);
    QCOMPARE(lines.at(0), identity);
    QCOMPARE(lines.at(1), QString());
    QCOMPARE(lines.at(2), NoteHeader);
    if (!highList.isEmpty())
        QCOMPARE(lines.at(3), highList);
    QCOMPARE(lines.at(4 + scale), line);
    // Every scale line must open with its own prefix, which catches scales that are swapped or
    // missing even when the row looks at only one of them.
    for (int k = 0; k < ScaleCount; ++k)
        QVERIFY2(lines.at(4 + k).startsWith(ScaleTable()[k].exportPrefix), qPrintable(lines.at(4 + k)));
}

// The whole text of a subject without high responses, character for character: the note ends
// right after its line break and every scale line holds only its prefix.
void TestDocxExportText::wholeText()
{
    const ScoreSummary summary = scored(pattern({}));
    // After the header, the first break belongs to the note and the second is added by
    // buildExportText. Between them lies the empty high list.
    QString expected = QStringLiteral("id") + CrLf + CrLf + NoteHeader + CrLf + CrLf;
    for (const ScaleInfo& scale : ScaleTable())
        expected += scale.exportPrefix.toString() + CrLf;
    QCOMPARE(buildExportText(QStringLiteral("id"), noteFor(summary), summary), expected);
}

void TestDocxExportText::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    // Only one closing break is dropped: "a", break, break still gives two lines, the second
    // empty. An empty text gives one empty line, not an empty list.
    QTest::newRow("final break opens no paragraph") << QStringLiteral("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("empty line kept") << QStringLiteral("a\r\n\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("empty last line before the break") << QStringLiteral("a\r\n\r\n") << QStringList{"a", ""};
    QTest::newRow("lone LF and CR") << QStringLiteral("a\nb\rc") << QStringList{"a", "b", "c"};
    QTest::newRow("no break") << QStringLiteral("a") << QStringList{"a"};
    QTest::newRow("empty text") << QString() << QStringList{QString()};
    QTest::newRow("spaces kept") << QStringLiteral(" 27, \r\n") << QStringList{" 27, "};
}

void TestDocxExportText::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(exportTextLines(text), lines);
}

QTEST_GUILESS_MAIN(TestDocxExportText)
#include "tst_docxexporttext.moc"
