// The whole update chain with the real programs: scripts/make-release builds and signs a setup
// of a later version with a test key, a local HTTP server on 127.0.0.1 publishes it, the update
// window finds the newer version and starts the updater of an installation folder, the updater
// downloads, verifies and starts the setup, and the setup installs the new version into that
// folder. The updater is the real program built with the test key; a test user at it presses
// "download" and answers its boxes (tests/updater/UpdaterTestDriver.cpp).
#include "../updater/LocalHttpServer.h"
#include "WidgetAccess.h"
#include "core/AppDir.h"
#include "kit/Dialogs.h"
#include "update/FrmUpdate.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace quorvia;
using quorvia::test::find;
using quorvia::test::LocalHttpServer;

namespace {

// The texts as the user reads them, written out here so that a changed letter fails.
const QString AlreadyRunning =
    QStringLiteral(u"برنامه بروز رساني هم اکنون در حال اجراست؛ اين يکي بسته مي شود");
const QString Completed = QStringLiteral(u"دانلود فايل با موفقيت به پايان رسيد ");
const QString ConnectionReset = QStringLiteral(u"ارتباط با سرور قطع شد و فايل کامل دريافت نشد");
const QString LengthMismatch =
    QStringLiteral(u"اندازه فايل نصب با مشخصات نسخه جديد نمي خواند؛ فايل حذف شد و اجرا نمي شود");
const QString ReleaseNotNewer =
    QStringLiteral(u"نسخه موجود روي سرور از نسخه نصب شده جديدتر نيست؛ چيزي دانلود نمي شود");
const QString ReleaseSignatureInvalid =
    QStringLiteral(u"امضاي مشخصات نسخه جديد معتبر نيست؛ چيزي دانلود نمي شود");
const QString SetupHashMismatch =
    QStringLiteral(u"محتواي فايل نصب با مشخصات نسخه جديد نمي خواند؛ فايل حذف شد و اجرا نمي شود");
const QString SetupNotStarted = QStringLiteral(u"اجراي فايل نصب ممکن نشد");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file under a folder with the digest of its content (and whether it is executable).
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path),
                     QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex() +
                         (QFileInfo(path).isExecutable() ? " x" : ""));
    }
    return files;
}

const QString Version = QStringLiteral("%1.%2").arg(QUORVIA_VERSION_MAJOR).arg(QUORVIA_VERSION_MINOR);
const QString NewerVersion =
    QStringLiteral("%1.%2").arg(QUORVIA_VERSION_MAJOR).arg(QUORVIA_VERSION_MINOR + 1);
const QString OlderVersion =
    QStringLiteral("%1.%2").arg(QUORVIA_VERSION_MAJOR - 1).arg(QUORVIA_VERSION_MINOR);

} // namespace

class TestUpdateChain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char* tool : {"makeself", "openssl", "sha256sum"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/install-deps)").arg(tool)));
        }
        QVERIFY(m_work.isValid());
        m_desktop = m_work.filePath("desktop-data");
        qputenv("XDG_DATA_HOME", m_desktop.toUtf8());
        // The setup also gives the installing user a font alias; never the real user's.
        qputenv("XDG_CONFIG_HOME", m_work.filePath("desktop-config").toUtf8());
        // Two genuinely signed releases: the next version, and an older one to replay.
        makeRelease(NewerVersion, m_work.filePath("newer"));
        makeRelease(OlderVersion, m_work.filePath("older"));
    }
    void init()
    {
        m_install = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->listening());
        QDir(m_desktop).removeRecursively();
        Dialogs::reset();
        // The clinic's installation of the running version: its updater, its data, its choices.
        const QString dir = m_install->path();
        QVERIFY(QFile::copy(QStringLiteral(QUORVIA_TEST_UPDATER), dir + "/quorviaupdate"));
        QVERIFY(write(dir + "/quorvia.adz", "clinic subjects " + QByteArray(5000, 's')));
        QVERIFY(write(dir + "/quorvia2.adz", "clinic settings " + QByteArray(3000, 't')));
        QVERIFY(write(dir + "/.jpg", "clinic logo " + QByteArray(2000, 'l')));
        QVERIFY(write(dir + "/skin/skin.txt", "17"));
        QVERIFY(write(dir + "/VERSION", Version.toUtf8() + '\n'));
        QVERIFY(write(dir + "/quorvia.ini",
                      "[update]\nversion=" + m_server->url("/LastVersion.txt").toUtf8() +
                          "\nsetup=" + m_server->url("/update/setup-Quorvia.exe").toUtf8() + "\n"));
        setAppDir(dir);
        m_log = m_install->path() + ".log";
        QFile::remove(m_log);
        qputenv("QUORVIA_TEST_UPDATER_LOG", m_log.toUtf8());
        qunsetenv("QUORVIA_TEST_TRANSFER_TIMEOUT");
    }
    void cleanup()
    {
        m_server.reset();
        QFile::remove(m_log);
        m_install.reset();
        Dialogs::reset();
    }

    void newerVersionIsInstalled()
    {
        publish(m_work.filePath("newer"));
        const QMap<QString, QByteArray> before = snapshot(m_install->path());

        QCOMPARE(checkForUpdate(), 1); // the update window ends the main program

        QVERIFY(waitForUpdaterEnd());
        QCOMPARE(messages(), QStringList{Completed});
        // The setup runs on its own after the updater has ended.
        QTRY_COMPARE_WITH_TIMEOUT(readAll(m_install->filePath("VERSION")).trimmed(), NewerVersion.toUtf8(),
                                  60000);
        const QString built = QStringLiteral(QUORVIA_BUILD_DIR "/bin/");
        QTRY_COMPARE_WITH_TIMEOUT(readAll(m_install->filePath("quorviaupdate")),
                                  readAll(built + "quorviaupdate"), 10000);
        QCOMPARE(readAll(m_install->filePath("quorvia")), readAll(built + "quorvia"));
        QVERIFY(QFileInfo(m_install->filePath("quorvia")).isExecutable());
        QCOMPARE(readAll(m_install->filePath("skin/1.skn")), readAll(built + "skin/1.skn"));
        // The clinic's databases, logo, skin choice and settings are untouched.
        const QMap<QString, QByteArray> after = snapshot(m_install->path());
        for (const char* own : {"quorvia.adz", "quorvia2.adz", ".jpg", "skin/skin.txt", "quorvia.ini"})
            QCOMPARE(after.value(QLatin1String(own)), before.value(QLatin1String(own)));
        // No half-copied file is left behind, nor the setup, nor the updater's lock.
        for (const QString& name : after.keys())
            QVERIFY2(!name.contains(".setup-new.") && !name.contains("setup-Quorvia") &&
                         !name.endsWith(".lock"),
                     qPrintable(name));
        // Quorvia is in the desktop's menu, with its icon.
        const QByteArray entry = readAll(m_desktop + "/applications/quorvia.desktop");
        QVERIFY(entry.contains("Exec=\"" + m_install->path().toUtf8() + "/quorvia\"\n"));
        QVERIFY(entry.contains("Icon=" + m_install->path().toUtf8() + "/quorvia.svg\n"));
        QVERIFY(QFile::exists(m_install->filePath("quorvia.svg")));
    }

    // Each is refused: nothing started, nothing left behind, the installation as it was.
    void refusedUpdates_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("release file with a bad signature") << "bad signature" << ReleaseSignatureInvalid;
        QTest::newRow("older version, genuinely signed") << "older" << ReleaseNotNewer;
        QTest::newRow("setup one byte longer") << "longer" << LengthMismatch;
        QTest::newRow("one byte of the setup changed") << "changed" << SetupHashMismatch;
        QTest::newRow("server stalls during the setup") << "stalled" << ConnectionReset;
        QTest::newRow("endless chunked setup") << "endless" << LengthMismatch;
    }
    void refusedUpdates()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        publish(m_work.filePath(fault == "older" ? "older" : "newer"));
        const QByteArray setup = readAll(m_work.filePath("newer/setup-Quorvia.exe"));
        qint64 sent = 0;
        if (fault == "bad signature") {
            QByteArray signature = readAll(m_work.filePath("newer/setup-Quorvia.exe.release.sig"));
            signature[7] = static_cast<char>(signature[7] ^ 0x10);
            m_server->set("/update/setup-Quorvia.exe.release.sig",
                          {LocalHttpServer::reply(200, "OK", signature)});
        } else if (fault == "longer") {
            m_server->set("/update/setup-Quorvia.exe", {LocalHttpServer::reply(200, "OK", setup + '\n')});
        } else if (fault == "changed") {
            QByteArray changed = setup;
            changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 0x01);
            m_server->set("/update/setup-Quorvia.exe", {LocalHttpServer::reply(200, "OK", changed)});
        } else if (fault == "stalled") {
            // The right length is announced, a third is sent, then nothing more.
            m_server->set(
                "/update/setup-Quorvia.exe",
                {LocalHttpServer::reply(200, "OK", {}, {}, setup.size()) + setup.left(setup.size() / 3),
                 false});
            qputenv("QUORVIA_TEST_TRANSFER_TIMEOUT", "1500");
        } else if (fault == "endless") {
            // The signed length is announced, but the body is chunked: the setup, then more and
            // more, until the server gives up far beyond what any disk should take.
            LocalHttpServer::Answer answer{
                "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(setup.size()) +
                "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"};
            answer.more = [&sent, setup]() -> QByteArray {
                const qint64 givesUp = setup.size() + 96 * 1024 * 1024;
                if (sent >= givesUp)
                    return {};
                const QByteArray block =
                    sent < setup.size() ? setup.mid(sent, 64 * 1024) : QByteArray(64 * 1024, 'x');
                sent += block.size();
                return QByteArray::number(block.size(), 16) + "\r\n" + block + "\r\n";
            };
            m_server->set("/update/setup-Quorvia.exe", answer);
        }
        const QMap<QString, QByteArray> before = snapshot(m_install->path());

        QCOMPARE(checkForUpdate(), 1);

        QVERIFY(waitForUpdaterEnd());
        const QStringList told = messages();
        QVERIFY2(!told.isEmpty() && told.last() == message, qPrintable(told.join(" | ")));
        QVERIFY(!told.contains(SetupNotStarted));
        // Give a wrongly started setup every chance to show itself before looking.
        QTest::qWait(500);
        QCOMPARE(snapshot(m_install->path()), before);
        QVERIFY(!QFile::exists(m_desktop + "/applications/quorvia.desktop"));
        // An endless body is dropped at its first byte too many, not read on: beyond the setup,
        // the server could send little more than the connection holds.
        QVERIFY2(sent < setup.size() + 32 * 1024 * 1024,
                 qPrintable(QStringLiteral("%1 bytes sent for a setup of %2").arg(sent).arg(setup.size())));
    }

    // Only one updater runs at a time: a second one started while the first downloads says so
    // and ends without asking the server anything, and the first installs undisturbed.
    void oneUpdaterAtATime()
    {
        publish(m_work.filePath("newer"));
        const QByteArray setup = readAll(m_work.filePath("newer/setup-Quorvia.exe"));
        const qsizetype half = setup.size() / 2;
        m_server->set("/update/setup-Quorvia.exe",
                      {LocalHttpServer::reply(200, "OK", {}, {}, setup.size()) + setup.left(half), false});
        bool setupAsked = false;
        m_server->onRequest([&setupAsked](const QByteArray& request) {
            if (request.startsWith("GET /update/setup-Quorvia.exe "))
                setupAsked = true;
        });
        QProcess first;
        startUpdater(first, m_log);
        QVERIFY(QTest::qWaitFor([&setupAsked] { return setupAsked; }, 60000));
        const qsizetype asked = m_server->requests().size();

        const QString secondLog = m_log + ".second";
        QFile::remove(secondLog);
        QProcess second;
        startUpdater(second, secondLog);
        QVERIFY(QTest::qWaitFor([&secondLog] { return readAll(secondLog).contains("ended\t"); }, 60000));
        QCOMPARE(messages(secondLog), QStringList{AlreadyRunning});
        QCOMPARE(m_server->requests().size(), asked);

        m_server->release("/update/setup-Quorvia.exe", setup.mid(half));
        QVERIFY(waitForUpdaterEnd());
        QCOMPARE(messages(), QStringList{Completed});
        QTRY_COMPARE_WITH_TIMEOUT(readAll(m_install->filePath("VERSION")).trimmed(), NewerVersion.toUtf8(),
                                  60000);
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(first.state(), QProcess::NotRunning, 10000);
        QFile::remove(secondLog);
    }

    // The lock of an updater that died does not stand in the way of the next one.
    void lockOfAKilledUpdaterIsTakenOver()
    {
        publish(m_work.filePath("newer"));
        const QByteArray setup = readAll(m_work.filePath("newer/setup-Quorvia.exe"));
        m_server->set(
            "/update/setup-Quorvia.exe",
            {LocalHttpServer::reply(200, "OK", {}, {}, setup.size()) + setup.left(setup.size() / 2), false});
        bool setupAsked = false;
        m_server->onRequest([&setupAsked](const QByteArray& request) {
            if (request.startsWith("GET /update/setup-Quorvia.exe "))
                setupAsked = true;
        });
        QProcess killed;
        startUpdater(killed, m_log + ".killed");
        QVERIFY(QTest::qWaitFor([&setupAsked] { return setupAsked; }, 60000));
        killed.kill();
        QVERIFY(killed.waitForFinished(10000));
        QVERIFY(QFile::exists(m_install->filePath("quorviaupdate.lock")));
        QFile::remove(m_log + ".killed");

        publish(m_work.filePath("newer"));
        QCOMPARE(checkForUpdate(), 1);
        QVERIFY(waitForUpdaterEnd());
        QCOMPARE(messages(), QStringList{Completed});
        QTRY_COMPARE_WITH_TIMEOUT(readAll(m_install->filePath("VERSION")).trimmed(), NewerVersion.toUtf8(),
                                  60000);
        QVERIFY(!QFile::exists(m_install->filePath("quorviaupdate.lock")));
    }

private:
    void makeRelease(const QString& version, const QString& out)
    {
        QProcess make;
        make.setProcessChannelMode(QProcess::MergedChannels);
        make.start(QStringLiteral(QUORVIA_SOURCE_DIR "/scripts/make-release"),
                   {"--key", QStringLiteral(QUORVIA_TEST_KEY), "--build", QStringLiteral(QUORVIA_BUILD_DIR),
                    "--version", version, "--out", out});
        QVERIFY(make.waitForFinished(300000));
        const QByteArray output = make.readAll();
        QVERIFY2(make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0, output.constData());
        for (const char* name : {"setup-Quorvia.exe", "setup-Quorvia.exe.release",
                                 "setup-Quorvia.exe.release.sig", "LastVersion.txt"})
            QVERIFY2(QFile::exists(out + '/' + QLatin1String(name)), name);
    }

    void publish(const QString& folder)
    {
        // The version file always tells of a newer version; the release file decides.
        m_server->set("/LastVersion.txt",
                      {LocalHttpServer::reply(200, "OK", readAll(m_work.filePath("newer/LastVersion.txt")))});
        for (const QString& name :
             QStringList{"setup-Quorvia.exe", "setup-Quorvia.exe.release", "setup-Quorvia.exe.release.sig"})
            m_server->set("/update/" + name.toUtf8(),
                          {LocalHttpServer::reply(200, "OK", readAll(folder + '/' + name))});
    }

    // The update window of the running program (this test stands in for it) with its real
    // starter; returns how often it ended the program.
    int checkForUpdate()
    {
        int ended = 0;
        FrmUpdate window;
        window.setProgramEnder([&ended] { ++ended; });
        window.show();
        find<QPushButton>(&window, "Command1")->click();
        return ended;
    }

    // The installation's updater started directly, as the update window would, telling its boxes
    // to `log`.
    void startUpdater(QProcess& process, const QString& log)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORVIA_TEST_UPDATER_LOG", log);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(m_install->filePath("quorviaupdate"), {});
        QVERIFY(process.waitForStarted(10000));
    }

    bool waitForUpdaterEnd()
    {
        // The server lives in this process, so wait with the event loop running.
        return QTest::qWaitFor([this] { return readAll(m_log).contains("ended\t0\n"); }, 60000);
    }

    QStringList messages() const { return messages(m_log); }
    static QStringList messages(const QString& log)
    {
        QStringList told;
        for (const QByteArray& line : readAll(log).split('\n')) {
            const QList<QByteArray> parts = line.split('\t');
            if (parts.value(0) == "box")
                told << QString::fromUtf8(parts.value(2));
        }
        return told;
    }

    QTemporaryDir m_work;
    QString m_desktop;
    QString m_log;
    std::unique_ptr<QTemporaryDir> m_install;
    std::unique_ptr<LocalHttpServer> m_server;
};

QTEST_MAIN(TestUpdateChain)
#include "tst_updatechain.moc"
