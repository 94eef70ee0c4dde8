#include "LocalHttpServer.h"
#include "TestSigningKey.h"
#include "WidgetAccess.h"
#include "updater/FileDownloader.h"
#include "updater/Progress.h"
#include "updater/UpdaterApp.h"
#include "updater/UpdaterSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

using quorvia::test::find;
using quorvia::test::LocalHttpServer;
using quorvia::test::TestSigningKey;
using quorvia::updater::FileDownloader;
using quorvia::updater::Progress;
using quorvia::updater::SetupVerifier;

namespace {

// The texts as the user reads them, written out here so that a changed letter fails.
const QString CancelCaption = QStringLiteral(u"انصراف");
const QString Completed = QStringLiteral(u"دانلود فايل با موفقيت به پايان رسيد ");
const QString DownloadCaption = QStringLiteral(u"دانلود");
const QString ErrorTitle = QStringLiteral(u"Error");
const QString LengthMismatch =
    QStringLiteral(u"اندازه فايل نصب با مشخصات نسخه جديد نمي خواند؛ فايل حذف شد و اجرا نمي شود");
const QString ReleaseMissing = QStringLiteral(u"مشخصات نسخه جديد از سرور دريافت نشد؛ چيزي دانلود نمي شود");
const QString ReleaseNotNewer =
    QStringLiteral(u"نسخه موجود روي سرور از نسخه نصب شده جديدتر نيست؛ چيزي دانلود نمي شود");
const QString ReleaseSignatureInvalid =
    QStringLiteral(u"امضاي مشخصات نسخه جديد معتبر نيست؛ چيزي دانلود نمي شود");
const QString ReleaseUnreadable =
    QStringLiteral(u"مشخصات نسخه جديد خوانا نيست يا فايل ديگري را نام مي برد؛ چيزي دانلود نمي شود");
const QString SetupHashMismatch =
    QStringLiteral(u"محتواي فايل نصب با مشخصات نسخه جديد نمي خواند؛ فايل حذف شد و اجرا نمي شود");
const QString SetupNameRefused =
    QStringLiteral(u"نام فايل نصب در نشاني آن پذيرفته نيست؛ چيزي دانلود نمي شود:");
const QString SetupNotStarted = QStringLiteral(u"اجراي فايل نصب ممکن نشد");
const QString SuccessTitle = QStringLiteral(u"Success");
const QString WindowCaption = QStringLiteral(u"Downloading File ... ");

// All bytes of an open file, read from its first byte without moving its position.
QByteArray readHandle(int handle)
{
    QFile file;
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return "<unreadable>";
    QByteArray bytes;
    QByteArray block(4096, '\0');
    for (qint64 n; (n = ::pread(handle, block.data(), block.size(), bytes.size())) > 0;)
        bytes += block.left(n);
    return bytes;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// What stands at `path` is replaced in one step by a new file, the way a second download would
// put its own file in place.
void replaceWith(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.commit());
    QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner));
}

struct Shown {
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

} // namespace

class TestProgress : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->listening());
        m_window = std::make_unique<Progress>();
        m_window->setApplicationDir(m_dir->path());
        m_window->setVerifier(SetupVerifier(m_key.publicPem()));
        m_window->setProgramStarter([this](int handle, const QStringList& arguments) {
            m_started << readHandle(handle);
            m_namesAtStart = names();
            m_arguments = arguments;
            return m_startSucceeds;
        });
        m_window->setMessageShower(
            [this](QMessageBox::Icon icon, const QString& title, const QString& message) {
                m_shown.append({icon, title, message});
            });
        find<QLineEdit>(m_window.get(), "Text")->setText(m_server->url("/update/setup-Quorvia.exe"));
        m_started.clear();
        m_namesAtStart.clear();
        m_shown.clear();
        m_startSucceeds = true;
    }
    void cleanup()
    {
        m_window.reset();
        m_server.reset();
        m_dir.reset();
    }

    void opening()
    {
        QCOMPARE(m_window->windowTitle(), WindowCaption);
        QCOMPARE(m_window->pos(), QPoint(165, 108));
        QCOMPARE(m_window->size(), QSize(560, 193));
        QVERIFY(!find<QLabel>(m_window.get(), "Label1")->isVisibleTo(m_window.get()));
        QVERIFY(!find<QLineEdit>(m_window.get(), "Text")->isVisibleTo(m_window.get()));
        QCOMPARE(caption(), DownloadCaption);
        QCOMPARE(find<QLabel>(m_window.get(), "Label3")->text(), QStringLiteral("Quorvia"));
        QCOMPARE(m_window->destination(), m_dir->path() + "/setup-Quorvia.exe");
        // A secure-scheme address names its setup the same way.
        find<QLineEdit>(m_window.get(), "Text")->setText("https://quorvia.ir/update/setup-Quorvia.exe");
        QCOMPARE(m_window->destination(), m_dir->path() + "/setup-Quorvia.exe");
    }

    // What is started is the setup's own bytes, from the open file, with nothing of it left in
    // the folder: it never takes the setup's name there, and is not there when it starts.
    void verifiedSetupStartsAndUpdaterEnds()
    {
        const QByteArray setup(3000, 's');
        serve(setup);
        QSignalSpy closed(m_window.get(), &Progress::closed);
        m_window->show();

        click("cmdUpdate");

        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.at(0).title, SuccessTitle);
        QCOMPARE(m_shown.at(0).text, Completed);
        QCOMPARE(m_shown.at(0).icon, QMessageBox::Information);
        QCOMPARE(m_started, QList<QByteArray>{setup});
        QCOMPARE(m_namesAtStart, QStringList{});
        QCOMPARE(m_arguments, QStringList{m_dir->path()}); // the folder to install into
        QCOMPARE(closed.size(), 1);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(names(), QStringList{});
        // The signed release file comes first; the setup is asked for only after it checked out.
        const auto requests = m_server->requests();
        QCOMPARE(requests.size(), 3);
        QVERIFY(requests.at(0).startsWith("GET /update/setup-Quorvia.exe.release "));
        QVERIFY(requests.at(1).startsWith("GET /update/setup-Quorvia.exe.release.sig "));
        QVERIFY(requests.at(2).startsWith("GET /update/setup-Quorvia.exe "));
    }

    // Every way the published files can fail to match: refused, nothing started, nothing left
    // in the folder, the updater stays open and idle. A bad release file stops everything before
    // the setup is asked for; a setup that does not match its release file is removed.
    void refusedReleases_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("downloaded"); // the setup was fetched
        QTest::newRow("signature with a bit flipped") << "flip" << ReleaseSignatureInvalid << false;
        QTest::newRow("signature of other bytes") << "other bytes" << ReleaseSignatureInvalid << false;
        QTest::newRow("signed by another key") << "other key" << ReleaseSignatureInvalid << false;
        QTest::newRow("release file changed after signing") << "edited" << ReleaseSignatureInvalid << false;
        QTest::newRow("no signature published") << "no signature" << ReleaseMissing << false;
        QTest::newRow("no release file published") << "no release" << ReleaseMissing << false;
        QTest::newRow("installed version again") << "same version" << ReleaseNotNewer << false;
        QTest::newRow("older version") << "older version" << ReleaseNotNewer << false;
        QTest::newRow("names another file") << "other file" << ReleaseUnreadable << false;
        QTest::newRow("signed but not a release file") << "garbage" << ReleaseUnreadable << false;
        QTest::newRow("setup one byte longer") << "longer" << LengthMismatch << false;
        QTest::newRow("setup one byte shorter") << "shorter" << LengthMismatch << false;
        QTest::newRow("one byte of the setup changed") << "changed" << SetupHashMismatch << true;
    }
    void refusedReleases()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(bool, downloaded);
        QByteArray setup(2500, 'u');
        for (int i = 0; i < setup.size(); ++i)
            setup[i] = static_cast<char>(i * 7 % 251);
        QByteArray release = releaseFor(setup);
        QByteArray signature = m_key.sign(release);
        TestSigningKey otherKey;
        if (fault == "flip")
            signature[5] = static_cast<char>(signature[5] ^ 0x01);
        else if (fault == "other bytes")
            signature = m_key.sign("Quorvia release\n");
        else if (fault == "other key")
            signature = otherKey.sign(release);
        else if (fault == "edited")
            release.replace("version: ", "version: 9");
        else if (fault == "same version" || fault == "older version") {
            const int minor = quorvia::updater::InstalledMinor - (fault == "same version" ? 0 : 1);
            const QByteArray version = QByteArray::number(quorvia::updater::InstalledMajor) + '.' +
                                       QByteArray::number(minor < 0 ? 0 : minor);
            release = releaseFor(setup, fault == "older version" && minor < 0 ? QByteArray("0.9") : version);
            signature = m_key.sign(release);
        } else if (fault == "other file") {
            release = releaseFor(setup, {}, "other-setup.exe");
            signature = m_key.sign(release);
        } else if (fault == "garbage") {
            release = "version=99.0\n";
            signature = m_key.sign(release);
        }
        QByteArray served = setup;
        if (fault == "longer")
            served.append('x');
        else if (fault == "shorter")
            served.chop(1);
        else if (fault == "changed")
            served[1234] = static_cast<char>(served[1234] ^ 0x20);
        serve(served, release, signature);
        if (fault == "no signature")
            m_server->set("/update/setup-Quorvia.exe.release.sig",
                          {LocalHttpServer::reply(404, "Not Found", "")});
        if (fault == "no release")
            m_server->set("/update/setup-Quorvia.exe.release",
                          {LocalHttpServer::reply(404, "Not Found", "")});
        QSignalSpy closed(m_window.get(), &Progress::closed);
        m_window->show();

        click("cmdUpdate");

        // "Download completed" is never said of a setup that is not the one described.
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.last().title, ErrorTitle);
        QCOMPARE(m_shown.last().icon, QMessageBox::Critical);
        QCOMPARE(m_shown.last().text, message);
        QCOMPARE(setupRequested(), downloaded || fault == "longer" || fault == "shorter");
        QCOMPARE(m_started, QList<QByteArray>{});
        QCOMPARE(names(), QStringList{});
        QCOMPARE(closed.size(), 0);
        QVERIFY(m_window->isVisible());
        QCOMPARE(caption(), DownloadCaption);
        QCOMPARE(bar()->value(), 0);
    }

    // The setup's name comes from its address and must be a plain file name that is none of the
    // program's own files; otherwise nothing is asked of the server, and the folder (a database
    // of the same name included) stays as it was.
    void refusedSetupNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("the main database") << "/update/quorvia.adz";
        QTest::newRow("the settings database") << "/update/quorvia2.adz";
        QTest::newRow("the updater, other case") << "/update/Quorviaupdate.exe";
        QTest::newRow("the settings file") << "/update/quorvia.ini";
        QTest::newRow("a library") << "/update/libPictobind.so";
        QTest::newRow("a hidden name") << "/update/.setup-Quorvia.exe";
        QTest::newRow("a folder part") << "/update/setup-Quorvia.exe/";
        QTest::newRow("no name") << "/update/";
        QTest::newRow("a query") << "/update/setup-Quorvia.exe?x=1";
    }
    void refusedSetupNames()
    {
        QFETCH(QString, path);
        const QString address = m_server->url(path);
        const QString name = QUrl(address).fileName();
        const QByteArray clinicData = "clinic data";
        if (!name.isEmpty()) {
            QFile existing(m_dir->filePath(name));
            QVERIFY(existing.open(QIODevice::WriteOnly));
            QCOMPARE(existing.write(clinicData), clinicData.size());
        }
        const QStringList before = names();
        // A genuinely signed release of that name: the name alone must stop it.
        const QByteArray setup(700, 'q');
        const QByteArray release = releaseFor(setup, {}, name.toUtf8());
        m_server->set(path.toUtf8(), {LocalHttpServer::reply(200, "OK", setup)});
        m_server->set((path + ".release").toUtf8(), {LocalHttpServer::reply(200, "OK", release)});
        m_server->set((path + ".release.sig").toUtf8(),
                      {LocalHttpServer::reply(200, "OK", m_key.sign(release))});
        find<QLineEdit>(m_window.get(), "Text")->setText(address);
        m_window->show();

        click("cmdUpdate");

        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.at(0).title, ErrorTitle);
        QCOMPARE(m_shown.at(0).text, SetupNameRefused + '\n' + address);
        QCOMPARE(m_server->requests(), QList<QByteArray>{});
        QCOMPARE(m_started, QList<QByteArray>{});
        QCOMPARE(names(), before);
        if (!name.isEmpty())
            QCOMPARE(readFile(m_dir->filePath(name)), clinicData);
        QCOMPARE(caption(), DownloadCaption);
    }

    // The release file and its signature follow a redirect only on the same server, like the
    // setup; one elsewhere is refused before anything is asked there.
    void redirectedReleaseFiles_data()
    {
        QTest::addColumn<QString>("target"); // %1: this server's port, %2: another server's port
        QTest::addColumn<bool>("followed");
        QTest::newRow("same server") << "http://127.0.0.1:%1/mirror/setup-Quorvia.exe.release" << true;
        QTest::newRow("other server") << "http://127.0.0.1:%2/mirror/setup-Quorvia.exe.release" << false;
    }
    void redirectedReleaseFiles()
    {
        QFETCH(QString, target);
        QFETCH(bool, followed);
        LocalHttpServer other;
        QVERIFY(other.listening());
        const QString location = QString(target)
                                     .replace("%1", m_server->url({}).section(':', -1))
                                     .replace("%2", other.url({}).section(':', -1));
        const QByteArray setup(900, 'r');
        serve(setup);
        const QByteArray release = releaseFor(setup);
        for (LocalHttpServer* server : {m_server.get(), &other})
            server->set("/mirror/setup-Quorvia.exe.release", {LocalHttpServer::reply(200, "OK", release)});
        m_server->set("/update/setup-Quorvia.exe.release",
                      {LocalHttpServer::reply(302, "Found", {}, "Location: " + location.toUtf8() + "\r\n")});
        m_window->show();

        click("cmdUpdate");

        QCOMPARE(other.requests(), QList<QByteArray>{});
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.at(0).text, followed ? Completed : ReleaseMissing);
        QCOMPARE(m_started.size(), followed ? 1 : 0);
    }

    // Cancelling or closing while the release file is awaited ends the update quietly.
    void stopWhileReleaseIsAwaited_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("cancel") << "cmdUpdate";
        QTest::newRow("exit") << "Command1";
    }
    void stopWhileReleaseIsAwaited()
    {
        QFETCH(QString, button);
        const QByteArray setup(100, 'w');
        serve(setup);
        // The release file's server answers the head and then stays silent.
        m_server->set("/update/setup-Quorvia.exe.release",
                      {LocalHttpServer::reply(200, "OK", {}, {}, 400) + "Quorvia", false});
        m_server->onRequest([this, button](const QByteArray&) {
            QTimer::singleShot(50, this, [this, button] { click(button); });
        });
        QSignalSpy closed(m_window.get(), &Progress::closed);
        m_window->show();

        click("cmdUpdate");

        QCOMPARE(m_shown.size(), 0);
        QVERIFY(!setupRequested());
        QCOMPARE(m_started, QList<QByteArray>{});
        QCOMPARE(closed.size(), button == "Command1" ? 1 : 0);
        QCOMPARE(caption(), DownloadCaption);
    }

    // The setup address comes from the [update] section of quorvia.ini when it names one.
    void setupAddressFromIni()
    {
        {
            const Progress plain;
            QCOMPARE(find<QLineEdit>(&plain, "Text")->text(), quorvia::updater::defaultSetupAddress());
        }
        QFile ini(m_dir->filePath("quorvia.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[update]\nsetup=" + m_server->url("/mirror/setup-Quorvia.exe").toUtf8() + "\n");
        ini.close();
        Progress window;
        window.setApplicationDir(m_dir->path());
        QCOMPARE(find<QLineEdit>(&window, "Text")->text(), m_server->url("/mirror/setup-Quorvia.exe"));
        window.setMessageShower([this](QMessageBox::Icon, const QString&, const QString& message) {
            m_shown.append({QMessageBox::Critical, {}, message});
        });
        window.show();
        find<QPushButton>(&window, "cmdUpdate")->click();
        QVERIFY(m_server->requests().value(0).startsWith("GET /mirror/setup-Quorvia.exe.release "));
    }

    // The real starter: a verified setup arrives as plain bytes and must still be run, from its
    // open file; once it runs, nothing of it is left in the folder.
    void verifiedScriptReallyStarts()
    {
        Progress window;
        window.setApplicationDir(m_dir->path());
        window.setVerifier(SetupVerifier(m_key.publicPem()));
        window.setMessageShower([this](QMessageBox::Icon icon, const QString& title, const QString& message) {
            m_shown.append({icon, title, message});
        });
        find<QLineEdit>(&window, "Text")->setText(m_server->url("/update/setup-Quorvia.exe"));
        const QString marker = m_dir->path() + "/setup-ran";
        // It writes the folder it was asked to install into.
        const QByteArray setup = "#!/bin/sh\nprintf '%s' \"$1\" > \"$1/setup-ran\"\n";
        serve(setup);
        QSignalSpy closed(&window, &Progress::closed);
        window.show();

        find<QPushButton>(&window, "cmdUpdate")->click();

        QCOMPARE(m_shown.size(), 1); // only the success message
        QCOMPARE(closed.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(readFile(marker), m_dir->path().toUtf8(), 10000);
        QCOMPARE(names(), QStringList{"setup-ran"});
    }

    // A second download (or anything else) that puts other bytes under the setup's name after
    // the check changes nothing: what runs is the file that was checked.
    void setupReplacedAfterCheckIsNotWhatRuns()
    {
        Progress window;
        window.setApplicationDir(m_dir->path());
        window.setVerifier(SetupVerifier(m_key.publicPem()));
        const QString marker = m_dir->path() + "/setup-ran";
        const QByteArray genuine = "#!/bin/sh\nprintf genuine > \"$1/setup-ran\"\n";
        const QByteArray other = "#!/bin/sh\nprintf other > \"$1/setup-ran\"\n";
        // While "download completed" is up, every setup-like file in the folder is replaced.
        window.setMessageShower(
            [this, &other](QMessageBox::Icon icon, const QString& title, const QString& message) {
                m_shown.append({icon, title, message});
                replaceWith(setupPath(), other);
                for (const QString& name : names())
                    replaceWith(m_dir->filePath(name), other);
            });
        find<QLineEdit>(&window, "Text")->setText(m_server->url("/update/setup-Quorvia.exe"));
        serve(genuine);
        window.show();

        find<QPushButton>(&window, "cmdUpdate")->click();

        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.at(0).text, Completed);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        QTest::qWait(200); // a second setup would have had its turn
        QCOMPARE(readFile(marker), QByteArray("genuine"));
    }

    void setupThatCannotStartKeepsUpdaterOpen()
    {
        const QByteArray setup(100, 'n');
        serve(setup);
        m_startSucceeds = false;
        QSignalSpy closed(m_window.get(), &Progress::closed);
        m_window->show();
        click("cmdUpdate");
        QCOMPARE(m_started.size(), 1);
        QCOMPARE(m_shown.last().text, SetupNotStarted);
        QCOMPARE(closed.size(), 0);
        QCOMPARE(caption(), DownloadCaption);
        QCOMPARE(names(), QStringList{});
    }

    void errorThenFreshDownload()
    {
        m_window->show();
        // A release file is published, but not its setup yet: 404.
        const QByteArray setup(1800, 'f');
        serve(setup);
        m_server->set("/update/setup-Quorvia.exe",
                      {LocalHttpServer::reply(404, "Not Found", "no such file")});
        click("cmdUpdate");
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.at(0).title, ErrorTitle);
        QVERIFY(m_shown.at(0).text.endsWith('\n' + m_server->url("/update/setup-Quorvia.exe")));
        QCOMPARE(caption(), DownloadCaption);
        QCOMPARE(bar()->value(), 0);
        QCOMPARE(m_started, QList<QByteArray>{});

        serve(setup);
        click("cmdUpdate");
        QCOMPARE(m_started, QList<QByteArray>{setup});
        const auto requests = m_server->requests();
        QCOMPARE(requests.size(), 6); // release, signature, 404; release, signature, setup
        QVERIFY(requests.at(5).startsWith("GET /update/setup-Quorvia.exe "));
        QVERIFY(requests.at(5).contains("\r\nRange: bytes=0-\r\n"));
    }

    void cancelDuringDownload()
    {
        // A long body that stalls after its first part.
        serve(QByteArray(100000, 'c'));
        m_server->set("/update/setup-Quorvia.exe",
                      {LocalHttpServer::reply(200, "OK", {}, {}, 100000) + QByteArray(3000, 'c'), false});
        FileDownloader* downloader = m_window->downloader();
        connect(downloader, &FileDownloader::DownloadProgress, this, [this] {
            QCOMPARE(caption(), CancelCaption);
            QVERIFY(bar()->value() > 0);
            click("cmdUpdate");
        });
        m_window->show();

        click("cmdUpdate");

        QCOMPARE(m_shown.size(), 0);
        QCOMPARE(caption(), DownloadCaption);
        QCOMPARE(bar()->value(), 0);
        QCOMPARE(names(), QStringList{});
    }

    void exitDuringDownloadEndsUpdater()
    {
        serve(QByteArray(100000, 'e'));
        m_server->set("/update/setup-Quorvia.exe",
                      {LocalHttpServer::reply(200, "OK", {}, {}, 100000) + QByteArray(3000, 'e'), false});
        QSignalSpy closed(m_window.get(), &Progress::closed);
        connect(m_window->downloader(), &FileDownloader::DownloadProgress, this,
                [this] { click("Command1"); });
        m_window->show();
        click("cmdUpdate");
        QCOMPARE(closed.size(), 1);
        QCOMPARE(m_started, QList<QByteArray>{});
        QCOMPARE(m_shown.size(), 0);
    }

    void percentageFollowsBar()
    {
        auto* label = find<QLabel>(m_window.get(), "Label4");
        QCOMPARE(find<QTimer>(m_window.get(), "Timer1")->interval(), 1000);
        QVERIFY(find<QTimer>(m_window.get(), "Timer1")->isActive());
        bar()->setValue(37);
        QTRY_COMPARE(label->text(), QStringLiteral("37"));
    }

    // Qt's own buttons in the updater's boxes are Persian, as in the main program. Last, since the
    // translation stays installed.
    void messageBoxButtonsArePersian()
    {
        QVERIFY(quorvia::updater::installPersianQtTranslation(*qApp));
        QMessageBox box(QMessageBox::Critical, "Error", "x", QMessageBox::Ok | QMessageBox::Cancel);
        for (const auto which : {QMessageBox::Ok, QMessageBox::Cancel}) {
            const QString caption = box.button(which)->text();
            QVERIFY2(std::any_of(caption.begin(), caption.end(),
                                 [](QChar c) { return c.script() == QChar::Script_Arabic; }),
                     qPrintable(caption));
        }
    }

private:
    QString setupPath() const { return m_dir->path() + "/setup-Quorvia.exe"; }
    QStringList names() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden); }
    QString caption() const { return find<QPushButton>(m_window.get(), "cmdUpdate")->text(); }
    QProgressBar* bar() const { return find<QProgressBar>(m_window.get(), "ProgressBar"); }
    void click(const QString& name) { find<QPushButton>(m_window.get(), name)->click(); }
    // The release file for a setup: a later version than the installed one unless told.
    static QByteArray releaseFor(const QByteArray& setup, const QByteArray& version = {},
                                 const QByteArray& file = "setup-Quorvia.exe")
    {
        const QByteArray later = QByteArray::number(quorvia::updater::InstalledMajor) + '.' +
                                 QByteArray::number(quorvia::updater::InstalledMinor + 1);
        return "Quorvia release\nversion: " + (version.isEmpty() ? later : version) + "\nfile: " + file +
               "\nlength: " + QByteArray::number(setup.size()) +
               "\nsha256: " + QCryptographicHash::hash(setup, QCryptographicHash::Sha256).toHex() + "\n";
    }
    // Publishes a setup with its release file, signed by the test key unless a signature is given.
    void serve(const QByteArray& setup, std::optional<QByteArray> release = {},
               std::optional<QByteArray> signature = {})
    {
        if (!release)
            release = releaseFor(setup);
        if (!signature)
            signature = m_key.sign(*release);
        m_server->set("/update/setup-Quorvia.exe", {LocalHttpServer::reply(200, "OK", setup)});
        m_server->set("/update/setup-Quorvia.exe.release", {LocalHttpServer::reply(200, "OK", *release)});
        m_server->set("/update/setup-Quorvia.exe.release.sig",
                      {LocalHttpServer::reply(200, "OK", *signature)});
    }
    bool setupRequested() const
    {
        for (const QByteArray& request : m_server->requests())
            if (request.startsWith("GET /update/setup-Quorvia.exe "))
                return true;
        return false;
    }

    TestSigningKey m_key;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<Progress> m_window;
    QList<QByteArray> m_started; // the bytes of each file started
    QStringList m_namesAtStart;  // the folder's files when it was started
    QStringList m_arguments;
    QList<Shown> m_shown;
    bool m_startSucceeds = true;
};

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
