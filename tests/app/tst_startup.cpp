// The start before the first window: only a copy running on this computer keeps another from
// starting, a folder that cannot be written is named as such, and nothing is created in the
// application directory before the copy knows it is the only one.

#include "AppFixture.h"
#include "Database.h"
#include "Dialogs.h"
#include "SingleInstance.h"
#include "Startup.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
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

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
