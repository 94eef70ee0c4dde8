/*
 * Drives the backup and restore window over real database files in a fresh application directory,
 * with message boxes answered from a queue and recorded in a log. A typical test fills a path box,
 * queues its answers in the order the questions will come, clicks, and then compares file bytes,
 * logged texts and the number of requests to end the program. A finished backup or restore asks
 * for that end once; a refused, declined or failed one does not, and leaves the live database as
 * it was. The last tests call the copy routine directly, without the window.
 */
#include "AppFixture.h"
#include "ModalWidgetTimer.h"
#include "SmallFileSystem.h"
#include "SubjectBuilder.h"
#include "WidgetAccess.h"
#include "backup/BackupCopy.h"
#include "backup/Frmbackup.h"
#include "core/AppDir.h"
#include "core/AuditTrailQuery.h"
#include "core/Database.h"
#include "core/FileKind.h"
#include "core/PersianCalendar.h"
#include "core/RecordView.h"
#include "kit/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace quorvia;
using namespace Qt::StringLiterals;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::ModalWidgetTimer;
using quorvia::test::SmallFileSystem;
using quorvia::test::SubjectBuilder;

namespace {

// The texts of the window, as the clinic reads them.
const QString backupDone = QStringLiteral("نسخه پشتيبان تهيه گرديد");
const QString restoreDone = QStringLiteral("بازيابي اطلاعات انجام شد");
const QString backupPathMissing = QStringLiteral("لطفا مسير تهيه نسخه پشتيبان را وارد کنيد");
const QString restorePathMissing = QStringLiteral("لطفا مسير فايل مربوطه را وارد کنيد");
const QString errorTitle = QStringLiteral("خطا");
const QString replaceQuestion =
    QStringLiteral("فايل پشتيباني با اين نام قبلا ايجاد شده آيا ميخواهيد اين فايل را جايگزين کنيد؟");
const QString backupNotMade = QStringLiteral("عدم موفقيت در تهيه نسخه پشتيبان");
// The question, and under it what a restore does to today's records.
const QString restoreQuestion =
    QStringLiteral("آيا ميخواهيد اطلاعات را بازيابي کنيد؟\n"
                   "همه اطلاعات کنوني برنامه با اطلاعات اين نسخه پشتيبان جايگزين مي شود.");
// The space at the end belongs to the text, since declinedRestoreChangesNothing compares the whole
// string.
const QString restoreNotMade = QStringLiteral("عدم موفقيت در بازيابي اطلاعات ");
// This is only the first line of the failure message. A line break and the reason follow it, so
// the tests match it as a beginning.
const QString copyFailed = QStringLiteral("اشکال در ايجاد نسخه پشتيباني");

// The education text doubles as filler: tests that need a large database pass a long string here.
void storeSubject(const QString& code, const QString& education = QStringLiteral("ليسانس"))
{
    SubjectBuilder(code)
        .identity(&SubjectRecord::fName, QStringLiteral("مريم"))
        .identity(&SubjectRecord::tahsil, education)
        .store();
}

// The lookup goes through the program's own connection. After a restore or a failure, true
// therefore means both that the record is there and that the program can still read its live
// database.
bool hasSubject(const QString& code)
{
    RecordView ide(DatabaseKind::Main, "IDE");
    return ide.selectBy("Code", code);
}

// A file that cannot be opened gives a marker instead of an empty array, so a missing file and an
// empty one compare as different.
QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(content), content.size());
}

// Bytes 4048 apart differ by 49 modulo 256: 4048 * 31 leaves 48, and i / 4048 adds one. With seed
// 'a' (97), byte 0 is 97 and byte 4048 is 146. Stretches of 4048 bytes thus repeat only after 256
// of them, so a lost, doubled or swapped block shows in the comparison.
QByteArray pattern(qint64 size, char seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        b[i] = static_cast<char>(seed + i * 31 + i / 4048);
    return b;
}

// A database file that SQLite opens but that is not a main database of the program.
void writeForeignDatabase(const QString& path)
{
    {
        // The connection has a name of its own, which keeps it apart from the program's
        // connections. The inner braces end the life of the database and query objects before
        // removeDatabase, which Qt requires for a connection to be dropped cleanly.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE Patients (Code TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("foreign");
}

// A copy of a main database whose tables are views over tables of other names: every column
// can be read, but the file does not hold the tables themselves.
void writeViewDatabase(const QString& from, const QString& path)
{
    QVERIFY(QFile::copy(from, path));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "views");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const char* table : {"IDE", "Answer", "QUS"}) {
            // The rename has to come first, because SQLite does not let a table and a view share a
            // name. IDE becomes IDE_rows, and the name IDE is then free for the view.
            QVERIFY(q.exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1_rows\"").arg(table)));
            QVERIFY(q.exec(QStringLiteral("CREATE VIEW \"%1\" AS SELECT * FROM \"%1_rows\"").arg(table)));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("views");
}

// A copy of the main database with the second half of one of the IDE table's pages overwritten:
// header, page size and page count as they were, so that only a look inside the pages finds it.
QByteArray withDamagedTablePage(const QString& path)
{
    QByteArray copy = bytes(path);
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    if (!q.exec("SELECT rootpage FROM sqlite_master WHERE name = 'IDE'") || !q.next())
        return {};
    // SQLite numbers pages from 1, so page p fills the bytes from (p - 1) * pageSize up to, but
    // not including, p * pageSize.
    const qint64 page = q.value(0).toLongLong();
    const auto* header = reinterpret_cast<const uchar*>(copy.constData());
    // The page size is a big-endian pair of bytes at offset 16 of the file: 0x10 and 0x00 give
    // 4096. Reading through uchar keeps bytes above 127 from turning negative in the sum.
    const qint64 pageSize = (header[16] << 8) | header[17];
    // Page 1 begins with the file header, which must stay whole. The empty result given here fails
    // the size check in the calling test instead of passing for a damaged copy.
    if (page < 2 || page * pageSize > copy.size())
        return {};
    // For page 5 of 4096 bytes this overwrites bytes 18432 to 20479. The start of the page is left
    // alone, and the length of the file does not change.
    for (qint64 i = (page - 1) * pageSize + pageSize / 2; i < page * pageSize; ++i)
        copy[i] = static_cast<char>(0xA5 ^ i);
    return copy;
}

// True when the text holds a Latin letter: the system's own English messages must not reach
// the clinic.
bool hasLatinLetters(const QString& text)
{
    // Just the ASCII letters count, so digits and punctuation pass. A message that quoted a path
    // such as NoSuchFolder would fail too.
    for (const QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return true;
    return false;
}

} // namespace

class TestFrmbackup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithDateClockAndHiddenHelp();
    void defaultBackupName_data();
    void defaultBackupName();
    void backupThroughSaveDialogUnderDefaultName();
    void existingDestination_data();
    void existingDestination();
    void emptyPathWarns_data();
    void emptyPathWarns();
    void cancelledDialogsChangeNothing();
    void restoreReplacesDatabase();
    void restoreBringsOverAnOldBackup();
    void damagedOldBackupChangesNothing();
    void restoreRefusesWhatIsNotAMainDatabase_data();
    void restoreRefusesWhatIsNotAMainDatabase();
    void declinedRestoreChangesNothing();
    void failedCopyKeepsWindowAndDestination_data();
    void failedCopyKeepsWindowAndDestination();
    void closingDuringCopyStopsItAndEnds();
    void backupNeverReplacesProgramFiles_data();
    void backupNeverReplacesProgramFiles();
    void failedRestoreSaysRestore();
    void closingEndsTheProgram_data();
    void closingEndsTheProgram();
    void helpPanel();
    void copyRoutineCopiesExactly_data();
    void copyRoutineCopiesExactly();
    void copyStoppedPartWayKeepsDestination_data();
    void copyStoppedPartWayKeepsDestination();

private:
    void click(const QString& name) { QTest::mouseClick(find<QPushButton>(m_window, name), Qt::LeftButton); }
    QLineEdit* box(const QString& name) { return find<QLineEdit>(m_window, name); }
    QString mainPath() const { return Database::path(DatabaseKind::Main); }
    QString backDir() const { return m_app.file("Back"); }

    AppFixture m_app;
    // Owned here and deleted in cleanup. failedRestoreSaysRestore swaps it for a second window in
    // the middle of the test, so the helpers above look it up afresh on each call.
    Frmbackup* m_window = nullptr;
    // Counts the window's requests to end the program. It is bound to one window, so it is made
    // anew whenever the window is.
    std::unique_ptr<QSignalSpy> m_ended;
};

void TestFrmbackup::initTestCase()
{
    AppFixture::installFonts();
}

void TestFrmbackup::init()
{
    QVERIFY(m_app.start(AppFixture::Databases::Open, AppFixture::AutoConfirm::AsShipped));
    QVERIFY(QDir().mkpath(backDir()));
    // Subject 1 is in the live database before each test, and many tests look it up at the end as
    // the sign that the records survived.
    storeSubject("1");
    m_window = new Frmbackup;
    m_ended = std::make_unique<QSignalSpy>(m_window, &Frmbackup::programEndRequested);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestFrmbackup::cleanup()
{
    // Taken down in the reverse order of init: the spy, the window it watches, and then the
    // fixture with the databases the window works on.
    m_ended.reset();
    delete m_window;
    m_window = nullptr;
    m_app.stop();
}

void TestFrmbackup::opensWithDateClockAndHiddenHelp()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Back up ...  Reastor"));
    const QString today = FormatPersianDate(QDate::currentDate(), 4);
    QCOMPARE(find<QLabel>(m_window, "Label1")->text(), today);
    QCOMPARE(find<QLabel>(m_window, "Label3")->text(), today);
    // The hour has no leading zero and the minute always has two digits: "9.05" and "0.00" match,
    // while "09.05" and "24.00" do not.
    QVERIFY(QRegularExpression("^([1-9]|1[0-9]|2[0-3]|0)\\.[0-5][0-9]$")
                .match(find<QLabel>(m_window, "Label2")->text())
                .hasMatch());
    auto* timer = find<QTimer>(m_window, "Timer1");
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(!find<QFrame>(m_window, "Frame1")->isVisible());
    QCOMPARE(find<QPushButton>(m_window, "VisualButtonEx2")->text(), QStringLiteral("BACKUP"));
    QCOMPARE(find<QPushButton>(m_window, "VisualButtonEx3")->text(), QStringLiteral("REASTOR"));
    QCOMPARE(find<QPushButton>(m_window, "b1")->text(), QStringLiteral("---"));
    QCOMPARE(find<QPushButton>(m_window, "b2")->text(), QStringLiteral("---"));
    QCOMPARE(find<QPushButton>(m_window, "Command3")->text(), QStringLiteral("راهنما"));
    QCOMPARE(find<QPushButton>(m_window, "Command1")->text(), QStringLiteral("خروج"));
}

void TestFrmbackup::defaultBackupName_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("clock");
    QTest::newRow("morning") << QTime(9, 5) << "9.05";
    QTest::newRow("afternoon") << QTime(14, 30) << "14.30";
    // Seconds are dropped, not rounded: 59 seconds past midnight is still "0.00".
    QTest::newRow("midnight") << QTime(0, 0, 59) << "0.00";
}

void TestFrmbackup::defaultBackupName()
{
    QFETCH(QTime, time);
    QFETCH(QString, clock);
    QCOMPARE(Frmbackup::clockText(time), clock);
    // The character ")" stands both before and after the clock, and the name is compared in
    // exactly this order of characters.
    QCOMPARE(Frmbackup::defaultBackupName("1405.1.5", Frmbackup::clockText(time)),
             QStringLiteral("Quorvia") + QStringLiteral("در تاريخ") + "1405.1.5" + QStringLiteral(" ساعت)") +
                 clock + ")" + ".mdbB");
}

void TestFrmbackup::backupThroughSaveDialogUnderDefaultName()
{
    // The name the window proposes: the product, the date and the clock shown, written out here.
    const QString expected = QDir(backDir()).filePath(
        QStringLiteral("Quorvia") + QStringLiteral("در تاريخ") + find<QLabel>(m_window, "Label3")->text() +
        QStringLiteral(" ساعت)") + find<QLabel>(m_window, "Label2")->text() + ")" + ".mdbB");
    // The real save dialog, accepted with the name it proposes.
    ModalWidgetTimer accept([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->nameFilters(), QStringList{"Database Backup (*.mdbB)"});
        // accept() is protected in QFileDialog but public in QDialog. The call through the base
        // class compiles and, being virtual, still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept(); // the dialog's own Save, with the proposed name
    });
    // Started before the click, because the click stays inside the modal dialog until the callback
    // accepts it.
    accept.start();
    click("b1");
    QVERIFY(accept.fired());
    QCOMPARE(box("Text1")->text(), expected);

    // One answer is enough: no file has the proposed name yet, so no question about replacing
    // comes before the closing message.
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("VisualButtonEx2");
    QCOMPARE(bytes(expected), bytes(mainPath()));
    QCOMPARE(Dialogs::log().last().text, backupDone);
    QCOMPARE(Dialogs::log().last().title, QStringLiteral("Quorvia"));
    QCOMPARE(m_ended->count(), 1);
    QVERIFY(!m_window->isVisible());
    // The program's own connection works again afterwards.
    QVERIFY(hasSubject("1"));
}

void TestFrmbackup::existingDestination_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("replace") << QMessageBox::Yes;
    QTest::newRow("keep") << QMessageBox::No;
}

void TestFrmbackup::existingDestination()
{
    QFETCH(QMessageBox::StandardButton, answer);
    // Typed by hand, and longer than the database.
    const QString destination = QDir(backDir()).filePath("old.mdbB");
    // The old file is three times the size of the database and five bytes more. A backup that
    // wrote over it without shortening it would leave a tail, and the byte comparison would fail.
    const QByteArray old = pattern(QFileInfo(mainPath()).size() * 3 + 5, 'x');
    write(destination, old);
    box("Text1")->setText(destination);

    Dialogs::setNextAnswer(answer);
    // The second answer closes the message that follows either choice: success after Yes, "not
    // made" after No.
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("VisualButtonEx2");

    QCOMPARE(Dialogs::log().first().text, replaceQuestion);
    QCOMPARE(Dialogs::log().first().icon, QMessageBox::NoIcon);
    if (answer == QMessageBox::Yes) {
        QCOMPARE(bytes(destination), bytes(mainPath()));
        QCOMPARE(Dialogs::log().last().text, backupDone);
        QCOMPARE(m_ended->count(), 1);
    } else {
        QCOMPARE(bytes(destination), old);
        QCOMPARE(Dialogs::log().last().text, backupNotMade);
        QCOMPARE(Dialogs::log().last().icon, QMessageBox::Information);
        QCOMPARE(m_ended->count(), 0);
        QVERIFY(m_window->isVisible());
    }
}

void TestFrmbackup::emptyPathWarns_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("backup") << "VisualButtonEx2" << backupPathMissing;
    QTest::newRow("restore") << "VisualButtonEx3" << restorePathMissing;
}

void TestFrmbackup::emptyPathWarns()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    const QByteArray before = bytes(mainPath());
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click(button);
    // A single entry means the empty path is caught before any question is asked.
    QCOMPARE(Dialogs::log().size(), 1);
    QCOMPARE(Dialogs::log().first().text, text);
    QCOMPARE(Dialogs::log().first().title, errorTitle);
    QCOMPARE(Dialogs::log().first().icon, QMessageBox::Warning);
    QCOMPARE(bytes(mainPath()), before);
    QCOMPARE(m_ended->count(), 0);
}

void TestFrmbackup::cancelledDialogsChangeNothing()
{
    box("Text1")->setText("typed1");
    box("Text2")->setText("typed2");
    // A null name stands for a cancelled file dialog. Two are queued, one for each button, and the
    // typed paths must outlast both.
    Dialogs::setNextFileName(QString());
    Dialogs::setNextFileName(QString());
    click("b1");
    click("b2");
    QCOMPARE(box("Text1")->text(), QStringLiteral("typed1"));
    QCOMPARE(box("Text2")->text(), QStringLiteral("typed2"));
    // Both dialogs started in the backup folder.
    QCOMPARE(Dialogs::log().size(), 2);
    // The save dialog is given a proposed file name inside the folder, hence the slash and the
    // match on the beginning. The open dialog is given the folder alone.
    QVERIFY(Dialogs::log().at(0).text.startsWith(backDir() + "/"));
    QCOMPARE(Dialogs::log().at(1).text, backDir());
}

// Every row of a table of a database file, column by column, in stored order.
QStringList rowsOf(const QString& file, const QString& table)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"rows"_s);
        db.setDatabaseName(file);
        // Opened read-only, so that reading for a comparison can neither change a file nor create
        // a missing one.
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (!db.open())
            return {u"not opened"_s};
        QSqlQuery q(db);
        if (!q.exec(u"SELECT * FROM \"%1\" ORDER BY rowid"_s.arg(table)))
            return {q.lastError().text()};
        while (q.next()) {
            QStringList cells;
            // NULL gets a text of its own, which keeps it apart from an empty string: the values
            // 7, NULL and '' become "7|<null>|".
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? u"<null>"_s : q.value(i).toString());
            rows << cells.join(u'|');
        }
    }
    QSqlDatabase::removeDatabase(u"rows"_s);
    return rows;
}

void TestFrmbackup::restoreReplacesDatabase()
{
    const QString backup = QDir(backDir()).filePath("saved.mdbB");
    // The connection is closed so that the file is not in use while it is copied. storeSubject
    // works through the program's connection again right after.
    Database::close(DatabaseKind::Main);
    QVERIFY(QFile::copy(mainPath(), backup));
    storeSubject("2"); // made after the backup: gone once it is restored

    Dialogs::setNextFileName(backup);
    click("b2");
    QCOMPARE(box("Text2")->text(), backup);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("VisualButtonEx3");

    // The first log entry is the open dialog of the "b2" button, so the messages of the restore
    // start at index 1.
    QCOMPARE(Dialogs::loggedTexts().mid(1), (QStringList{restoreQuestion, restoreDone}));
    // The records are the backup's, and the trail says what replaced them.
    for (const QString& table : {u"IDE"_s, u"Answer"_s, u"QUS"_s, u"Theme"_s})
        QCOMPARE(rowsOf(mainPath(), table), rowsOf(backup, table));
    // The restore adds its own entry to the trail, so the restored file is not byte for byte the
    // backup. That is why the tables above are compared by their rows.
    const StoreResult<QList<AuditEntry>> trail = AuditTrailQuery::read({});
    QVERIFY(trail.ok());
    QCOMPARE(trail->size(), 1);
    QCOMPARE(trail->first().action, AuditAction::Restore);
    // value(0) and value_or turn a missing change or value into a failed comparison instead of an
    // invalid access.
    QCOMPARE(trail->first().changes.value(0).after.value_or(QString()), backup);
    QVERIFY(hasSubject("1"));
    QVERIFY(!hasSubject("2"));
    QCOMPARE(m_ended->count(), 1);
}

// A backup made by the old installation is a Jet main database: its records replace the current
// ones, as in any restore, and the message says what was copied.
void TestFrmbackup::restoreBringsOverAnOldBackup()
{
    // Subject 9999 is stored only in the live database. Its absence afterwards, with a count of
    // exactly 298, shows that the records were replaced and not merged.
    storeSubject("9999");
    const QString backup = QDir(backDir()).filePath("old.mdbB");
    QVERIFY(QFile::copy(QStringLiteral(QUORVIA_SOURCE_DIR "/tests/fixtures/jet/old/quorvia.adz"), backup));
    const QByteArray backupBytes = bytes(backup);
    box("Text2")->setText(backup);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("VisualButtonEx3");

    const QStringList texts = Dialogs::loggedTexts();
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts[0], restoreQuestion);
    QCOMPARE(Dialogs::log()[0].defaultButton, QMessageBox::No); // Enter never replaces the records
    QVERIFY2(texts[1].startsWith(restoreDone), qPrintable(texts[1]));
    QVERIFY(texts[1].contains(QStringLiteral("آزمودني ها: 298")));
    QVERIFY(texts[1].contains(QStringLiteral("کد «150»")));
    // The backup is a Jet file, yet the live database must be SQLite afterwards, so its records
    // have to be converted; copying the file into place would not do.
    QCOMPARE(fileKindOf(mainPath()), FileKind::SQLite);
    QVERIFY(!hasSubject("9999"));
    RecordView ide(DatabaseKind::Main, QStringLiteral("IDE"));
    QCOMPARE(ide.count(), 298);
    QVERIFY(ide.selectBy(QStringLiteral("Code"), QStringLiteral("5")));
    // The name holds a tab, which has to come through the conversion as it was.
    QCOMPARE(ide.text(QStringLiteral("FName")), QStringLiteral("نام\tبا جدول"));
    QCOMPARE(bytes(backup), backupBytes);
    // No file named *.moving may be left beside the databases once the restore is over.
    QVERIFY(QDir(m_app.path()).entryList({QStringLiteral("*.moving")}).isEmpty());
    QCOMPARE(m_ended->count(), 1);
}

void TestFrmbackup::damagedOldBackupChangesNothing()
{
    // Only the first 20480 bytes of the old database are kept. The file still begins like a
    // genuine Jet database, so the damage comes to light further in, and by then nothing of the
    // live database may have changed.
    const QString backup = QDir(backDir()).filePath("old.mdbB");
    write(backup,
          bytes(QStringLiteral(QUORVIA_SOURCE_DIR "/tests/fixtures/jet/old/quorvia.adz")).left(5 * 4096));
    const QByteArray before = bytes(mainPath());
    box("Text2")->setText(backup);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("VisualButtonEx3");

    QCOMPARE(Dialogs::log().size(), 2);
    QVERIFY2(Dialogs::log().last().text.contains(QStringLiteral("بازيابي انجام نشد")),
             qPrintable(Dialogs::log().last().text));
    QCOMPARE(bytes(mainPath()), before);
    QVERIFY(hasSubject("1"));
    QVERIFY(QDir(m_app.path()).entryList({QStringLiteral("*.moving")}).isEmpty());
    QCOMPARE(m_ended->count(), 0);
}

void TestFrmbackup::restoreRefusesWhatIsNotAMainDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text file") << "text";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("database without the tables") << "foreign";
    QTest::newRow("settings database") << "settings";
    QTest::newRow("truncated main database") << "truncated";
    // These three rows have a sound beginning and a wrong length. One byte too few or too many is
    // already enough for a refusal.
    QTest::newRow("main database short of one byte") << "short1";
    QTest::newRow("main database short of 99 bytes") << "short99";
    QTest::newRow("main database with a byte more") << "long1";
    QTest::newRow("tables that are views") << "views";
    QTest::newRow("table page overwritten") << "damaged page";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("folder") << "folder";
}

void TestFrmbackup::restoreRefusesWhatIsNotAMainDatabase()
{
    QFETCH(QString, kind);
    // Codes 100 to 139 each carry 200 letters of two bytes in UTF-8, about 16,000 bytes in all, so
    // the table does not fit in a page or two.
    for (int i = 0; i < 40; ++i)
        storeSubject(QString::number(100 + i), QString(200, QChar(u'ک'))); // a database of several pages
    const QString source = QDir(backDir()).filePath("chosen.mdbB");
    // The kind "missing" has no branch in this chain, so the chosen path stays absent for that
    // row.
    if (kind == "text")
        write(source, "this is not a database at all\n");
    else if (kind == "empty")
        write(source, {});
    else if (kind == "foreign")
        writeForeignDatabase(source);
    else if (kind == "settings")
        QVERIFY(QFile::copy(Database::path(DatabaseKind::Settings), source));
    else if (kind == "truncated")
        write(source, bytes(mainPath()).left(QFileInfo(mainPath()).size() / 2));
    else if (kind == "short1")
        write(source, bytes(mainPath()).chopped(1));
    else if (kind == "short99")
        write(source, bytes(mainPath()).chopped(99));
    else if (kind == "long1")
        write(source, bytes(mainPath()) + '\0');
    else if (kind == "views")
        writeViewDatabase(mainPath(), source);
    else if (kind == "damaged page") {
        const QByteArray damaged = withDamagedTablePage(mainPath());
        // An empty result means no page could be damaged. Stopping here keeps this row from
        // turning into a second test of an empty file.
        QCOMPARE(damaged.size(), QFileInfo(mainPath()).size());
        write(source, damaged);
    } else if (kind == "folder")
        QVERIFY(QDir().mkpath(source));

    // Taken after the source is made, since several kinds are built from the live database and the
    // comparison must start from its final state.
    const QByteArray before = bytes(mainPath());
    box("Text2")->setText(source);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("VisualButtonEx3");

    QVERIFY2(bytes(mainPath()) == before, "the refused file was restored over the live database");
    // Two entries: the question about replacing the records, then the refusal. The user's Yes does
    // not get an unsuitable file past the check.
    QCOMPARE(Dialogs::log().size(), 2);
    QVERIFY2(Dialogs::log().last().text.contains(QStringLiteral("بازيابي انجام نشد")),
             qPrintable(Dialogs::log().last().text));
    QVERIFY(!Dialogs::loggedTexts().contains(restoreDone));
    QVERIFY(hasSubject("1"));
    QCOMPARE(m_ended->count(), 0);
    QVERIFY(m_window->isVisible());
}

void TestFrmbackup::declinedRestoreChangesNothing()
{
    const QString source = QDir(backDir()).filePath("chosen.mdbB");
    Database::close(DatabaseKind::Main);
    QVERIFY(QFile::copy(mainPath(), source));
    // Stored after the copy, so the live database and the chosen file differ and a restore carried
    // out in spite of No would be noticed.
    storeSubject("2");
    const QByteArray before = bytes(mainPath());

    box("Text2")->setText(source);
    Dialogs::setNextAnswer(QMessageBox::No);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("VisualButtonEx3");

    QCOMPARE(Dialogs::loggedTexts(), (QStringList{restoreQuestion, restoreNotMade}));
    QCOMPARE(Dialogs::log().last().title, QStringLiteral("Quorvia"));
    QCOMPARE(bytes(mainPath()), before);
    QVERIFY(hasSubject("2"));
    QCOMPARE(m_ended->count(), 0);
}

void TestFrmbackup::failedCopyKeepsWindowAndDestination_data()
{
    QTest::addColumn<QString>("destination"); // relative to the application directory
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing folder") << "NoSuchFolder/backup.mdbB" << false;
    QTest::newRow("destination is a folder") << "Back/folder.mdbB" << true;
}

void TestFrmbackup::failedCopyKeepsWindowAndDestination()
{
    QFETCH(QString, destination);
    QFETCH(bool, exists);
    const QString path = m_app.file(destination);
    if (exists)
        QVERIFY(QDir().mkpath(path));
    box("Text1")->setText(path);
    // A folder at the destination counts as an existing backup, so the question about replacing
    // comes first. With a missing folder nothing exists and only the failure is shown.
    if (exists)
        Dialogs::setNextAnswer(QMessageBox::Yes);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("VisualButtonEx2");

    const Dialogs::Shown shown = Dialogs::log().last();
    QVERIFY2(shown.text.startsWith(copyFailed + "\r\n"), qPrintable(shown.text));
    // The 2 is the length of the line break after the first line, so the message must hold at
    // least one character of a reason.
    QVERIFY(shown.text.size() > copyFailed.size() + 2); // with the reason
    QVERIFY2(!hasLatinLetters(shown.text), qPrintable(shown.text));
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.title, QStringLiteral("Quorvia"));
    QVERIFY(!Dialogs::loggedTexts().contains(backupDone));
    QCOMPARE(QFileInfo(path).isDir(), exists);
    QVERIFY(!QFileInfo::exists(m_app.file("NoSuchFolder")));
    // Hidden files are listed too, so a temporary file with a leading dot would be found. The
    // destination folder itself is not a file and does not count.
    QVERIFY(QDir(backDir()).entryList(QDir::Files | QDir::Hidden).isEmpty()); // no half-written copy
    QCOMPARE(m_ended->count(), 0);
    QVERIFY(m_window->isVisible());
    // The button has to be usable again after a failure, so that the user can try another path.
    QVERIFY(find<QPushButton>(m_window, "VisualButtonEx2")->isEnabled());
    QVERIFY(hasSubject("1"));
}

void TestFrmbackup::closingDuringCopyStopsItAndEnds()
{
    // 300,000 letters of two bytes make about 600,000 bytes, enough for the copy to be still
    // running when the window is closed.
    storeSubject("big", QString(300'000, QChar(u'ي'))); // many blocks to copy
    const QString destination = QDir(backDir()).filePath("old.mdbB");
    write(destination, "earlier backup");
    box("Text1")->setText(destination);

    Dialogs::setNextAnswer(QMessageBox::Yes);
    bool busyWhenClosed = false;
    // The timer fires as soon as events are handled after the click. busyWhenClosed records that
    // the copy was really under way at that moment; without it, a close before or after the copy
    // would pass as well.
    QTimer::singleShot(0, m_window, [&] {
        busyWhenClosed = m_window->isCopying();
        m_window->close();
    });
    click("VisualButtonEx2");

    QVERIFY(busyWhenClosed);
    QCOMPARE(bytes(destination), QByteArray("earlier backup"));
    QCOMPARE(Dialogs::loggedTexts(), QStringList{replaceQuestion}); // neither success nor failure shown
    // Closing the window asks for the end of the program, and the stopped copy must not ask for it
    // a second time.
    QCOMPARE(m_ended->count(), 1);
    QVERIFY(!m_window->isVisible());
    QVERIFY(hasSubject("big"));
}

void TestFrmbackup::backupNeverReplacesProgramFiles_data()
{
    QTest::addColumn<QString>("destination"); // relative to the application directory
    QTest::addColumn<QString>("kind");        // how the destination is made, if at all
    QTest::newRow("main database") << "quorvia.adz"
                                   << "";
    QTest::newRow("settings database") << "quorvia2.adz"
                                       << "";
    QTest::newRow("clinic logo") << ".jpg"
                                 << "file";
    QTest::newRow("skin selection") << "skin/skin.txt"
                                    << "file";
    // No such file exists at first. Even a new name is refused when it lies directly in the
    // application directory.
    QTest::newRow("new file beside the program") << "notes.txt"
                                                 << "";
    QTest::newRow("link to the settings database") << "Back/link.mdbB"
                                                   << "symlink";
    // A hard link is an ordinary file in the backup folder, and its path does not reveal the
    // settings database. Only the identity of the file on disk shows that they are the same.
    QTest::newRow("second name of the settings database") << "Back/second.mdbB"
                                                          << "hardlink";
    QTest::newRow("pipe") << "Back/pipe.mdbB"
                          << "fifo";
}

void TestFrmbackup::backupNeverReplacesProgramFiles()
{
    QFETCH(QString, destination);
    QFETCH(QString, kind);
    const QString path = m_app.file(destination);
    const QString settings = Database::path(DatabaseKind::Settings);
    if (kind == "file") {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        write(path, "kept as it is");
    } else if (kind == "symlink") {
        QVERIFY(QFile::link(settings, path));
    } else if (kind == "hardlink") {
        QCOMPARE(::link(QFile::encodeName(settings).constData(), QFile::encodeName(path).constData()), 0);
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    // The pipe is not read, because opening one for reading waits for a writer and would hang the
    // test. For notes.txt this holds the marker for a missing file, so the comparison at the end
    // also shows that none was created.
    const QByteArray before = kind == "fifo" ? QByteArray() : bytes(path);
    const QByteArray settingsBefore = bytes(settings);
    box("Text1")->setText(path);
    // More answers than may be needed are queued, so the test does not depend on how many
    // questions come before the refusal.
    for (int i = 0; i < 3; ++i)
        Dialogs::setNextAnswer(QMessageBox::Yes); // whatever is asked, the user goes on
    click("VisualButtonEx2");

    QVERIFY(!Dialogs::loggedTexts().contains(backupDone));
    const Dialogs::Shown shown = Dialogs::log().last();
    QVERIFY2(shown.text.startsWith(copyFailed + "\r\n"), qPrintable(shown.text));
    QVERIFY2(!hasLatinLetters(shown.text), qPrintable(shown.text));
    QCOMPARE(bytes(settings), settingsBefore);
    if (kind == "fifo") {
        // lstat looks at the entry itself without opening it. It must still be a pipe, not a
        // regular file put in its place.
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    } else {
        QCOMPARE(bytes(path), before);
    }
    // A copy renamed over the link would leave an ordinary file here, even with the settings
    // database unharmed. Other kinds pass this line without a check.
    QVERIFY(QFileInfo(m_app.file("Back/link.mdbB")).isSymLink() || kind != "symlink");
    QVERIFY(hasSubject("1"));
    QCOMPARE(m_ended->count(), 0);
    QVERIFY(m_window->isVisible());
}

void TestFrmbackup::failedRestoreSaysRestore()
{
    // The live database on a disk too full for the restored copy.
    SmallFileSystem disk(2 * 1024 * 1024);
    // The test needs a small mounted file system and is skipped, with the reason, where none can
    // be made.
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNot()));
    const QString backup = QDir(backDir()).filePath("saved.mdbB");
    Database::close(DatabaseKind::Main);
    QVERIFY(QFile::copy(mainPath(), backup));
    // The window and the connections belong to the first directory, so they go before the
    // application directory moves to the small disk. The backup stays in the first one, where it
    // takes no space from that disk.
    delete m_window;
    m_ended.reset();
    Database::closeAll();
    setAppDir(disk.path());
    // Put back by a guard because a failed check returns at once. The guard is declared after the
    // disk and so runs before the disk is released, when the databases on it are already closed.
    auto restoreDir = qScopeGuard([this] {
        Database::closeAll();
        setAppDir(m_app.path());
    });
    QVERIFY(AppFixture::openDatabases());
    // Subject 7 is stored only in the database on the small disk, so finding it at the end shows
    // that this database was kept.
    storeSubject("7");
    m_window = new Frmbackup;
    m_ended = std::make_unique<QSignalSpy>(m_window, &Frmbackup::programEndRequested);
    m_window->show();
    // Filled only after the databases are open and the subject is stored, since both need room on
    // the disk.
    QVERIFY(disk.fill());
    Database::close(DatabaseKind::Main);
    const QByteArray before = bytes(mainPath());

    box("Text2")->setText(backup);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    click("VisualButtonEx3");

    const QString said = Dialogs::log().last().text;
    QVERIFY2(said.contains(QStringLiteral("بازيابي")), qPrintable(said));
    // A restore also copies a file, but its failure must speak of restoring and never use the text
    // for a failed backup.
    QVERIFY2(!said.contains(copyFailed), qPrintable(said));
    QVERIFY2(!hasLatinLetters(said), qPrintable(said));
    QVERIFY(!Dialogs::loggedTexts().contains(restoreDone));
    Database::close(DatabaseKind::Main);
    QCOMPARE(bytes(mainPath()), before);
    QVERIFY(hasSubject("7"));
    QCOMPARE(m_ended->count(), 0);
}

void TestFrmbackup::closingEndsTheProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("exit button") << "button";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "close";
}

void TestFrmbackup::closingEndsTheProgram()
{
    QFETCH(QString, how);
    if (how == "button")
        click("Command1");
    else if (how == "esc")
        QTest::keyClick(m_window, Qt::Key_Escape);
    else
        m_window->close();
    // Each way out has to ask for the end exactly once, including the exit button, and none of
    // them shows a message first.
    QCOMPARE(m_ended->count(), 1);
    QVERIFY(!m_window->isVisible());
    QVERIFY(Dialogs::log().isEmpty());
}

void TestFrmbackup::helpPanel()
{
    auto* panel = find<QFrame>(m_window, "Frame1");
    click("Command3");
    QVERIFY(panel->isVisible());
    // It covers the path boxes and buttons.
    QVERIFY(panel->geometry().contains(box("Text1")->geometry()));
    QVERIFY(panel->geometry().contains(find<QPushButton>(m_window, "VisualButtonEx3")->geometry()));
    const QString help = find<QTextEdit>(panel, "Text4")->toPlainText();
    // The help quotes the two success messages, so they have to match the texts that the window
    // really shows.
    for (const QString& piece : {backupDone, restoreDone, QStringLiteral("روش بازيابي کردن اطلاعات"),
                                 QStringLiteral("موفق و پيروز باشيد")})
        QVERIFY2(help.contains(piece), qPrintable(piece));
    // This button lies inside the panel and hides only the panel; the window stays open and does
    // not ask to end the program.
    QTest::mouseClick(find<QPushButton>(panel, "Command2"), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QCOMPARE(m_ended->count(), 0);
}

void TestFrmbackup::copyRoutineCopiesExactly_data()
{
    QTest::addColumn<qint64>("size");
    // A size of -1 means that no destination file exists, while 0 makes an empty one.
    QTest::addColumn<qint64>("oldSize");
    // Nothing is read from the source, yet the 100 old bytes must be gone.
    QTest::newRow("empty source over a file") << qint64(0) << qint64(100);
    QTest::newRow("one byte") << qint64(1) << qint64(0);
    // 4047, 4048 and 4049 bytes lie around one block: a short last block, an exact fit with
    // nothing left over, and a single byte in the second block.
    QTest::newRow("one block less one") << qint64(4047) << qint64(-1);
    QTest::newRow("one block") << qint64(4048) << qint64(-1);
    QTest::newRow("one block and one") << qint64(4049) << qint64(10000);
    // Ten blocks of 4048 bytes and 17 more, written over a file more than twice as long.
    QTest::newRow("many blocks over a longer file") << qint64(40480 + 17) << qint64(100000);
}

void TestFrmbackup::copyRoutineCopiesExactly()
{
    QFETCH(qint64, size);
    QFETCH(qint64, oldSize);
    const QString source = m_app.file("source.bin");
    const QString destination = m_app.file("destination.bin");
    write(source, pattern(size, 'a'));
    if (oldSize >= 0)
        write(destination, pattern(oldSize, 'z'));
    QString error;
    QVERIFY2(BackupCopy::copy(source, destination, &error), qPrintable(error));
    QCOMPARE(bytes(destination), pattern(size, 'a'));
}

void TestFrmbackup::copyStoppedPartWayKeepsDestination_data()
{
    QTest::addColumn<bool>("shrinkSource");
    QTest::newRow("source shrinks") << true;
    QTest::newRow("stopped") << false;
}

void TestFrmbackup::copyStoppedPartWayKeepsDestination()
{
    QFETCH(bool, shrinkSource);
    const QString source = m_app.file("source.bin");
    const QString destination = m_app.file("destination.bin");
    // Ten blocks, so that the third call of the callback comes well before the end of the copy.
    write(source, pattern(10 * BackupCopy::BlockSize, 'a'));
    write(destination, "the earlier copy");
    int blocks = 0;
    QString error;
    // The callback answers whether to go on. The first two calls return true; the third either
    // returns false, or cuts the source to 5000 bytes and returns true, so that the copy has to
    // notice the missing bytes by itself.
    const bool copied = BackupCopy::copy(source, destination, &error, [&] {
        if (++blocks < 3)
            return true;
        if (shrinkSource) {
            QFile::resize(source, 5000);
            return true;
        }
        return false;
    });
    QVERIFY(!copied);
    QVERIFY(!error.isEmpty());
    QCOMPARE(bytes(destination), QByteArray("the earlier copy"));
    // The pattern also takes in names that merely begin with destination.bin, hidden ones
    // included, so a partial copy left under such a name would show up.
    QCOMPARE(QDir(m_app.path()).entryList({"destination.bin*"}, QDir::Files | QDir::Hidden),
             QStringList{"destination.bin"});
}

QTEST_MAIN(TestFrmbackup)
#include "tst_frmbackup.moc"
