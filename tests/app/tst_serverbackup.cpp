/*
 * Operates the backup window while the program's records are on a PostgreSQL server. For each test
 * init() builds the server tables, points a temporary application directory at the server, opens
 * the databases and stores subjects 100 and 101. A test queues its answers in Dialogs before it
 * clicks, because the click runs the whole backup or restore. The outcome is read from the logged
 * messages, the subject codes left on the server, the files on disk and, in the unencrypted tests,
 * the count of programEndRequested signals.
 */
#include "ServerDatabase.h"
#include "TestAppDir.h"
#include "WidgetAccess.h"
#include "backup/EncryptionBox.h"
#include "backup/Frmbackup.h"
#include "backup/MainDatabaseFile.h"
#include "core/Database.h"
#include "core/EncryptedBackup.h"
#include "core/Schema.h"
#include "core/ServerSchema.h"
#include "kit/DatabaseProblemText.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace quorvia;
using quorvia::test::find;
using quorvia::test::ServerDatabase;
using quorvia::test::TestAppDir;

namespace {

const QString backupDone = QStringLiteral("نسخه پشتيبان تهيه گرديد");
const QString restoreDone = QStringLiteral("بازيابي اطلاعات انجام شد");
// The question, and under it what a restore does to today's records.
const QString restoreQuestion =
    QStringLiteral("آيا ميخواهيد اطلاعات را بازيابي کنيد؟\n"
                   "همه اطلاعات کنوني برنامه با اطلاعات اين نسخه پشتيبان جايگزين مي شود.");

// A workstation's main database file with these subjects, each with its answer row.
void writeWorkstationFile(const QString& path, const QStringList& codes)
{
    {
        // The inner block ends the life of the connection handle and the query before
        // removeDatabase(), which requires that nothing still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("workstation"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QString error;
        QVERIFY2(Schema::create(db, DatabaseKind::Main, &error), qPrintable(error));
        QSqlQuery q(db);
        for (const QString& code : codes) {
            // A code may occur twice in the list: these tables accept it, and
            // refusedRestoreChangesNothing() relies on that.
            q.prepare(QStringLiteral("INSERT INTO \"IDE\" (\"Code\", \"FName\") VALUES (?, 'نرگس')"));
            q.addBindValue(code);
            QVERIFY(q.exec());
            q.prepare(QStringLiteral("INSERT INTO \"Answer\" (\"Code\", \"1\") VALUES (?, '3')"));
            q.addBindValue(code);
            QVERIFY(q.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("workstation"));
}

// The codes of the subjects on the program's store, in stored order.
QStringList storedCodes()
{
    // Reads through the program's own connection, so it sees what the program would. A failed
    // query gives an empty list, which none of the tests expects.
    QSqlQuery q(Database::connection(DatabaseKind::Main));
    q.exec(QStringLiteral("SELECT \"Code\" FROM \"IDE\" ORDER BY \"ID\""));
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString();
    return codes;
}

// Looks for the letters a to z in either case only. Digits and punctuation pass, so a Persian
// message may end in ": 7", while database error text in English would be caught.
bool hasLatinLetters(const QString& text)
{
    for (const QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return true;
    return false;
}

} // namespace

// The backup window of a workstation whose records are on a server: the same backup file as on
// a single workstation, and a restore that replaces the server's rows all or nothing.
class TestServerBackup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }

    void init()
    {
        Dialogs::reset();
        m_server = std::make_unique<ServerDatabase>();
        QUORVIA_REQUIRE_SERVER(*m_server);
        {
            // The tables are made over a separate connection before the program opens the server.
            // The block closes that handle before the connection is removed.
            QSqlDatabase db = m_server->connect(QStringLiteral("setup"));
            QString error;
            QVERIFY2(ServerSchema::create(db, &error), qPrintable(error));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
        m_dir.emplace();
        // Has to come before openAll(), which finds its way to the server through this file.
        QVERIFY(m_server->writeStoreFile(m_dir->path()));
        const DatabaseStatus status = Database::openAll();
        QVERIFY2(status.ok, qPrintable(DatabaseProblemText::unusable(status)));
        // Guards the whole class: on a local SQLite file the tests would say nothing about the
        // server.
        QCOMPARE(Database::connection(DatabaseKind::Main).driverName(), QStringLiteral("QPSQL"));
        // What the clinic has on the server now.
        QSqlDatabase server = Database::connection(DatabaseKind::Main);
        QSqlQuery q(server);
        QVERIFY(q.exec(QStringLiteral("INSERT INTO \"IDE\" (\"Code\") VALUES ('100'), ('101')")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO \"Answer\" (\"Code\") VALUES ('100'), ('101')")));
        m_window = std::make_unique<Frmbackup>();
        // Attached before any click, so it counts each request to end the program that this window
        // makes.
        m_ended = std::make_unique<QSignalSpy>(m_window.get(), &Frmbackup::programEndRequested);
        m_window->show();
    }

    void cleanup()
    {
        // Takes things down in the reverse of the order in init(): the window goes before the
        // databases it works on, and the connections close before the server goes away. Resetting
        // an empty holder does nothing, so this also works when init() stopped early.
        m_ended.reset();
        m_window.reset();
        Database::closeAll();
        m_dir.reset();
        m_server.reset();
    }

    void backupIsAWorkstationFile()
    {
        const QString destination = m_files.filePath(QStringLiteral("saved.mdbB"));
        find<QLineEdit>(m_window.get(), "Text1")->setText(destination);
        // Answers the closing message; it must be queued before the click, which does not return
        // until the message is dealt with.
        Dialogs::setNextAnswer(QMessageBox::Ok);
        find<QPushButton>(m_window.get(), "VisualButtonEx2")->click();
        QCOMPARE(Dialogs::loggedTexts(), QStringList{backupDone});
        QString problem;
        // The same check that a restore applies to its file, so a backup taken from a server has
        // to pass it too.
        QVERIFY2(MainDatabaseFile::check(destination, &problem), qPrintable(problem));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("saved"));
        {
            // The query must be gone before the connection is removed, hence the block; the handle
            // itself lives outside it and is emptied just below.
            db.setDatabaseName(destination);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // Joins the codes into one text, so a single comparison shows that both subjects are
            // there and no others.
            QVERIFY(q.exec(QStringLiteral("SELECT group_concat(\"Code\") FROM \"IDE\"")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("100,101"));
            db.close();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("saved"));
        QCOMPARE(m_ended->count(), 1);
    }

    void restoreReplacesTheServersRows()
    {
        const QString backup = m_files.filePath(QStringLiteral("backup.mdbB"));
        writeWorkstationFile(backup, {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")});
        find<QLineEdit>(m_window.get(), "Text2")->setText(backup);
        // Used up in the order queued: Yes for the question whether to restore, Ok for the message
        // that it is done.
        Dialogs::setNextAnswer(QMessageBox::Yes);
        Dialogs::setNextAnswer(QMessageBox::Ok);
        find<QPushButton>(m_window.get(), "VisualButtonEx3")->click();
        QCOMPARE(Dialogs::loggedTexts(), (QStringList{restoreQuestion, restoreDone}));
        // Subjects 100 and 101 are gone: a restore replaces the rows and does not merge them.
        QCOMPARE(storedCodes(), (QStringList{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}));
        QCOMPARE(m_ended->count(), 1);
    }

    // A file the restore check accepts but the server cannot hold (a code twice) changes nothing
    // and is told in Persian.
    void refusedRestoreChangesNothing()
    {
        const QString backup = m_files.filePath(QStringLiteral("twice.mdbB"));
        writeWorkstationFile(backup, {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("7")});
        QString problem;
        // Shows that the file itself is acceptable, so the refusal that follows comes from writing
        // to the server.
        QVERIFY2(MainDatabaseFile::check(backup, &problem), qPrintable(problem));
        find<QLineEdit>(m_window.get(), "Text2")->setText(backup);
        Dialogs::setNextAnswer(QMessageBox::Yes);
        Dialogs::setNextAnswer(QMessageBox::Ok);
        find<QPushButton>(m_window.get(), "VisualButtonEx3")->click();
        const QStringList texts = Dialogs::loggedTexts();
        // Checked first because the next lines read the second text by index.
        QCOMPARE(texts.size(), 2);
        // The message names the code that occurs twice, here 7.
        QVERIFY2(texts[1].endsWith(QStringLiteral(": 7")), qPrintable(texts[1]));
        QVERIFY2(!hasLatinLetters(texts[1]), qPrintable(texts[1]));
        QVERIFY(!texts.contains(restoreDone));
        // Codes 7 and 8 come before the repeated 7 in the file, yet neither is left behind, and
        // the old rows are still there.
        QCOMPARE(storedCodes(), (QStringList{QStringLiteral("100"), QStringLiteral("101")}));
        // After a refused restore the program goes on running, unlike after a completed one.
        QCOMPARE(m_ended->count(), 0);
    }

    // An encrypted backup holds the server's records; they pass through a file in the
    // application directory only, which is gone afterwards, and the backup restores them.
    void encryptedBackupRoundTrip()
    {
        const QString passphrase = QStringLiteral("سرور مطب ۱۴۰۳");
        // A folder of its own, so that the listing below can demand exactly one file; a leftover
        // working file, even a hidden one, would show.
        const QString folder = m_files.filePath(QStringLiteral("sealed"));
        QVERIFY(QDir().mkpath(folder));
        const QString backup = QDir(folder).filePath(QStringLiteral("sealed.mdbB"));
        // Set on this window only. The second window below restores the same file without being
        // given the cost.
        find<EncryptionBox>(m_window.get(), "EncryptionBox")->setKeyCost({1, 8});
        find<QCheckBox>(m_window.get(), "EncryptBackup")->setChecked(true);
        find<QLineEdit>(m_window.get(), "Passphrase1")->setText(passphrase);
        find<QLineEdit>(m_window.get(), "Passphrase2")->setText(passphrase);
        find<QLineEdit>(m_window.get(), "Text1")->setText(backup);
        Dialogs::setNextAnswer(QMessageBox::Ok);
        find<QPushButton>(m_window.get(), "VisualButtonEx2")->click();
        QCOMPARE(Dialogs::loggedTexts(), QStringList{backupDone});
        QVERIFY(EncryptedBackup::isEncrypted(backup));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"sealed.mdbB"});
        // No working copy of the records, visible or hidden, may stay behind in the application
        // directory.
        QCOMPARE(QDir(m_dir->path()).entryList({"backup-*"}, QDir::Files | QDir::Hidden), QStringList());

        QSqlQuery q(Database::connection(DatabaseKind::Main));
        // Added after the backup, so the restore has something to undo: 102 must be missing at the
        // end.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO \"IDE\" (\"Code\") VALUES ('102')")));
        Dialogs::reset();
        // A new window for the restore, with nothing left over from the backup. The signal spy
        // stays tied to the first window, so this test does not use its count.
        m_window = std::make_unique<Frmbackup>();
        m_window->show();
        find<QLineEdit>(m_window.get(), "Text2")->setText(backup);
        Dialogs::setNextAnswer(QMessageBox::Yes);
        // The passphrase is asked for between the question and the closing message, and is queued
        // separately from the button answers.
        Dialogs::setNextInput(passphrase);
        Dialogs::setNextAnswer(QMessageBox::Ok);
        find<QPushButton>(m_window.get(), "VisualButtonEx3")->click();
        QCOMPARE(Dialogs::loggedTexts().last(), restoreDone);
        QCOMPARE(storedCodes(), (QStringList{QStringLiteral("100"), QStringLiteral("101")}));
        QCOMPARE(QDir(m_dir->path()).entryList({"restore-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

private:
    // Shared by all tests of the class and not emptied between them, so each test uses a file or
    // folder name of its own.
    QTemporaryDir m_files;
    std::unique_ptr<ServerDatabase> m_server;
    // Optional so that init() can build a new directory for each test in place.
    std::optional<TestAppDir> m_dir;
    std::unique_ptr<Frmbackup> m_window;
    std::unique_ptr<QSignalSpy> m_ended;
};

QTEST_MAIN(TestServerBackup)
#include "tst_serverbackup.moc"
