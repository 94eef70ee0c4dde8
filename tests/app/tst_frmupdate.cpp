/*
 * Drives the update window against a local HTTP server and checks what it shows, starts and ends
 * for different answers. A click on Command1 fetches the version file and compares its leading
 * number with the running version; the result is either a started updater and an ended program, or
 * a message. Starting and ending are replaced by callbacks that only write to members of the test
 * class, so the test process survives. Server and window are built anew before each test. Two
 * tests build a second window to see what it reads from quorvia.ini.
 */
#include "../updater/LocalHttpServer.h"
#include "AppFixture.h"
#include "WidgetAccess.h"
#include "core/AppDir.h"
#include "kit/Dialogs.h"
#include "update/FrmUpdate.h"
#include "update/UpdateAddresses.h"
#include "update/VersionNumber.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::find;
using quorvia::test::LocalHttpServer;

namespace {

// The window's texts as the clinic reads them, written out here so that a changed letter fails.
const QString Instruction = QStringLiteral(
    u"جهت به روز رساني نرم افزار ابتدا اتصال به اينترنت را چک کنيد سپس روي دکمه آپديت کليک کنيد");
// The Persian texts are spelled with the Arabic yeh (ي, U+064A). QString compares code by code, so
// the look-alike Persian yeh (U+06CC) in the window or here would fail the comparison.
const QString CheckCaption = QStringLiteral(u"بررسي آپديت جديد");
const QString ExitCaption = QStringLiteral(u"خروج");
const QString PleaseWait = QStringLiteral(u"Please wait...");
// The space at the end is part of the text, because expectOnlyMessage compares whole strings. An
// up-to-date program and a failed fetch share this message.
const QString LatestOrOffline =
    QStringLiteral(u"شما آخرين ورژن نرم افزار را داريد و يا اينکه ارتباط شما با اينترنت برقرار نمي باشد ");
const QString UpdaterMissing = QStringLiteral(u"برنامه بروز رساني پيدا نشد يا اجرا نشد");
const QString ByPackageManager = QStringLiteral(
    u"اين نسخه با مدير بسته هاي سيستم نصب شده است؛ بروز رساني آن هم از همان راه (apt) انجام مي شود");

const QString RunningVersion =
    QStringLiteral("Quorvia %1.%2").arg(QUORVIA_VERSION_MAJOR).arg(QUORVIA_VERSION_MINOR);

} // namespace

// QtTest runs the private slots as tests, pairs a slot with the one named after it plus _data, and
// calls init and cleanup around every data row. The members below therefore carry nothing from one
// row to the next.
class TestFrmUpdate : public QObject {
    Q_OBJECT

private slots:
    // A failure here makes QtTest skip the tests. Major 2 and minor 2 give 22, so the answers 21,
    // 22 and 23 in check_data lie just below, at and above it.
    void initTestCase()
    {
        // The answers below assume the running version is 2.2 (compared as 22).
        QCOMPARE(comparedVersion(QUORVIA_VERSION_MAJOR, QUORVIA_VERSION_MINOR), 22.0);
    }
    void init()
    {
        QVERIFY(m_app.start(AppFixture::Databases::None, AppFixture::AutoConfirm::AsShipped));
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->listening());
        m_window = std::make_unique<FrmUpdate>();
        m_window->setVersionFileUrl(m_server->url("/LastVersion.txt"));
        // The starter records the path before it reports the result, so a failed start is counted
        // too. It reads m_startSucceeds when it is called, which lets a test change the outcome
        // after init.
        m_window->setProgramStarter([this](const QString& path) {
            m_started << path;
            return m_startSucceeds;
        });
        m_window->setProgramEnder([this] { ++m_ended; });
        m_started.clear();
        m_ended = 0;
        m_startSucceeds = true;
    }
    // The window goes before the server it talks to. Dropping the server also matters because
    // request handlers set by the tests refer to local variables of a test that has returned.
    void cleanup()
    {
        m_window.reset();
        m_server.reset();
        m_app.stop();
    }

    void opening()
    {
        QCOMPARE(m_window->windowTitle(), RunningVersion);
        QCOMPARE(find<QLabel>(m_window.get(), "Label1")->text(), RunningVersion);
        QCOMPARE(find<QLabel>(m_window.get(), "SkinLabel1")->text(), Instruction);
        QCOMPARE(find<QPushButton>(m_window.get(), "Command1")->text(), CheckCaption);
        QCOMPARE(find<QPushButton>(m_window.get(), "Command2")->text(), ExitCaption);
        QCOMPARE(m_window->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(FrmUpdate::updaterPath(), appFile("quorviaupdate"));
    }

    // The compared number is the two parts written side by side: 2 and 10 give 210, while 3 and 0
    // give 30. A rule of ten times major plus minor would give 30 for both, so the middle row
    // tells the two apart.
    void versionForms_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<double>("compared");
        QTest::newRow("2.2") << 2 << 2 << 22.0;
        QTest::newRow("2.10 counts above 3.0") << 2 << 10 << 210.0;
        QTest::newRow("3.0") << 3 << 0 << 30.0;
    }
    void versionForms()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(double, compared);
        QCOMPARE(comparedVersion(major, minor), compared);
        QCOMPARE(shownVersion(major, minor), QStringLiteral("Quorvia %1.%2").arg(major).arg(minor));
    }

    // The rows fix how the text is read: leading blanks, tabs and line feeds are skipped, digits
    // with at most one point are taken, and the next other character ends the number. Text without
    // a number gives 0, which cannot count as newer than 22.
    void versionFileText_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<double>("number");
        QTest::newRow("plain") << "23" << 23.0;
        QTest::newRow("blank, number, word") << " 23 latest" << 23.0;
        QTest::newRow("tabs and line feeds first") << "\t\n\n 24\n" << 24.0;
        QTest::newRow("decimal") << "2.3" << 2.3;
        QTest::newRow("second point ends it") << "2.3.4" << 2.3;
        QTest::newRow("digits then text") << "25beta" << 25.0;
        QTest::newRow("carriage return ends it") << "23\r\n" << 23.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "<html>Not Found</html>" << 0.0;
        QTest::newRow("point alone") << "." << 0.0;
    }
    void versionFileText()
    {
        QFETCH(QString, content);
        QFETCH(double, number);
        QCOMPARE(leadingVersionNumber(content), number);
    }

    void check_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("newer");
        const auto ok = [](const QByteArray& body) { return LocalHttpServer::reply(200, "OK", body); };
        QTest::newRow("same version") << ok("22") << false;
        QTest::newRow("newer version") << ok("23") << true;
        QTest::newRow("older version") << ok("21") << false;
        // The file has to carry the joined form. The text 2.3 is read as the number 2.3, below 22,
        // so version 2.3 is announced as 23.
        QTest::newRow("2.3 is below 22") << ok("2.3") << false;
        QTest::newRow("blank, 23, a word") << ok(" 23 new") << true;
        QTest::newRow("version with line end") << ok("30\r\n") << true;
        QTest::newRow("empty answer") << ok("") << false;
        QTest::newRow("garbage") << ok("<html><body>hello</body></html>") << false;
        // An error page is no version, whatever number it starts with.
        QTest::newRow("error page with a number")
            << LocalHttpServer::reply(404, "Not Found", "404 Not Found") << false;
        QTest::newRow("server error") << LocalHttpServer::reply(500, "Internal Server Error", "99") << false;
    }
    // The checks after click() do not wait, so they rely on the click returning only when the
    // fetch is over and a message, if there is one, has been answered.
    void check()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, newer);
        m_server->set("/LastVersion.txt", {answer});
        auto* command1 = find<QPushButton>(m_window.get(), "Command1");
        // While the fetch waits, the window says so and cannot be asked twice.
        QString titleWhileWaiting;
        // Both flags start with the value that fails the test, so a handler that never ran cannot
        // pass unnoticed.
        bool enabledWhileWaiting = true;
        bool busyWhileWaiting = false;
        // Runs when the request has reached the server, while the window is still waiting. It only
        // records what it sees: a QVERIFY inside the lambda would leave the lambda and not the
        // test.
        m_server->onRequest([&](const QByteArray&) {
            titleWhileWaiting = m_window->windowTitle();
            enabledWhileWaiting = command1->isEnabled();
            busyWhileWaiting =
                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        Dialogs::setNextAnswer(QMessageBox::Ok);
        m_window->show();

        command1->click();

        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(m_server->requests().first().startsWith("GET /LastVersion.txt "));
        QCOMPARE(titleWhileWaiting, PleaseWait);
        QVERIFY(!enabledWhileWaiting);
        QVERIFY(busyWhileWaiting);
        // Override cursors form a stack in QApplication, which outlives the window. One that is
        // not restored would stay for the rows that follow.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        if (newer) {
            QCOMPARE(m_started, QStringList{appFile("quorviaupdate")});
            QCOMPARE(m_ended, 1);
            QCOMPARE(m_window->result(), int(QDialog::Accepted));
            QVERIFY(!m_window->isVisible());
            QCOMPARE(Dialogs::log().size(), 0);
        } else {
            QCOMPARE(m_started, QStringList{});
            QCOMPARE(m_ended, 0);
            expectOnlyMessage(LatestOrOffline, QMessageBox::Information);
            QVERIFY(m_window->isVisible());
            QCOMPARE(m_window->windowTitle(), RunningVersion);
            QVERIFY(command1->isEnabled());
        }
    }

    void unreachableServer()
    {
        quint16 port = 0;
        {
            // Port 0 lets the system choose a free port. The probe closes at the end of the block,
            // so the number then belongs to a port where nothing listens and the connection is
            // refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        m_window->setVersionFileUrl(QStringLiteral("http://127.0.0.1:%1/LastVersion.txt").arg(port));
        Dialogs::setNextAnswer(QMessageBox::Ok);
        find<QPushButton>(m_window.get(), "Command1")->click();
        expectOnlyMessage(LatestOrOffline, QMessageBox::Information);
        QCOMPARE(m_started, QStringList{});
        QCOMPARE(m_ended, 0);
        QVERIFY(find<QPushButton>(m_window.get(), "Command1")->isEnabled());
    }

    // The updater is tried once and reports failure. The program must be ended only after a
    // successful start, or the user would be left with neither.
    void updaterThatCannotStartKeepsProgramRunning()
    {
        m_server->set("/LastVersion.txt", {LocalHttpServer::reply(200, "OK", "23")});
        m_startSucceeds = false;
        Dialogs::setNextAnswer(QMessageBox::Ok);
        m_window->show();
        find<QPushButton>(m_window.get(), "Command1")->click();
        QCOMPARE(m_started.size(), 1);
        QCOMPARE(m_ended, 0);
        expectOnlyMessage(UpdaterMissing, QMessageBox::Critical);
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->windowTitle(), RunningVersion);
        QVERIFY(find<QPushButton>(m_window.get(), "Command1")->isEnabled());
    }

    void closing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("exit button") << false;
        QTest::newRow("Esc") << true;
    }
    void closing()
    {
        QFETCH(bool, escape);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        if (escape)
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
        else
            find<QPushButton>(m_window.get(), "Command2")->click();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_window->result(), int(QDialog::Rejected));
        QCOMPARE(m_server->requests().size(), 0);
        QCOMPARE(m_ended, 0);
    }

    // The version file's address comes from the [update] section of quorvia.ini when it names one.
    void versionFileAddressFromIni()
    {
        QCOMPARE(UpdateAddresses::versionFile(), UpdateAddresses::defaultVersionFile());
        QFile ini(appFile("quorvia.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[update]\nversion=" + m_server->url("/mirror/LastVersion.txt").toUtf8() + "\n");
        ini.close();
        m_server->set("/mirror/LastVersion.txt", {LocalHttpServer::reply(200, "OK", "23")});
        // A second window is needed, because m_window was built before the file existed and was
        // given its address directly in init.
        FrmUpdate window;
        window.setProgramStarter([this](const QString& path) {
            m_started << path;
            return true;
        });
        window.setProgramEnder([this] { ++m_ended; });
        window.show();
        find<QPushButton>(&window, "Command1")->click();
        QVERIFY(m_server->requests().value(0).startsWith("GET /mirror/LastVersion.txt "));
        QCOMPARE(m_ended, 1);
    }

    // A copy installed by the system's package manager is updated by it: the window says so and
    // neither asks the server nor starts the updater, even with a newer version published.
    void packagedCopyLeavesUpdatesToThePackageManager()
    {
        QFile ini(appFile("quorvia.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[data]\nfolder=" + m_app.path().toUtf8() +
                  "\n[update]\npackaged=true\nversion=" + m_server->url("/LastVersion.txt").toUtf8() + "\n");
        ini.close();
        m_server->set("/LastVersion.txt", {LocalHttpServer::reply(200, "OK", "23")});
        FrmUpdate window;
        window.setProgramStarter([this](const QString& path) {
            m_started << path;
            return true;
        });
        window.setProgramEnder([this] { ++m_ended; });
        window.show();
        QCOMPARE(find<QLabel>(&window, "SkinLabel1")->text(), ByPackageManager);
        auto* check = find<QPushButton>(&window, "Command1");
        QVERIFY(!check->isEnabled());
        QTest::mouseClick(check, Qt::LeftButton);
        QTest::keyClick(check, Qt::Key_Space);
        // Gives a request or message queued by the events above time to appear before the counts
        // are read.
        QTest::qWait(50);
        QCOMPARE(m_server->requests().size(), 0);
        QCOMPARE(m_started, QStringList{});
        QCOMPARE(m_ended, 0);
        QCOMPARE(Dialogs::log().size(), 0);
    }

    // Closing the window while the version file is on its way ends the check: whatever the
    // server answers afterwards, nothing is shown, started or ended.
    void closingDuringCheckEndsIt_data()
    {
        // The answer decides which late reaction could occur: 23 would start the updater and end
        // the program, 22 would show the message.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("answer");
        const QByteArray newer = LocalHttpServer::reply(200, "OK", "23");
        const QByteArray same = LocalHttpServer::reply(200, "OK", "22");
        QTest::newRow("exit button, newer version") << "exit button" << newer;
        QTest::newRow("exit button, same version") << "exit button" << same;
        QTest::newRow("Esc, newer version") << "Esc" << newer;
        QTest::newRow("window closed, newer version") << "close" << newer;
        QTest::newRow("window closed, same version") << "close" << same;
    }
    void closingDuringCheckEndsIt()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, answer);
        m_server->set("/LastVersion.txt", {answer});
        // Closes the window from inside the request handler, while the click on Command1 has not
        // returned yet. A value of how other than the first two ends in close(), so a new way
        // needs its own branch.
        m_server->onRequest([&](const QByteArray&) {
            if (how == "exit button")
                find<QPushButton>(m_window.get(), "Command2")->click();
            else if (how == "Esc")
                QTest::keyClick(m_window.get(), Qt::Key_Escape);
            else
                m_window->close();
        });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

        find<QPushButton>(m_window.get(), "Command1")->click();
        QTest::qWait(50); // any late reaction would have run by now

        QCOMPARE(m_started, QStringList{});
        QCOMPARE(m_ended, 0);
        QCOMPARE(Dialogs::log().size(), 0);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_window->result(), int(QDialog::Rejected));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

private:
    // A failing QCOMPARE returns from this helper only; the failure is recorded and the calling
    // test runs on. The size is checked first because first() must not be called on an empty list.
    void expectOnlyMessage(const QString& message, QMessageBox::Icon icon)
    {
        const auto log = Dialogs::log();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().text, message);
        QCOMPARE(log.first().title, QStringLiteral("Quorvia"));
        QCOMPARE(log.first().icon, icon);
    }

    AppFixture m_app;
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<FrmUpdate> m_window;
    QStringList m_started;
    int m_ended = 0;
    bool m_startSucceeds = true;
};

QTEST_MAIN(TestFrmUpdate)
#include "tst_frmupdate.moc"
