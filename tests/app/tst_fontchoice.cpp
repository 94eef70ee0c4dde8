/*
 * Checks how the font chosen for the windows is kept in a file between runs and read back. Each
 * test puts a file in place, by hand or through FontChoice::refresh(), then calls
 * FontChoice::load() and asks familyFor(), hintingFor() or uiFont() what the windows would get.
 * The loaded choice is shared by the whole process, so a changed file counts only after another
 * load(). Tests that need an installed font to compare with skip themselves where there is none.
 */
#include "TestAppDir.h"
#include "kit/FontChoice.h"
#include "kit/FontPreload.h"
#include "kit/Fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QtTest>

#include <memory>

using namespace quorvia;
using quorvia::test::TestAppDir;

namespace {

// A usable line has four fields parted by tabs: the family asked for, the family to use instead,
// the path of its font file, and 0 or 1 for hinting. The file is closed on return, so load() may
// follow directly.
void writeCache(const QByteArray& text)
{
    QFile file(FontChoice::cachePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The family Qt shows for a font of this family: what the user sees.
QString shownFamily(const QString& family)
{
    // QFontInfo reports the font really matched, while QFont::family() would only repeat the name
    // asked for.
    QFont font(family);
    font.setBold(true);
    return QFontInfo(font).family();
}

} // namespace

class TestFontChoice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nothingKeptNamesTheAskedFamily();
    void keptChoiceShowsTheSameFont();
    void unusableFilesAreIgnored_data();
    void unusableFilesAreIgnored();
    void keptHintingReachesTheWindowsFont_data();
    void keptHintingReachesTheWindowsFont();
    void refreshKeepsTheSystemsHinting();
    void refreshReplacesAStaleChoice();
    void unwritableFolderOnlyCostsTime();
    void preloadReadsOnlyOnceStarted();

private:
    std::unique_ptr<TestAppDir> m_dir;
};

void TestFontChoice::initTestCase()
{
    installFontSubstitutions();
}

void TestFontChoice::init()
{
    m_dir = std::make_unique<TestAppDir>();
}

void TestFontChoice::cleanup()
{
    // The folder goes first, so that the load() after it finds no file and clears the choice held
    // in memory.
    m_dir.reset();
    FontChoice::load(); // nothing kept, for the next test
}

void TestFontChoice::nothingKeptNamesTheAskedFamily()
{
    FontChoice::load();
    QCOMPARE(FontChoice::familyFor(uiFamily()), uiFamily());
    QCOMPARE(uiFont(11).family(), uiFamily());
}

void TestFontChoice::keptChoiceShowsTheSameFont()
{
    // Taken before refresh(), as the measure of what Qt shows when nothing has been kept.
    const QString shown = shownFamily(uiFamily());
    if (!QFontDatabase::hasFamily(shown))
        QSKIP("no installed family stands for the windows' font here");
    FontChoice::refresh(uiFamily());
    QVERIFY(QFile::exists(FontChoice::cachePath()));
    FontChoice::load();
    const QString kept = FontChoice::familyFor(uiFamily());
    // Letter case is ignored, since the kept name may be spelt differently from the one Qt
    // reports.
    QCOMPARE(kept.toLower(), shown.toLower());
    QCOMPARE(uiFont(11).family(), kept);
    // The kept name, asked for directly, must lead to the same font as the original one did.
    QCOMPARE(shownFamily(kept), shown);
    QCOMPARE(FontChoice::familyFor(QStringLiteral("Arial")), QStringLiteral("Arial")); // only what was asked
}

void TestFontChoice::unusableFilesAreIgnored_data()
{
    QTest::addColumn<QByteArray>("text");
    // A path sure to exist. The hinting test below has a line with this path accepted, so the rows
    // using it are refused for their other fields, not for a missing file.
    const QByteArray existing = QFile::encodeName(QDir::tempPath());
    QTest::newRow("font file gone") << QByteArray("B Nazanin\tNazli\t/nonexistent/nazli.ttf\t1\n");
    QTest::newRow("kept for another family") << QByteArray("Arial\tNazli\t") + existing + "\t1";
    QTest::newRow("two fields") << QByteArray("B Nazanin\tNazli\n");
    QTest::newRow("three fields, kept before the hinting was")
        << QByteArray("B Nazanin\tNazli\t") + existing + "\n";
    QTest::newRow("hinting neither 0 nor 1") << QByteArray("B Nazanin\tNazli\t") + existing + "\tno\n";
    QTest::newRow("empty") << QByteArray();
    // The length is given because the first byte is zero and would otherwise end the text at once,
    // leaving the same as the empty row.
    QTest::newRow("not text") << QByteArray("\x00\x01\x02\xff\xfe", 5);
}

void TestFontChoice::unusableFilesAreIgnored()
{
    QFETCH(QByteArray, text);
    writeCache(text);
    FontChoice::load();
    QCOMPARE(FontChoice::familyFor(uiFamily()), uiFamily());
    // A refused line must not leave its hinting behind either.
    QCOMPARE(uiFont(11).hintingPreference(), QFont::PreferDefaultHinting);
}

void TestFontChoice::keptHintingReachesTheWindowsFont_data()
{
    QTest::addColumn<QByteArray>("hinting");
    QTest::addColumn<int>("expected");
    QTest::newRow("turned off") << QByteArray("0") << int(QFont::PreferNoHinting);
    QTest::newRow("hinted") << QByteArray("1") << int(QFont::PreferDefaultHinting);
}

void TestFontChoice::keptHintingReachesTheWindowsFont()
{
    QFETCH(QByteArray, hinting);
    QFETCH(int, expected);
    writeCache("B Nazanin\tNazli\t" + QFile::encodeName(QDir::tempPath()) + "\t" + hinting + "\n");
    FontChoice::load();
    // Shows that the line was accepted. Without this the "1" row would pass on an ignored file
    // too, as default hinting is also the answer when nothing is kept.
    QCOMPARE(uiFont(11).family(), QStringLiteral("Nazli"));
    QCOMPARE(int(uiFont(11).hintingPreference()), expected);
    QCOMPARE(FontChoice::hintingFor(QStringLiteral("Arial")), QFont::PreferDefaultHinting);
}

// What the system's font configuration says of the kept font, asked of fontconfig's own tool.
void TestFontChoice::refreshKeepsTheSystemsHinting()
{
    const QString shown = shownFamily(uiFamily());
    if (!QFontDatabase::hasFamily(shown))
        QSKIP("no installed family stands for the windows' font here");
    QProcess fcMatch;
    fcMatch.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{hinting}"), shown});
    // waitForFinished() also returns false when the program could not be started, so a missing
    // tool skips the test instead of failing it.
    if (!fcMatch.waitForFinished() || fcMatch.exitCode() != 0)
        QSKIP("fontconfig's fc-match is not installed here");
    const QByteArray said = fcMatch.readAllStandardOutput().trimmed();
    QVERIFY2(said == "True" || said == "False", said.constData());
    FontChoice::refresh(uiFamily());
    FontChoice::load();
    QCOMPARE(FontChoice::familyFor(uiFamily()).toLower(), shown.toLower());
    // "False" has to come back as PreferNoHinting, "True" as the default preference.
    QCOMPARE(FontChoice::hintingFor(uiFamily()),
             said == "False" ? QFont::PreferNoHinting : QFont::PreferDefaultHinting);
}

void TestFontChoice::refreshReplacesAStaleChoice()
{
    const QString shown = shownFamily(uiFamily());
    if (!QFontDatabase::hasFamily(shown))
        QSKIP("no installed family stands for the windows' font here");
    // The line is well formed but names a font file that does not exist; refresh() must replace it
    // although a file is already there.
    writeCache("B Nazanin\tRemoved Font\t/nonexistent/removed.ttf\t1\n");
    FontChoice::refresh(uiFamily());
    FontChoice::load();
    QCOMPARE(FontChoice::familyFor(uiFamily()).toLower(), shown.toLower());
}

void TestFontChoice::unwritableFolderOnlyCostsTime()
{
    // A folder at this path cannot be opened for writing or read as a file, so refresh() keeps
    // nothing and load() falls back to the family asked for.
    QVERIFY(QDir().mkpath(FontChoice::cachePath())); // a folder where the file would go
    FontChoice::refresh(uiFamily());
    FontChoice::load();
    QCOMPARE(FontChoice::familyFor(uiFamily()), uiFamily());
}

// The worker made before the application object waits: let go unstarted it reads nothing (and
// does not hold up the end); started, it has kept the choice when its reading goes.
void TestFontChoice::preloadReadsOnlyOnceStarted()
{
    const QString shown = shownFamily(uiFamily());
    if (!QFontDatabase::hasFamily(shown))
        QSKIP("no installed family stands for the windows' font here");
    {
        // Destroyed at the end of this block without start(), which must neither hang nor write
        // the file.
        const FontPreload unstarted;
    }
    QVERIFY(!QFile::exists(FontChoice::cachePath()));
    {
        FontPreload preload;
        // The result needs a name: unnamed, it would be destroyed on this very line. Declared
        // after preload, it goes first at the end of the block, and the file is expected right
        // after that.
        const auto reading = preload.start();
    }
    QVERIFY(QFile::exists(FontChoice::cachePath()));
}

QTEST_MAIN(TestFontChoice)
#include "tst_fontchoice.moc"
