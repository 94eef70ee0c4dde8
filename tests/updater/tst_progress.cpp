#include "FileDownloader.h"
#include "LocalHttpServer.h"
#include "Progress.h"
#include "TestSigningKey.h"
#include "UpdaterTexts.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using quorvia::test::LocalHttpServer;
using quorvia::test::TestSigningKey;
using quorvia::updater::FileDownloader;
using quorvia::updater::Progress;
using quorvia::updater::SetupVerifier;

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

template <typename T> T* child(QWidget* root, const QString& name)
{
    T* w = root->findChild<T*>(name);
    if (!w)
        qFatal("control %s not found", qPrintable(name));
    return w;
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
        m_window->setProgramStarter([this](const QString& path) {
            m_started << path;
            return m_startSucceeds;
        });
        m_window->setMessageShower(
            [this](QMessageBox::Icon icon, const QString& title, const QString& message) {
                m_shown.append({icon, title, message});
                // The file is whole on disk while the success message is up.
                if (title == text(quorvia::updater::SuccessTitle))
                    m_existedAtSuccess = QFile::exists(setupPath());
            });
        child<QLineEdit>(m_window.get(), "Text")->setText(m_server->url("/update/setup-Quorvia.exe"));
        m_started.clear();
        m_shown.clear();
        m_startSucceeds = true;
        m_existedAtSuccess = false;
    }
    void cleanup()
    {
        m_window.reset();
        m_server.reset();
        m_dir.reset();
    }

    void opening()
    {
        QCOMPARE(m_window->windowTitle(), text(quorvia::updater::WindowCaption));
        QCOMPARE(m_window->pos(), QPoint(165, 108));
        QCOMPARE(m_window->size(), QSize(560, 193));
        QVERIFY(!child<QLabel>(m_window.get(), "Label1")->isVisibleTo(m_window.get()));
        QVERIFY(!child<QLineEdit>(m_window.get(), "Text")->isVisibleTo(m_window.get()));
        QCOMPARE(caption(), text(quorvia::updater::DownloadCaption));
        QCOMPARE(child<QLabel>(m_window.get(), "Label3")->text(), QStringLiteral("Quorvia"));
        QCOMPARE(m_window->destination(), m_dir->path() + "/setup-Quorvia.exe");
        // A secure-scheme address yields no file name: the destination is the folder itself.
        child<QLineEdit>(m_window.get(), "Text")->setText("https://quorvia.ir/update/setup-Quorvia.exe");
        QCOMPARE(m_window->destination(), m_dir->path() + "/");
    }

    void verifiedSetupStartsAndUpdaterEnds()
    {
        const QByteArray setup(3000, 's');
        serve(setup, m_key.sign(setup));
        QSignalSpy closed(m_window.get(), &Progress::closed);
        m_window->show();

        click("cmdUpdate");

        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.at(0).title, text(quorvia::updater::SuccessTitle));
        QCOMPARE(m_shown.at(0).text, text(quorvia::updater::Completed));
        QCOMPARE(m_shown.at(0).icon, QMessageBox::Information);
        QVERIFY(m_existedAtSuccess);
        QCOMPARE(m_started, QStringList{setupPath()});
        QCOMPARE(closed.size(), 1);
        QVERIFY(!m_window->isVisible());
        QFile file(setupPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), setup);
        QVERIFY(m_server->requests().at(1).startsWith("GET /update/setup-Quorvia.exe.sig "));
    }

    void unverifiedSetupIsDeletedAndNotStarted_data()
    {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong signature") << "wrong" << text(quorvia::updater::SignatureInvalid);
        QTest::newRow("signature of other bytes") << "other" << text(quorvia::updater::SignatureInvalid);
        QTest::newRow("no signature published") << "missing" << text(quorvia::updater::SignatureMissing);
    }
    void unverifiedSetupIsDeletedAndNotStarted()
    {
        QFETCH(QString, signature);
        QFETCH(QString, message);
        const QByteArray setup(2500, 'u');
        QByteArray sig = m_key.sign(setup);
        if (signature == "wrong")
            sig[0] = static_cast<char>(sig[0] ^ 0x40);
        else if (signature == "other")
            sig = m_key.sign("a different setup");
        serve(setup, signature == "missing" ? std::optional<QByteArray>() : sig);
        QSignalSpy closed(m_window.get(), &Progress::closed);
        m_window->show();

        click("cmdUpdate");

        QCOMPARE(m_shown.size(), 2);
        QCOMPARE(m_shown.at(1).title, text(quorvia::updater::ErrorTitle));
        QCOMPARE(m_shown.at(1).icon, QMessageBox::Critical);
        QCOMPARE(m_shown.at(1).text, message);
        QCOMPARE(m_started, QStringList{});
        QVERIFY(!QFile::exists(setupPath()));
        QCOMPARE(closed.size(), 0);
        QVERIFY(m_window->isVisible());
        QCOMPARE(caption(), text(quorvia::updater::DownloadCaption));
        QCOMPARE(bar()->value(), 0);
    }

    // The real starter: a verified setup arrives as plain bytes and must still be run.
    void verifiedScriptReallyStarts()
    {
        Progress window;
        window.setApplicationDir(m_dir->path());
        window.setVerifier(SetupVerifier(m_key.publicPem()));
        window.setMessageShower([this](QMessageBox::Icon icon, const QString& title, const QString& message) {
            m_shown.append({icon, title, message});
        });
        child<QLineEdit>(&window, "Text")->setText(m_server->url("/update/setup-Quorvia.exe"));
        const QString marker = m_dir->path() + "/setup-ran";
        const QByteArray setup = "#!/bin/sh\necho ran > '" + marker.toUtf8() + "'\n";
        serve(setup, m_key.sign(setup));
        QSignalSpy closed(&window, &Progress::closed);
        window.show();

        child<QPushButton>(&window, "cmdUpdate")->click();

        QCOMPARE(m_shown.size(), 1); // only the success message
        QCOMPARE(closed.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        const QFile::Permissions mode = QFile::permissions(setupPath());
        QVERIFY(mode.testFlag(QFile::ExeOwner) && mode.testFlag(QFile::ExeGroup) &&
                mode.testFlag(QFile::ExeOther));
        QVERIFY(!mode.testFlag(QFile::WriteGroup) && !mode.testFlag(QFile::WriteOther));
    }

    void setupThatCannotStartKeepsUpdaterOpen()
    {
        const QByteArray setup(100, 'n');
        serve(setup, m_key.sign(setup));
        m_startSucceeds = false;
        QSignalSpy closed(m_window.get(), &Progress::closed);
        m_window->show();
        click("cmdUpdate");
        QCOMPARE(m_started.size(), 1);
        QCOMPARE(m_shown.last().text, text(quorvia::updater::SetupNotStarted));
        QCOMPARE(closed.size(), 0);
        QCOMPARE(caption(), text(quorvia::updater::DownloadCaption));
    }

    void errorThenFreshDownload()
    {
        m_window->show();
        click("cmdUpdate"); // nothing published yet: 404
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.at(0).title, text(quorvia::updater::ErrorTitle));
        QVERIFY(m_shown.at(0).text.contains('"' + m_server->url("/update/setup-Quorvia.exe") + '"'));
        QCOMPARE(caption(), text(quorvia::updater::DownloadCaption));
        QCOMPARE(bar()->value(), 0);
        QCOMPARE(m_started, QStringList{});

        const QByteArray setup(1800, 'f');
        serve(setup, m_key.sign(setup));
        click("cmdUpdate");
        QCOMPARE(m_started, QStringList{setupPath()});
        const auto requests = m_server->requests();
        QCOMPARE(requests.size(), 3); // 404, the setup, its signature
        QVERIFY(requests.at(1).contains("\r\nRange: bytes=0-\r\n"));
    }

    void cancelDuringDownload()
    {
        // A long body that stalls after its first part.
        m_server->set("/update/setup-Quorvia.exe",
                      {LocalHttpServer::reply(200, "OK", {}, {}, 100000) + QByteArray(3000, 'c'), false});
        FileDownloader* downloader = m_window->downloader();
        connect(downloader, &FileDownloader::DownloadProgress, this, [this] {
            QCOMPARE(caption(), text(quorvia::updater::CancelCaption));
            QVERIFY(bar()->value() > 0);
            click("cmdUpdate");
        });
        m_window->show();

        click("cmdUpdate");

        QCOMPARE(m_shown.size(), 0);
        QCOMPARE(caption(), text(quorvia::updater::DownloadCaption));
        QCOMPARE(bar()->value(), 0);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    void exitDuringDownloadEndsUpdater()
    {
        m_server->set("/update/setup-Quorvia.exe",
                      {LocalHttpServer::reply(200, "OK", {}, {}, 100000) + QByteArray(3000, 'e'), false});
        QSignalSpy closed(m_window.get(), &Progress::closed);
        connect(m_window->downloader(), &FileDownloader::DownloadProgress, this,
                [this] { click("Command1"); });
        m_window->show();
        click("cmdUpdate");
        QCOMPARE(closed.size(), 1);
        QCOMPARE(m_started, QStringList{});
        QCOMPARE(m_shown.size(), 0);
    }

    void percentageFollowsBar()
    {
        auto* label = child<QLabel>(m_window.get(), "Label4");
        QCOMPARE(child<QTimer>(m_window.get(), "Timer1")->interval(), 1000);
        QVERIFY(child<QTimer>(m_window.get(), "Timer1")->isActive());
        bar()->setValue(37);
        QTRY_COMPARE(label->text(), QStringLiteral("37"));
    }

private:
    QString setupPath() const { return m_dir->path() + "/setup-Quorvia.exe"; }
    QString caption() const { return child<QPushButton>(m_window.get(), "cmdUpdate")->text(); }
    QProgressBar* bar() const { return child<QProgressBar>(m_window.get(), "ProgressBar"); }
    void click(const QString& name) { child<QPushButton>(m_window.get(), name)->click(); }
    void serve(const QByteArray& setup, const std::optional<QByteArray>& signature)
    {
        m_server->set("/update/setup-Quorvia.exe", {LocalHttpServer::reply(200, "OK", setup)});
        if (signature)
            m_server->set("/update/setup-Quorvia.exe.sig", {LocalHttpServer::reply(200, "OK", *signature)});
    }

    TestSigningKey m_key;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<Progress> m_window;
    QStringList m_started;
    QList<Shown> m_shown;
    bool m_startSucceeds = true;
    bool m_existedAtSuccess = false;
};

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
