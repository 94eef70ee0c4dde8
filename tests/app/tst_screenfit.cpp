// Every window fits the screens clinics use, down to 1280 x 720 logical pixels (a 1920 x 1080
// laptop at 150 %), and opens on screen.

#include "AppFixture.h"
#include "answersheet/Frmpas2.h"
#include "backup/ExitWindowLauncher.h"
#include "backup/Frmbackup.h"
#include "backup/exitpro.h"
#include "exchange/Frmp.h"
#include "main/About.h"
#include "main/Frm1.h"
#include "report/Frm3.h"
#include "report/ReportPreview.h"
#include "report/ReportTemplate.h"
#include "scoring/FrmkLID.h"
#include "subjects/FrmCode.h"
#include "subjects/FrmExport.h"
#include "subjects/Frmaudit.h"
#include "testwindow/FrmTest.h"
#include "update/FrmUpdate.h"

#include <QProcess>
#include <QScreen>
#include <QTemporaryFile>
#include <QtTest>

#include <functional>
#include <memory>

using namespace quorvia;
using quorvia::test::AppFixture;

namespace {

// What the window manager adds around a window: a title bar and a thin border.
constexpr int TitleBar = 32;
// Counted on both sides and at the bottom, so a frame adds 8 to the width and 32 + 4 = 36 to the
// height. On a 1280 x 720 screen a framed window may itself be at most 1272 x 684.
constexpr int Border = 4;

} // namespace

// Runs one check for each row of the window table. Qt Test calls init() and cleanup() around each
// row, so a window is always made in a freshly started fixture.
class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { AppFixture::installFonts(); }
    void init() { QVERIFY(m_app.start()); }
    void cleanup() { m_app.stop(); }

    void everyWindowFits_data();
    void everyWindowFits();

private:
    AppFixture m_app;
};

using WindowMaker = std::function<QWidget*()>;
// Lets the maker be a column type that addColumn and QFETCH can handle; it has to stand at global
// scope, ahead of its first use there.
Q_DECLARE_METATYPE(WindowMaker)

void TestScreenFit::everyWindowFits_data()
{
    // The table holds functions that make windows, not windows, because it is filled before init()
    // has started the fixture for a row.
    QTest::addColumn<WindowMaker>("make");
    QTest::addColumn<bool>("placed"); // the program places it; otherwise the window manager does
    QTest::newRow("main window") << WindowMaker([] { return new Frm1; }) << true;
    QTest::newRow("test window") << WindowMaker([] { return new FrmTest; }) << true;
    QTest::newRow("answer sheet") << WindowMaker([] { return new Frmpas2; }) << true;
    QTest::newRow("scoring window") << WindowMaker([] { return new FrmkLID; }) << true;
    QTest::newRow("chart window") << WindowMaker([] { return new Frm3; }) << true;
    QTest::newRow("subject directory") << WindowMaker([] { return new FrmCode; }) << false;
    QTest::newRow("research export") << WindowMaker([] { return new FrmExport; }) << false;
    QTest::newRow("audit trail") << WindowMaker([] { return new Frmaudit; }) << false;
    QTest::newRow("subject file") << WindowMaker([] { return new Frmp; }) << false;
    QTest::newRow("backup window") << WindowMaker([] { return new Frmbackup; }) << false;
    // openExitWindow() hands back no window here, so it is looked up among the top-level widgets.
    // If none is found, the null result fails the test at its first check. The cast gives both
    // returns the same type, which the lambda needs.
    QTest::newRow("exit window") << WindowMaker([] {
        openExitWindow({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<exitpro*>(w))
                return w;
        return static_cast<QWidget*>(nullptr);
    }) << true;
    QTest::newRow("about window") << WindowMaker([] { return new About; }) << false;
    QTest::newRow("update window") << WindowMaker([] { return new FrmUpdate; }) << false;
    // A preview needs a report to show: one detail band without elements and one data row are
    // enough here.
    QTest::newRow("print preview") << WindowMaker([] {
        ReportBand detail{QString::fromLatin1(ReportTemplate::DetailBand), 15000, {}};
        ReportTemplate report(QStringLiteral("نمونه"), {detail});
        report.setDataSourceRows(1);
        return new ReportPreview(report);
    }) << true;
}

void TestScreenFit::everyWindowFits()
{
    QFETCH(WindowMaker, make);
    QFETCH(bool, placed);
    // Owns the window for this row, so it is deleted before cleanup() stops the fixture.
    std::unique_ptr<QWidget> window(make());
    QVERIFY(window);
    window->show();
    // Size and position are read only after the window has appeared, as showing it can still
    // change them.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect screen = window->screen()->availableGeometry();
    // The look script runs this on a real display of its own size and keeps a picture of it.
    const QString lookDir = qEnvironmentVariable("QUORVIA_LOOK_DIR");
    if (lookDir.isEmpty()) {
        // Makes sure the screen described in main() is in use; otherwise the fit would be judged
        // against some other size.
        QCOMPARE(screen.size(), QSize(1280, 720));
    } else {
        // Gives the real display time to draw before the picture is taken.
        QTest::qWait(700);
        // The row name becomes the file name: "main window" is saved as main-window.png.
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        // Takes the whole screen, not just the window, so frame and placement can be seen. The
        // call waits for the tool to finish, while the window is still open.
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                     lookDir + u'/' + name + QStringLiteral(".png")});
    }
    // A top-level window's position is its frame's; the frame adds a title bar and a border.
    const bool framed = !(window->windowFlags() & Qt::FramelessWindowHint);
    // size() leaves out the frame. A framed window of 1000 x 600 counts as 1008 x 636; a frameless
    // one counts as it is.
    const QSize outer = window->size() + (framed ? QSize(2 * Border, TitleBar + Border) : QSize());
    const QString where = QStringLiteral("%1: %2,%3 %4 x %5 on a screen of %6 x %7")
                              .arg(window->objectName())
                              .arg(window->x())
                              .arg(window->y())
                              .arg(outer.width())
                              .arg(outer.height())
                              .arg(screen.width())
                              .arg(screen.height());
    // Size is checked for each window, position only for those the program places itself. The text
    // built above tells which window failed and by how much.
    QVERIFY2(outer.width() <= screen.width() && outer.height() <= screen.height(), qPrintable(where));
    if (placed)
        QVERIFY2(screen.contains(QRect(window->pos(), outer)), qPrintable(where));
}

// Written out instead of using a Qt Test main macro because the platform and its screen must be in
// the environment before QApplication is constructed.
int main(int argc, char* argv[])
{
    // A screen of 1280 x 720 logical pixels, as the offscreen platform lets a test describe it.
    QTemporaryFile screens;
    if (!screens.open())
        return 2;
    screens.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1280, "height": 720,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // The platform plugin opens the file by name while this handle is still open, so the buffered
    // text has to reach the disk first. The file is removed when screens goes out of scope, after
    // the tests have run.
    screens.flush();
    // With a picture folder set, the platform is left alone so that the windows open on the real
    // display.
    if (qEnvironmentVariableIsEmpty("QUORVIA_LOOK_DIR"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    // Set before any window exists, so the layouts are measured in their right-to-left form.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    TestScreenFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
