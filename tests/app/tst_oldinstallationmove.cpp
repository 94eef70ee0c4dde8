/*
 * Drives OldInstallationMove::offer() in a temporary application directory and judges it by the
 * files left on disk and by the log of dialogs. A test usually copies old databases into a
 * TestAppDir, queues the answers its dialogs will take, calls offer(), then compares listings and
 * bytes with those taken before. Dialogs is static state shared by the tests, so init() clears it
 * ahead of each one. Databases opened in between are closed before offer() runs again, so that it
 * meets the directory as a new start would.
 */
#include "AppFixture.h"
#include "ModalWidgetTimer.h"
#include "TestAppDir.h"
#include "core/Database.h"
#include "core/FileKind.h"
#include "core/OldInstallation.h"
#include "kit/Dialogs.h"
#include "main/OldInstallationMove.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace quorvia;
using namespace quorvia::test;

namespace {

const QString Old = QStringLiteral(QUORVIA_SOURCE_DIR "/tests/fixtures/jet/old/");

// A file that cannot be opened gives an empty array, just as an empty file does, so a lost file
// shows as a mismatch only against content that is not empty.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden entries count too, so a stray dot file is seen as a change. QDir sorts by name by
// default, which lets two listings be compared directly.
QStringList entries(const TestAppDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class TestOldInstallationMove : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        AppFixture::installFonts();
        QApplication::setLayoutDirection(Qt::RightToLeft);
    }
    void init() { Dialogs::reset(); }
    void nothingOldAsksNothing();
    void declinedTouchesNothing();
    void acceptedMovesAndShowsSummary();
    void failedMoveIsReportedAndTouchesNothing();
    void leftoversRemovedAtStart_data();
    void leftoversRemovedAtStart();
};

// True from offer() means the start may go on. It must come without a dialog both for an empty
// directory and for one that already holds the program's own databases.
void TestOldInstallationMove::nothingOldAsksNothing()
{
    TestAppDir dir;
    QVERIFY(OldInstallationMove::offer());
    QVERIFY(AppFixture::openDatabases());
    Database::closeAll();
    QVERIFY(OldInstallationMove::offer());
    QVERIFY(Dialogs::log().isEmpty());
}

void TestOldInstallationMove::declinedTouchesNothing()
{
    TestAppDir dir;
    QVERIFY(QFile::copy(Old + QStringLiteral("quorvia.adz"), dir.file(QStringLiteral("quorvia.adz"))));
    QVERIFY(QFile::copy(Old + QStringLiteral("quorvia2.adz"), dir.file(QStringLiteral("quorvia2.adz"))));
    const QStringList before = entries(dir);
    // Answers are queued before the call, because offer() does not return until its dialogs have
    // been answered.
    Dialogs::setNextAnswer(QMessageBox::No);
    QVERIFY(!OldInstallationMove::offer());
    QCOMPARE(Dialogs::log().size(), 1);
    QCOMPARE(Dialogs::log().first().icon, QMessageBox::Question);
    QCOMPARE(entries(dir), before);
    // The listing compares names only; the bytes show that the main file was not rewritten under
    // its own name.
    QCOMPARE(bytesOf(dir.file(QStringLiteral("quorvia.adz"))), bytesOf(Old + QStringLiteral("quorvia.adz")));
}

void TestOldInstallationMove::acceptedMovesAndShowsSummary()
{
    TestAppDir dir;
    QVERIFY(QFile::copy(Old + QStringLiteral("quorvia.adz"), dir.file(QStringLiteral("quorvia.adz"))));
    QVERIFY(QFile::copy(Old + QStringLiteral("quorvia2.adz"), dir.file(QStringLiteral("quorvia2.adz"))));
    Dialogs::setNextAnswer(QMessageBox::Yes);
    // With QUORVIA_SCREENSHOTS set, the summary is a real box that the timer grabs and dismisses
    // with Return. Otherwise it takes a queued Ok, so the second answer is queued only in that
    // case.
    const QString shots = qEnvironmentVariable("QUORVIA_SCREENSHOTS");
    ModalWidgetTimer summary([&](QWidget* box) {
        box->grab().save(QDir(shots).filePath(QStringLiteral("old-installation-summary.png")));
        QTest::keyClick(box, Qt::Key_Return);
    });
    if (shots.isEmpty())
        Dialogs::setNextAnswer(QMessageBox::Ok);
    else
        summary.start();
    QVERIFY(OldInstallationMove::offer());

    // The new databases take over the old names, while the originals live on, byte for byte, under
    // names ending in "-old".
    QCOMPARE(fileKindOf(dir.file(QStringLiteral("quorvia.adz"))), FileKind::SQLite);
    QCOMPARE(fileKindOf(dir.file(QStringLiteral("quorvia2.adz"))), FileKind::SQLite);
    QCOMPARE(bytesOf(dir.file(QStringLiteral("quorvia-old.adz"))),
             bytesOf(Old + QStringLiteral("quorvia.adz")));
    QCOMPARE(bytesOf(dir.file(QStringLiteral("quorvia2-old.adz"))),
             bytesOf(Old + QStringLiteral("quorvia2.adz")));
    QVERIFY(AppFixture::openDatabases());
    const QString text = shots.isEmpty() ? Dialogs::log().last().text : summary.seenText();
    QVERIFY2(text.contains(QStringLiteral("آزمودني ها: 298")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("رديف هاي پاسخ: 296")));
    QVERIFY(text.contains(QStringLiteral("متن سؤال ها: 75")));
    QVERIFY(text.contains(QStringLiteral("quorvia-old.adz")));
    QVERIFY(text.contains(QStringLiteral("کد «17»")));
    // Started again: nothing old is left to ask about.
    Database::closeAll();
    // The log still holds the dialogs of the move; cleared, it speaks for the second offer()
    // alone.
    Dialogs::reset();
    QVERIFY(OldInstallationMove::offer());
    QVERIFY(Dialogs::log().isEmpty());
}

void TestOldInstallationMove::failedMoveIsReportedAndTouchesNothing()
{
    TestAppDir dir;
    QFile old(Old + QStringLiteral("quorvia.adz"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QFile cut(dir.file(QStringLiteral("quorvia.adz")));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // The first 24576 bytes are enough for the file to be recognised as old, so the question is
    // still asked, but too few for the move to succeed.
    cut.write(old.read(6 * 4096)); // an old database cut short
    cut.close();
    const QStringList before = entries(dir);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    QVERIFY(!OldInstallationMove::offer());
    // The question takes the Yes and the error box takes the Ok, in the order they were queued.
    QCOMPARE(Dialogs::log().size(), 2);
    QCOMPARE(Dialogs::log().last().icon, QMessageBox::Critical);
    QVERIFY(Dialogs::log().last().text.contains(QStringLiteral("دست زده نشد")));
    QCOMPARE(entries(dir), before);
    // The old installation is still found, so a later start can offer the move again.
    QVERIFY(OldInstallation::present());
}

// A move killed part-way leaves its new databases half built (with their journals) and perhaps a
// half-made copy of an old file; the next start removes them, whatever the user answers, and the
// old files stay as they were.
void TestOldInstallationMove::leftoversRemovedAtStart_data()
{
    QTest::addColumn<bool>("old"); // the old installation's files are still in place
    // Carried as an int and cast back when queued. NoButton marks the row in which no question is
    // expected.
    QTest::addColumn<int>("answer");
    QTest::newRow("old files, move declined") << true << int(QMessageBox::No);
    QTest::newRow("old files, moved") << true << int(QMessageBox::Yes);
    QTest::newRow("nothing old any more") << false << int(QMessageBox::NoButton);
}

void TestOldInstallationMove::leftoversRemovedAtStart()
{
    QFETCH(bool, old);
    QFETCH(int, answer);
    TestAppDir dir;
    if (old) {
        QVERIFY(QFile::copy(Old + QStringLiteral("quorvia.adz"), dir.file(QStringLiteral("quorvia.adz"))));
        QVERIFY(QFile::copy(Old + QStringLiteral("quorvia2.adz"), dir.file(QStringLiteral("quorvia2.adz"))));
    } else {
        QVERIFY(AppFixture::openDatabases());
        Database::closeAll();
    }
    const QByteArray main = bytesOf(dir.file(QStringLiteral("quorvia.adz")));
    const QByteArray settings = bytesOf(dir.file(QStringLiteral("quorvia2.adz")));
    // Listed before the leftovers are written, so the final comparison demands that they are gone
    // and nothing else has changed.
    const QStringList before = entries(dir);
    const QStringList leftovers{
        QStringLiteral("quorvia.adz.moving"),  QStringLiteral("quorvia.adz.moving-journal"),
        QStringLiteral("quorvia2.adz.moving"), QStringLiteral("quorvia2.adz.moving-journal"),
        QStringLiteral("quorvia.adz.keeping"), QStringLiteral("quorvia2.adz.keeping")};
    for (const QString& name : leftovers) {
        QFile f(dir.file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // What a killed move leaves: the start of a database, of a journal, of a copy.
        f.write(name.endsWith(u"keeping") ? main.left(8192)
                                          : QByteArray("SQLite format 3\0").append(5000, 'x'));
    }

    // Only answers that will be used are queued: none when nothing is old, one for No, two for
    // Yes.
    if (answer != QMessageBox::NoButton)
        Dialogs::setNextAnswer(QMessageBox::StandardButton(answer));
    if (answer == QMessageBox::Yes)
        Dialogs::setNextAnswer(QMessageBox::Ok); // the summary
    QCOMPARE(OldInstallationMove::offer(), answer != QMessageBox::No);

    QStringList left = entries(dir);
    for (const QString& name : leftovers)
        QVERIFY2(!left.contains(name), qPrintable(name + QStringLiteral(" is still there")));
    if (answer == QMessageBox::Yes) {
        QCOMPARE(bytesOf(dir.file(QStringLiteral("quorvia-old.adz"))), main);
        QCOMPARE(bytesOf(dir.file(QStringLiteral("quorvia2-old.adz"))), settings);
        QVERIFY(AppFixture::openDatabases());
        Database::closeAll();
        // A move adds exactly these two names. With them taken out, the list must equal the one
        // from before, since quorvia.adz and quorvia2.adz exist on both sides. The list was read
        // before the databases were opened again, so files made by opening them play no part.
        left.removeAll(QStringLiteral("quorvia-old.adz"));
        left.removeAll(QStringLiteral("quorvia2-old.adz"));
    } else {
        QCOMPARE(bytesOf(dir.file(QStringLiteral("quorvia.adz"))), main);
        QCOMPARE(bytesOf(dir.file(QStringLiteral("quorvia2.adz"))), settings);
    }
    QCOMPARE(left, before);
}

QTEST_MAIN(TestOldInstallationMove)
#include "tst_oldinstallationmove.moc"
