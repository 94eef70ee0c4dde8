/*
 * Writes an export document with a chart and text lines, then has a Python script read it back as
 * JSON and compares paragraphs, text direction and picture size with what went in. The text comes
 * from the same scoring and export functions the program uses, and is checked before writing, so
 * that a later mismatch points to the document and not to the text.
 */
#include "PythonReader.h"
#include "report/DocxWriter.h"
#include "report/ExportText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvia;

using quorvia::test::pythonWith;
using quorvia::test::runReader;

// python-docx, a reader that shares no code with the writer, opens the document.
class TestDocxPython : public QObject {
    Q_OBJECT
private slots:
    void readBack();
};

void TestDocxPython::readBack()
{
    // An empty path means that no suitable Python was found; the test is then skipped, not failed.
    const QString python = pythonWith({QStringLiteral("docx")});
    if (python.isEmpty())
        QSKIP("python3 with python-docx is not installed");

    std::array<QString, ItemCount> answers;
    answers.fill(QStringLiteral("2"));
    answers[26] = QStringLiteral("5"); // item 27
    answers[25] = QStringLiteral("6"); // item 26
    answers[29] = QStringLiteral("6"); // item 30
    const ScoreSummary summary = ScoreSummary::fromAnswers(answers);
    const QString text =
        buildExportText(QStringLiteral("كد آزمودني: 12"),
                        QStringLiteral("سوالات با نمره 5 يا 6 : \r\n") + summary.highList, summary);
    const QStringList lines = exportTextLines(text);
    QCOMPARE(lines.at(4 + 5), QStringLiteral("شکست:  27, 26, 30,"));

    // Width and height differ, so exchanged values would be noticed. The image must be filled,
    // since a new QImage has undefined pixels.
    QImage chart(718, 596, QImage::Format_RGB32);
    chart.fill(Qt::white);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorvia.docx"));
    DocxWriter writer;
    writer.setPicture(chart);
    writer.setLines(lines);
    QVERIFY(writer.write(path));

    const QJsonObject read =
        runReader(python, QStringLiteral(QUORVIA_SOURCE_DIR "/tests/docx_read.py"), path);
    // An empty object holds no result to compare, so it fails here and not as a puzzling paragraph
    // count.
    QVERIFY(!read.isEmpty());

    const QJsonArray paragraphs = read.value(QLatin1String("paragraphs")).toArray();
    // Three paragraphs without text come before the lines, and the second of them (index 1) holds
    // the picture.
    QCOMPARE(paragraphs.size(), 3 + lines.size());
    QStringList texts;
    for (int i = 0; i < paragraphs.size(); ++i) {
        const QJsonObject p = paragraphs.at(i).toObject();
        texts << p.value(QLatin1String("text")).toString();
        const QByteArray where = "paragraph " + QByteArray::number(i);
        QVERIFY2(p.value(QLatin1String("bidi")).toBool(), where);
        QVERIFY2(p.value(QLatin1String("justified")).toBool(), where);
        // Comparing the two values requires every run in the paragraph to be marked right-to-left,
        // however many runs there are.
        QVERIFY2(p.value(QLatin1String("rtlRuns")) == p.value(QLatin1String("runs")), where);
        QVERIFY2(p.value(QLatin1String("pictures")).toInt() == (i == 1 ? 1 : 0), where);
    }
    QCOMPARE(texts, QStringList({QString(), QString(), QString()}) + lines);

    const QJsonArray pictures = read.value(QLatin1String("pictures")).toArray();
    QCOMPARE(pictures.size(), 1);
    const QJsonObject picture = pictures.at(0).toObject();
    QCOMPARE(picture.value(QLatin1String("pxWidth")).toInt(), chart.width());
    QCOMPARE(picture.value(QLatin1String("pxHeight")).toInt(), chart.height());
    // The expected size comes from the writer's own calculation, so this checks that the file
    // carries it unchanged.
    const QSize extent = DocxWriter::pictureExtentEmu(chart);
    QCOMPARE(picture.value(QLatin1String("width")).toInteger(), extent.width());
    QCOMPARE(picture.value(QLatin1String("height")).toInteger(), extent.height());
}

QTEST_GUILESS_MAIN(TestDocxPython)
#include "tst_docxpython.moc"
