/*
 * Runs the Word export from a scored subject to the finished document and checks what it leaves
 * behind: the outcome, the message shown, the chart bitmap and the document itself. A subject is
 * scored, drawn by ProfileChart and turned into text by buildExportText, and both results go to
 * WordExport::run; the document is then read back through DocxTestPackage. The viewer is replaced
 * by a lambda, and message boxes are answered from a queue in Dialogs, so an answer has to be
 * queued before a run. Dialogs and the settings are shared between the tests, and init() clears
 * both before the next one starts.
 */
#include "DocxTestPackage.h"
#include "TestAppDir.h"
#include "core/AppDir.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "report/DocxPathSetting.h"
#include "report/ExportText.h"
#include "report/ProfileChart.h"
#include "report/WordExport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvia;
using quorvia::test::DocxTestPackage;
using quorvia::test::TestAppDir;

namespace {

// Compared with the messages character by character. The words use the Arabic yeh (U+064A), not
// the Persian one (U+06CC) that looks the same inside a word, so a retyped string can fail while
// looking right.
const QString Title = QStringLiteral("پيام");
const QString CreatedFirst = QStringLiteral(": فايل شما");
const QString CreatedLast = QStringLiteral(". ساخته شد");

// One subject in the two forms the export needs, both made from the same answers, so that the
// chart and the text agree.
struct Subject {
    ChartInput input;
    ScoreSummary summary;
};

// A scored subject: items 26 and 30 answered 6, item 27 answered 5, the rest by a pattern.
Subject subject()
{
    std::array<QString, ItemCount> answers;
    // Gives 1, 4, 3, 2 and then the same again: i = 1 gives 1 + 7 % 4 = 4, i = 2 gives 1 + 14 % 4
    // = 3. The pattern never reaches 5 or 6, so the high answers are just those set below.
    for (int i = 0; i < ItemCount; ++i)
        answers[i] = QString::number(1 + (i * 7) % 4);
    // Index 25 is item 26: the array counts from 0, the items from 1.
    answers[25] = QStringLiteral("6");
    answers[26] = QStringLiteral("5");
    answers[29] = QStringLiteral("6");
    // Item 3 loses the 3 it got from the loop, so the sheet also has an unanswered item.
    answers[2] = QString();
    Subject s;
    // Scored before the input is filled in, because the chart's scores and the end of the note are
    // both taken from this summary.
    s.summary = ScoreSummary::fromAnswers(answers);
    s.input.scores = s.summary.scores;
    s.input.code = QStringLiteral("1024");
    s.input.nameLine = QStringLiteral("مريم احمدي");
    s.input.age = QStringLiteral("34");
    s.input.marital = QStringLiteral("متاهل");
    s.input.gender = QStringLiteral("زن");
    s.input.education = QStringLiteral("کارشناسي");
    s.input.group = QStringLiteral("1");
    s.input.date = QStringLiteral("1402/07/15");
    s.input.note = QStringLiteral("سوالات با نمره 5 يا 6 : \r\n") + s.summary.highList;
    return s;
}

// Builds the identity line that heads the exported text. The group and the date are in the input
// but not in this line.
QString identitySummary(const ChartInput& in)
{
    return QStringList{QStringLiteral("كد آزمودني: ") + in.code,
                       QStringLiteral("نام و نام خانوادگي: ") + in.nameLine,
                       QStringLiteral("سن: ") + in.age,
                       QStringLiteral("جنس: ") + in.gender,
                       QStringLiteral("وضعيت تاهل: ") + in.marital,
                       QStringLiteral("ميزان تحصيلات: ") + in.education}
        .join(QStringLiteral("  -  "));
}

// The chart as captured in print layout, at screen size.
QImage capture(const Subject& s)
{
    ProfileChartData data;
    data.clinicName = QStringLiteral("Clinic");
    data.subject = s.input;
    data.unansweredCount = s.summary.unansweredCount;
    return ProfileChart::render(data, ProfileChart::Layout::Print);
}

// Called twice in exportsAndOpens(): once for the text handed to the exporter, once for the lines
// expected back from the document.
QString exportText(const Subject& s)
{
    return buildExportText(identitySummary(s.input), s.input.note, s.summary);
}

// A file that cannot be opened gives empty bytes, so comparing the result with known content fails
// when the file is gone.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives one string for each paragraph in document order. Empty paragraphs stay in the list as
// empty strings, which is how the tests see the three that stand before the text.
QStringList documentTexts(const QString& path)
{
    QStringList texts;
    for (const auto& p : DocxTestPackage(path).paragraphs())
        texts << p.text;
    return texts;
}

} // namespace

class TestDocxWordExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void exportsAndOpens();
    void nextExportReplaces();
    void noDefaultApplication();
    void cannotWrite_data();
    void cannotWrite();
    void documentPathSetting();
    void eachSubjectHasItsOwnDocument();
    void defaultFolderCreated();

private:
    QTemporaryDir m_home;
};

void TestDocxWordExport::initTestCase()
{
    // Settings and the documents folder of a user that exists only for this test.
    qputenv("HOME", m_home.path().toLocal8Bit());
    // HOME is already changed at this point, before a path is asked for. documentPathSetting()
    // checks that the documents folder really lies below m_home.
    QStandardPaths::setTestModeEnabled(true);
    installFontSubstitutions();
}

// Qt Test calls this before each test function and each data row. Without the clear(), the path
// stored by documentPathSetting() would still be in force in defaultFolderCreated(), which relies
// on the default.
void TestDocxWordExport::init()
{
    Dialogs::reset();
    QSettings(QStringLiteral("Quorvia"), QStringLiteral("Quorvia")).clear();
}

void TestDocxWordExport::exportsAndOpens()
{
    // Stands for the application directory during the test, so the exporter's ".bmp" lands here.
    TestAppDir app;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("quorvia.docx"));
    const Subject s = subject();
    const QImage chart = capture(s);

    // A list and not a flag, so that a second call of the opener would show as a second entry.
    QStringList opened;
    WordExport exporter;
    exporter.setDocumentPath(path);
    exporter.setOpener([&](const QString& file) {
        opened << file;
        // Only a complete document is handed to the viewer.
        return DocxTestPackage(file).isOpen();
    });
    // The message box is answered from this queue, so the answer must be there before run() shows
    // it.
    Dialogs::setNextAnswer(QMessageBox::Ok);
    QCOMPARE(exporter.run(nullptr, chart, exportText(s)), WordExport::Outcome::Created);

    QCOMPARE(opened, QStringList{path});
    const QList<Dialogs::Shown> shown = Dialogs::log();
    QCOMPARE(shown.size(), 1);
    // The message names the document where it has its blank lines.
    QVERIFY2(shown.at(0).text.startsWith(CreatedFirst + QStringLiteral("\n\n")),
             qPrintable(shown.at(0).text));
    QVERIFY2(shown.at(0).text.endsWith(QStringLiteral("\n\n") + CreatedLast), qPrintable(shown.at(0).text));
    // The path is shown with the platform's separators, so the expected text is converted the same
    // way.
    QVERIFY2(shown.at(0).text.contains(QDir::toNativeSeparators(path)), qPrintable(shown.at(0).text));
    QCOMPARE(shown.at(0).title, Title);
    QCOMPARE(shown.at(0).icon, QMessageBox::Information);

    // The chart bitmap: ".bmp" in the application directory, a Windows bitmap of the capture.
    const QString bitmap = app.file(QStringLiteral(".bmp"));
    QCOMPARE(WordExport::bitmapPath(), bitmap);
    // The format is asked for before read(), because a reader whose image has been read no longer
    // reports one.
    QImageReader reader(bitmap);
    QCOMPARE(reader.format(), QByteArray("bmp"));
    // QImage equality also compares the pixel format, so both sides are brought to RGB32 first.
    QCOMPARE(reader.read().convertToFormat(QImage::Format_RGB32),
             chart.convertToFormat(QImage::Format_RGB32));

    // The document holds the filled profile.
    const QStringList lines = exportTextLines(exportText(s));
    // The three empty texts are a blank paragraph, the paragraph holding the picture, and another
    // blank one. The exported lines follow from index 3.
    QCOMPARE(documentTexts(path), QStringList({QString(), QString(), QString()}) + lines);
    const DocxTestPackage package(path);
    QCOMPARE(QImage::fromData(package.entry(QStringLiteral("word/media/image1.png"))).size(), chart.size());

    // The look script keeps this document to convert it and look at the page.
    const QString lookDir = qEnvironmentVariable("QUORVIA_LOOK_DIR");
    // An unset variable reads as an empty string, so an ordinary test run skips the copy.
    if (!lookDir.isEmpty()) {
        // QFile::copy() refuses to overwrite, so an earlier copy is removed first. The result is
        // ignored because there may be none.
        QFile::remove(QDir(lookDir).filePath(QStringLiteral("quorvia.docx")));
        QVERIFY(QFile::copy(path, QDir(lookDir).filePath(QStringLiteral("quorvia.docx"))));
    }
}

// Exports twice to one path with pictures that differ in size and colour and with different texts,
// so anything left from the first export would show.
void TestDocxWordExport::nextExportReplaces()
{
    TestAppDir app;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("quorvia.docx"));
    WordExport exporter;
    exporter.setDocumentPath(path);
    exporter.setOpener([](const QString&) { return true; });

    QImage first(300, 200, QImage::Format_RGB32);
    first.fill(Qt::red);
    QImage second(200, 100, QImage::Format_RGB32);
    second.fill(Qt::blue);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    QCOMPARE(exporter.run(nullptr, first, QStringLiteral("one\r\n")), WordExport::Outcome::Created);
    QCOMPARE(exporter.run(nullptr, second, QStringLiteral("two\r\n")), WordExport::Outcome::Created);

    QCOMPARE(QImage(app.file(QStringLiteral(".bmp"))).convertToFormat(QImage::Format_RGB32), second);
    // The line break at the end of the text adds no empty paragraph: "two\r\n" gives the single
    // line "two".
    QCOMPARE(documentTexts(path), QStringList({QString(), QString(), QString(), QStringLiteral("two")}));
    // The listing includes hidden files, so a temporary file left beside the document would fail
    // here. The bitmap is not expected, as it goes to the application directory.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("quorvia.docx")});
}

// An opener that returns false changes the outcome but not the export: the document is complete,
// and the message still says that it was created and where.
void TestDocxWordExport::noDefaultApplication()
{
    TestAppDir app;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("quorvia.docx"));
    WordExport exporter;
    exporter.setDocumentPath(path);
    exporter.setOpener([](const QString&) { return false; });
    Dialogs::setNextAnswer(QMessageBox::Ok);
    QCOMPARE(exporter.run(nullptr, capture(subject()), QStringLiteral("x")),
             WordExport::Outcome::CreatedNotOpened);

    QVERIFY(DocxTestPackage(path).isOpen());
    const QList<Dialogs::Shown> shown = Dialogs::log();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).title, Title);
    QVERIFY(shown.at(0).text.startsWith(QStringLiteral(": فايل شما")));
    QVERIFY(shown.at(0).text.contains(QStringLiteral(". ساخته شد")));
    QVERIFY2(shown.at(0).text.contains(QDir::toNativeSeparators(path)), qPrintable(shown.at(0).text));
}

void TestDocxWordExport::cannotWrite_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-only document") << true;
    QTest::newRow("folder missing") << false;
}

// Both rows must end the same way: NotCreated, one warning that names the path, and no call of the
// opener. The disk must also be as it was before.
void TestDocxWordExport::cannotWrite()
{
    QFETCH(bool, readOnly);
    TestAppDir app;
    QTemporaryDir out;
    QString path = out.filePath(QStringLiteral("quorvia.docx"));
    // This need not be a real document, since it is only compared byte for byte after the failed
    // export.
    const QByteArray earlier = "the document of the previous export";
    if (readOnly) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
        file.close();
        // No write permission remains. It is taken away only after the content has been written
        // and the file closed.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    } else {
        // The folder "gone" is not there, and the exporter must not make it for a path that was
        // set explicitly. Only the default folder is made on demand, see defaultFolderCreated().
        path = out.filePath(QStringLiteral("gone/quorvia.docx"));
    }

    bool opened = false;
    WordExport exporter;
    exporter.setDocumentPath(path);
    // An assignment on purpose: it records the call and returns true in one expression.
    exporter.setOpener([&](const QString&) { return opened = true; });
    Dialogs::setNextAnswer(QMessageBox::Ok);
    QCOMPARE(exporter.run(nullptr, capture(subject()), QStringLiteral("x")), WordExport::Outcome::NotCreated);

    QVERIFY(!opened);
    const QList<Dialogs::Shown> shown = Dialogs::log();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).title, Title);
    QCOMPARE(shown.at(0).icon, QMessageBox::Warning);
    QVERIFY2(shown.at(0).text.contains(QDir::toNativeSeparators(path)), qPrintable(shown.at(0).text));
    QVERIFY(!shown.at(0).text.contains(QStringLiteral(". ساخته شد")));
    if (readOnly)
        QCOMPARE(readBytes(path), earlier);
    else
        QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
}

void TestDocxWordExport::documentPathSetting()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Stops the test if the documents folder is not the temporary one.
    QVERIFY2(documents.startsWith(m_home.path()), qPrintable(documents));
    const QString fallback = QDir(documents).filePath(QStringLiteral("quorvia.docx"));
    // init() has emptied the settings, so this is the answer when no path is stored.
    QCOMPARE(DocxPathSetting::read(), fallback);
    QCOMPARE(WordExport().documentPath(), fallback);

    QTemporaryDir out;
    // An absolute path comes back unchanged, even though its folder "reports" does not exist.
    const QString chosen = out.filePath(QStringLiteral("reports/profile.docx"));
    DocxPathSetting::write(chosen);
    // Reads the value past DocxPathSetting, which pins the key under which it is stored.
    QCOMPARE(
        QSettings(QStringLiteral("Quorvia"), QStringLiteral("Quorvia")).value("export/docxPath").toString(),
        chosen);
    QCOMPARE(DocxPathSetting::read(), chosen);
    QCOMPARE(WordExport().documentPath(), chosen);

    // A relative path is taken from the documents folder, not from the current directory.
    DocxPathSetting::write(QStringLiteral("clinic/profile.docx"));
    QCOMPARE(DocxPathSetting::read(), QDir(documents).filePath(QStringLiteral("clinic/profile.docx")));
    // A value of blanks only counts as no value, so the default comes back.
    DocxPathSetting::write(QStringLiteral("  "));
    QCOMPARE(DocxPathSetting::read(), fallback);
}

// One subject's document never replaces another's: the subject's code is in its name, and a code
// never names another folder.
void TestDocxWordExport::eachSubjectHasItsOwnDocument()
{
    TestAppDir app;
    QTemporaryDir out;
    WordExport exporter;
    exporter.setDocumentPath(out.filePath(QStringLiteral("quorvia.docx")));
    exporter.setOpener([](const QString&) { return true; });
    QImage chart(120, 80, QImage::Format_RGB32);
    chart.fill(Qt::green);
    for (int i = 0; i < 3; ++i)
        Dialogs::setNextAnswer(QMessageBox::Ok);
    QCOMPARE(exporter.run(nullptr, chart, QStringLiteral("twelve\r\n"), QStringLiteral("12")),
             WordExport::Outcome::Created);
    QCOMPARE(exporter.run(nullptr, chart, QStringLiteral("thirteen\r\n"), QStringLiteral("13")),
             WordExport::Outcome::Created);
    // The dots and slashes each become an underscore: "../x/y" turns into "___x_y", and the file
    // stays in the chosen folder.
    QCOMPARE(exporter.run(nullptr, chart, QStringLiteral("odd\r\n"), QStringLiteral("../x/y")),
             WordExport::Outcome::Created);

    const QString twelve = out.filePath(QStringLiteral("quorvia-12.docx"));
    QCOMPARE(documentTexts(twelve), QStringList({QString(), QString(), QString(), QStringLiteral("twelve")}));
    QCOMPARE(documentTexts(out.filePath(QStringLiteral("quorvia-13.docx"))),
             QStringList({QString(), QString(), QString(), QStringLiteral("thirteen")}));
    // Three codes give three files and no plain "quorvia.docx". The list is in QDir's default
    // order, by name. The outer parentheses keep the macro from splitting the braces at their
    // commas.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("quorvia-12.docx"), QStringLiteral("quorvia-13.docx"),
                          QStringLiteral("quorvia-___x_y.docx")}));
    QVERIFY(Dialogs::log().at(0).text.contains(QDir::toNativeSeparators(twelve)));
}

// A fresh account may have no documents folder yet; the default location still works.
void TestDocxWordExport::defaultFolderCreated()
{
    TestAppDir app;
    const QString path = DocxPathSetting::defaultPath();
    // Removes the folder below the temporary home. No document path is set on the exporter
    // afterwards, so it has to use the default and make the folder again.
    QDir(QFileInfo(path).absolutePath()).removeRecursively();
    WordExport exporter;
    exporter.setOpener([](const QString&) { return true; });
    Dialogs::setNextAnswer(QMessageBox::Ok);
    QCOMPARE(exporter.run(nullptr, capture(subject()), QStringLiteral("x")), WordExport::Outcome::Created);
    QVERIFY(DocxTestPackage(path).isOpen());
}

// Rendering the chart needs a GUI application, which this macro creates before the tests run.
QTEST_MAIN(TestDocxWordExport)
#include "tst_docxwordexport.moc"
