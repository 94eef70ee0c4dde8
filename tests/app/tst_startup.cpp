// The start before the first window: only a copy running on this computer keeps another from
// starting, a folder that cannot be written is named as such, and nothing is created in the
// application directory before the copy knows it is the only one.

#include "AppFixture.h"
#include "HeldDatabaseFile.h"
#include "ModalWidgetTimer.h"
#include "core/Database.h"
#include "kit/Dialogs.h"
#include "main/SingleInstance.h"
#include "main/Startup.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSysInfo>
#include <QtTest>

using namespace quorvia;
using quorvia::test::AppFixture;

namespace {

enum class Lock { None, Written, HeldByRunningCopy, Directory };

const QString Running = QStringLiteral("برنامه در حال اجراست");

qint64 deadPid()
{
    QProcess gone;
    gone.start("true");
    gone.waitForFinished();
    return gone.processId() > 0 ? gone.processId() : 999999;
}

bool databasesExist(const AppFixture& dir)
{
    return QFile::exists(dir.file("quorvia.adz")) || QFile::exists(dir.file("quorvia2.adz"));
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lockStates_data();
    void lockStates();
    void readOnlyFolderIsNamed();
    void takenLockHoldsThisProcess();
    void databaseInUseIsSaidSo_data();
    void databaseInUseIsSaidSo();
    void repeatedSettingIsNamed();
    void unfinishedDatabasesAreRemoved();

private:
    AppFixture m_app;
};

void TestStartup::init()
{
    // The start-up under test opens the databases itself.
    QVERIFY(m_app.start(AppFixture::Databases::None, AppFixture::AutoConfirm::AsShipped));
}

void TestStartup::cleanup()
{
    m_app.stop();
}

void TestStartup::lockStates_data()
{
    QTest::addColumn<Lock>("lock");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("message"); // a part of the message shown; empty: none

    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QByteArray livePid = QByteArray::number(QCoreApplication::applicationPid());
    QTest::newRow("no lock") << Lock::None << QByteArray() << true << QString();
    QTest::newRow("empty lock") << Lock::Written << QByteArray() << true << QString();
    QTest::newRow("garbage lock") << Lock::Written << QByteArray("\xff\xfe\x00garbage\n\n", 12) << true
                                  << QString();
    QTest::newRow("lock of a copy that ended")
        << Lock::Written << QByteArray::number(deadPid()) + "\nquorvia\n" + host + "\n"
        << true << QString();
    // The folder was copied from another computer with the program running there.
    QTest::newRow("lock from another computer") << Lock::Written << livePid + "\nquorvia\nanother-computer\n"
                                                << true << QString();
    QTest::newRow("lock held by a running copy")
        << Lock::HeldByRunningCopy << QByteArray() << false << Running;
    QTest::newRow("directory of that name")
        << Lock::Directory << QByteArray() << false << QStringLiteral("قابل نوشتن نيست");
}

void TestStartup::lockStates()
{
    QFETCH(Lock, lock);
    QFETCH(QByteArray, content);
    QFETCH(bool, starts);
    QFETCH(QString, message);
    const QString lockPath = m_app.file("quorvia.lock");
    QLockFile running(lockPath);
    switch (lock) {
    case Lock::None:
        break;
    case Lock::Written: {
        QFile f(lockPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        break;
    }
    case Lock::HeldByRunningCopy:
        QVERIFY(running.tryLock(0));
        break;
    case Lock::Directory:
        QVERIFY(QDir(m_app.path()).mkdir("quorvia.lock"));
        break;
    }

    Dialogs::setNextAnswer(QMessageBox::Ok);
    QCOMPARE(Startup::prepare(), starts);
    QCOMPARE(databasesExist(m_app), starts);
    if (message.isEmpty()) {
        QVERIFY2(Dialogs::log().isEmpty(), qPrintable(Dialogs::loggedTexts().join('|')));
    } else {
        QCOMPARE(Dialogs::log().size(), 1);
        QVERIFY2(Dialogs::log().first().text.contains(message), qPrintable(Dialogs::log().first().text));
    }
    if (lock == Lock::HeldByRunningCopy) {
        QCOMPARE(Dialogs::log().first().title, QStringLiteral("Warnnig"));
        QCOMPARE(Dialogs::log().first().icon, QMessageBox::Information);
    }
    if (lock == Lock::Directory)
        QVERIFY(QFileInfo(lockPath).isDir()); // left as it was
}

// Root may write anywhere; an immutable folder cannot be written even by root.
void TestStartup::readOnlyFolderIsNamed()
{
    if (QProcess::execute("chattr", {"+i", m_app.path()}) != 0)
        QSKIP("chattr +i is not available here");
    auto unlock = qScopeGuard([&] { QProcess::execute("chattr", {"-i", m_app.path()}); });

    Dialogs::setNextAnswer(QMessageBox::Ok);
    QVERIFY(!Startup::prepare());
    QCOMPARE(Dialogs::log().size(), 1);
    const QString shown = Dialogs::log().first().text;
    QVERIFY2(shown.contains(QStringLiteral("قابل نوشتن نيست")), qPrintable(shown));
    QVERIFY2(shown.contains(m_app.path()), qPrintable(shown));
    QVERIFY(shown != Running);
}

// A lock taken over is this process's own: another copy is now refused, and so is a copy of
// the program that reads the lock as running.
void TestStartup::takenLockHoldsThisProcess()
{
    {
        QFile f(m_app.file("quorvia.lock"));
        QVERIFY(f.open(QIODevice::WriteOnly)); // empty
    }
    QVERIFY(Startup::prepare());
    SingleInstance other(m_app.file("quorvia.lock"));
    QCOMPARE(other.acquire(), SingleInstance::Outcome::Running);
    // The same process creating its main window again passes.
    QCOMPARE(SingleInstance::acquireForProcess(), SingleInstance::Outcome::Held);
}

void TestStartup::databaseInUseIsSaidSo_data()
{
    QTest::addColumn<bool>("retry");
    QTest::newRow("tried again once it is free") << true;
    QTest::newRow("given up") << false;
}

// A database another program holds for itself is neither called "not a database" (which would
// invite the user to replace a good file) nor touched: the start says it is in use and offers
// to try again.
void TestStartup::databaseInUseIsSaidSo()
{
    QFETCH(bool, retry);
    QVERIFY(Database::openAll().ok);
    Database::closeAll();
    const QByteArray before = [&] {
        QFile f(m_app.file("quorvia.adz"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    test::HeldDatabaseFile other(m_app.file("quorvia.adz"));
    QVERIFY(other.holds());

    QString shown;
    test::ModalWidgetTimer answer(
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            shown = box->text();
            if (retry)
                other.release();
            if (QAbstractButton* button = box->button(retry ? QMessageBox::Retry : QMessageBox::Cancel))
                button->click();
            else
                box->close(); // a message that offers nothing of the kind
        },
        60000);
    answer.start();
    QCOMPARE(Startup::prepare(), retry);
    QVERIFY(answer.fired());
    QVERIFY2(shown.contains(QStringLiteral("در اختيار برنامه ديگري است")), qPrintable(shown));
    QVERIFY2(shown.contains(m_app.file("quorvia.adz")), qPrintable(shown));
    QVERIFY(!shown.contains(QStringLiteral("بانک اطلاعات نيست")));
    other.release();
    if (!retry) {
        Database::closeAll();
        QFile f(m_app.file("quorvia.adz"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
}

// quorvia.ini giving a key twice (the later would win silently) ends the start, naming the file
// and the key, with nothing made.
void TestStartup::repeatedSettingIsNamed()
{
    {
        QFile ini(m_app.file("quorvia.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[database]\ndriver=sqlite\n\n[Database]\nDriver=postgresql\nhost=/run/postgresql\n");
    }
    Dialogs::setNextAnswer(QMessageBox::Ok);
    QVERIFY(!Startup::prepare());
    QCOMPARE(Dialogs::log().size(), 1);
    const QString shown = Dialogs::log().first().text;
    QVERIFY2(shown.contains(m_app.file("quorvia.ini")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("driver")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("بيش از يک بار")), qPrintable(shown));
    QVERIFY(!databasesExist(m_app));
}

// What a start killed while making a database left beside the files is removed by the next
// start; a copy the clinic keeps under a name like it is not.
void TestStartup::unfinishedDatabasesAreRemoved()
{
    const QStringList left{"quorvia.adz.new-Ab12Cd",     "quorvia.adz.new-Ab12Cd-journal",
                           "quorvia2.adz.new-x9Y8z7",    "quorvia.adz.Qw3rTy",
                           "quorvia.adz.Qw3rTy-journal", "quorvia2.adz.Zz9Yy8",
                           "quorvia2.adz.Kk1Jj2-journal"};
    const QStringList kept{"quorvia.adz.backup", "quorvia.adz.before-update", "quorvia2.adz.old123",
                           "notes.txt"};
    for (const QString& name : left + kept) {
        QFile f(m_app.file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (name != "quorvia2.adz.Zz9Yy8") // made, and the start killed before anything was written
            f.write("SQLite format 3");
    }
    QVERIFY(Startup::prepare());
    QStringList expected = kept + QStringList{"quorvia.adz", "quorvia2.adz", "quorvia.lock"};
    expected.sort();
    QCOMPARE(QDir(m_app.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
