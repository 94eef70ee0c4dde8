/*
 * Drives a real exitpro with simulated pointer moves, clicks, keys and window closes, then checks
 * which windows are left on screen and whether an end of the program was requested. init() starts
 * the fixture and shows a window whose programEndRequested signal is counted by m_ended, and
 * cleanup() destroys what the test left behind before the fixture stops. Two tests delete that
 * window first, because they need the one that the program itself opens. Closed windows are
 * destroyed through posted events, so tests call flushDeletes() before they look at the result.
 */
#include "AppFixture.h"
#include "WidgetAccess.h"
#include "backup/ExitWindowLauncher.h"
#include "backup/Frmbackup.h"
#include "backup/PictureButton.h"
#include "backup/exitpro.h"
#include "common/Twips.h"
#include "core/Database.h"
#include "kit/Dialogs.h"
#include "main/Frm1.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace quorvia;
using quorvia::test::AppFixture;
using quorvia::test::find;

namespace {

// blinkA is these words with a space in front, so a comparison with blinkA cannot succeed until
// the caption has changed at least once.
const QString initialCaption = QStringLiteral("تهيه نسخه پشتيبان");
const QString blinkA = QStringLiteral(" تهيه نسخه پشتيبان");
const QString blinkB = QStringLiteral("پشتيبان گيري");

// Hidden main windows are left out: the tests ask what the user has on screen, not which objects
// still exist.
QList<Frm1*> visibleMainWindows()
{
    QList<Frm1*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<Frm1*>(w); main && main->isVisible())
            found << main;
    return found;
}

// deleteLater() and WA_DeleteOnClose only post a deletion, which normally waits for the event
// loop. Sending that event type by hand destroys the objects here and now, so a QPointer checked
// on the next line is already null.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns null when no such window is on screen, so callers must check. With two visible windows
// of the same type the first in Qt's list wins, which is why tests get rid of init()'s window
// before using such a search.
template <typename T> T* visibleWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(w); found && found->isVisible())
            return found;
    return nullptr;
}

bool anyWindowVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}

} // namespace

class TestExitpro : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithNormalPicturesAndTheQuestion();
    void hoverSwapsPictures_data();
    void hoverSwapsPictures();
    void confirmWithoutBackupEndsProgram_data();
    void confirmWithoutBackupEndsProgram();
    void confirmWithBackupHandsOverToBackupWindow();
    void cancelBringsBackNewMainWindow();
    void picturesAnswerTheKeyboard_data();
    void picturesAnswerTheKeyboard();
    void captionBlinksAndKeepsTheTick();
    void launcherShowsItNonModallyInPlace();
    void everyWayOfClosingLeavesAWindowOrEnds_data();
    void everyWayOfClosingLeavesAWindowOrEnds();

private:
    // The point is in the widget's own coordinates; the default lies just inside its top left
    // corner.
    void hover(QWidget* w, QPoint at = {5, 5}) { QTest::mouseMove(w, at); }

    AppFixture m_app;
    // The window may destroy itself during a test. The QPointer then turns null, which the cancel
    // test checks and which keeps the delete in cleanup() from freeing it twice.
    QPointer<exitpro> m_window;
    // Recorded signals stay in the spy after the window is gone, so the count can still be read
    // once a test has closed it.
    std::unique_ptr<QSignalSpy> m_ended;
};

void TestExitpro::initTestCase()
{
    AppFixture::installFonts();
}

void TestExitpro::init()
{
    QVERIFY(m_app.start(AppFixture::Databases::Open, AppFixture::AutoConfirm::AsShipped));
    m_window = new exitpro(&Frm1::openNew);
    // Makes close() destroy the window as well as hide it.
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    // Connected before show(), so a request sent while the window opens would be counted too.
    m_ended = std::make_unique<QSignalSpy>(m_window.data(), &exitpro::programEndRequested);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestExitpro::cleanup()
{
    m_ended.reset();
    // Deleting a null pointer does nothing, so this also holds for tests in which the window has
    // already gone.
    delete m_window.data();
    // Main windows and further exit windows opened during the test have no other owner here.
    // deleteLater() keeps the pointers in this list valid until the loop is over, even if one
    // window owns another.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Frm1*>(w) || qobject_cast<exitpro*>(w))
            w->deleteLater();
    // The windows have to be gone before the fixture they were running on is stopped.
    flushDeletes();
    m_app.stop();
}

void TestExitpro::opensWithNormalPicturesAndTheQuestion()
{
    QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(m_window->windowFlags() & Qt::Tool); // not in the task bar
    // Measures are given in twips, 1/1440 inch. At 96 dots per inch 15 twips make a pixel, so 4365
    // by 3330 would be 291 by 222 pixels.
    QCOMPARE(m_window->size(), pxRect(0, 0, 4365, 3330).size());
    QCOMPARE(m_window->palette().color(QPalette::Window), QColor(0, 192, 192));
    QCOMPARE(find<QLabel>(m_window, "Label1")->text(),
             QStringLiteral("آيا براي خروج از برنامه اطمينان داريد"));
    auto* box = find<QCheckBox>(m_window, "Check1");
    QVERIFY(!box->isChecked());
    QCOMPARE(box->text(), initialCaption);
    QCOMPARE(m_window->windowTitle(), initialCaption);

    for (const char* name : {"k1", "c1"})
        QVERIFY2(find<PictureButton>(m_window, name)->isVisible(), name);
    for (const char* name : {"k2", "c2"})
        QVERIFY2(!find<PictureButton>(m_window, name)->isVisible(), name);
    // Both pictures of a pair have the same rectangle, so showing one and hiding the other looks
    // like a single button lighting up, and the pointer is still over the pair after the swap.
    QCOMPARE(find<PictureButton>(m_window, "k1")->geometry(), pxRect(2460, 2220, 1440, 525));
    QCOMPARE(find<PictureButton>(m_window, "k2")->geometry(), pxRect(2460, 2220, 1440, 525));
    QCOMPARE(find<PictureButton>(m_window, "c1")->geometry(), pxRect(360, 2220, 1440, 525));
    QCOMPARE(find<PictureButton>(m_window, "c2")->geometry(), pxRect(360, 2220, 1440, 525));
    QCOMPARE(find<PictureButton>(m_window, "k1")->cursor().shape(), Qt::PointingHandCursor);
    // The two looks differ.
    QVERIFY(find<PictureButton>(m_window, "k1")->picture().toImage() !=
            find<PictureButton>(m_window, "k2")->picture().toImage());

    const QList<QTimer*> timers = m_window->findChildren<QTimer*>();
    for (const char* name : {"Timer2", "Timer3", "tmCaptionAnimate"}) {
        auto* t = find<QTimer>(m_window, name);
        QVERIFY2(t && t->isActive() && t->interval() == 500, name);
    }
}

void TestExitpro::hoverSwapsPictures_data()
{
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("lit");
    QTest::newRow("confirm") << "k1"
                             << "k2";
    QTest::newRow("cancel") << "c1"
                            << "c2";
}

void TestExitpro::hoverSwapsPictures()
{
    QFETCH(QString, normal);
    QFETCH(QString, lit);
    hover(find<PictureButton>(m_window, normal));
    QVERIFY(!find<PictureButton>(m_window, normal)->isVisible());
    QVERIFY(find<PictureButton>(m_window, lit)->isVisible());
    // Back over the background: both pairs show their normal pictures again.
    hover(m_window, {m_window->width() / 2, 8});
    for (const char* name : {"k1", "c1"})
        QVERIFY2(find<PictureButton>(m_window, name)->isVisible(), name);
    for (const char* name : {"k2", "c2"})
        QVERIFY2(!find<PictureButton>(m_window, name)->isVisible(), name);
    // Moving the pointer about must not count as an answer.
    QCOMPARE(m_ended->count(), 0);
}

void TestExitpro::confirmWithoutBackupEndsProgram_data()
{
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("click on the confirm picture") << false;
    QTest::newRow("Esc confirms") << true;
}

void TestExitpro::confirmWithoutBackupEndsProgram()
{
    QFETCH(bool, byEsc);
    if (byEsc) {
        QTest::keyClick(m_window, Qt::Key_Escape);
    } else {
        // The pointer has to come first: it hides k1 and shows k2 in the same place, so k2 is the
        // picture that receives the click.
        hover(find<PictureButton>(m_window, "k1"));
        QTest::mouseClick(find<PictureButton>(m_window, "k2"), Qt::LeftButton);
    }
    // The window only asks for the end by signal; nothing quits here, so the test can go on and
    // look at the windows.
    QCOMPARE(m_ended->count(), 1);
    QVERIFY(!m_window->findChild<Frmbackup*>());
    QVERIFY(visibleMainWindows().isEmpty());
}

void TestExitpro::confirmWithBackupHandsOverToBackupWindow()
{
    find<QCheckBox>(m_window, "Check1")->setChecked(true);
    hover(find<PictureButton>(m_window, "k1"));
    QTest::mouseClick(find<PictureButton>(m_window, "k2"), Qt::LeftButton);

    // The backup window is searched for below the exit window, so it is its child, yet isWindow()
    // must still hold for it to appear as a window of its own.
    auto* backup = find<Frmbackup>(m_window);
    QVERIFY(backup);
    QVERIFY(backup->isVisible());
    QVERIFY(backup->isWindow());
    // Only hidden, not destroyed: as the parent it would take the backup window with it.
    QVERIFY(!m_window->isVisible());
    // With a backup still to be made, confirming must not ask for the end yet. That request comes
    // later, from the backup window's own signal.
    QCOMPARE(m_ended->count(), 0);
    QVERIFY(visibleMainWindows().isEmpty());

    // The backup window, not the main window, is what follows: closing it ends the program.
    QSignalSpy backupEnded(backup, &Frmbackup::programEndRequested);
    QApplication::setActiveWindow(backup); // Esc goes to the active window
    QTest::keyClick(backup, Qt::Key_Escape);
    QCOMPARE(backupEnded.count(), 1);
    QVERIFY(visibleMainWindows().isEmpty());
}

void TestExitpro::cancelBringsBackNewMainWindow()
{
    hover(find<PictureButton>(m_window, "c1"));
    QTest::mouseClick(find<PictureButton>(m_window, "c2"), Qt::LeftButton);
    flushDeletes();

    QVERIFY(!m_window); // closed and gone
    const QList<Frm1*> mains = visibleMainWindows();
    QCOMPARE(mains.size(), 1);
    // The new main window opens while the program is already running, and must not take itself for
    // a second copy of it.
    QVERIFY(!mains.first()->refusedAsSecondInstance());
    // No pointer to this window is handed back, so it has to free itself when closed.
    QVERIFY(mains.first()->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(m_ended->count(), 0);
}

void TestExitpro::picturesAnswerTheKeyboard_data()
{
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("lit");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ends");
    QTest::newRow("confirm, Enter") << "k1"
                                    << "k2" << int(Qt::Key_Return) << true;
    QTest::newRow("confirm, Space") << "k1"
                                    << "k2" << int(Qt::Key_Space) << true;
    QTest::newRow("cancel, Enter") << "c1"
                                   << "c2" << int(Qt::Key_Return) << false;
    QTest::newRow("cancel, Space") << "c1"
                                   << "c2" << int(Qt::Key_Space) << false;
}

// Tab reaches each picture (it lights up as under the pointer), Enter or Space presses it; screen
// readers see buttons named by their words.
void TestExitpro::picturesAnswerTheKeyboard()
{
    QFETCH(QString, normal);
    QFETCH(QString, lit);
    QFETCH(int, key);
    QFETCH(bool, ends);
    for (const char* name : {"k1", "k2", "c1", "c2"}) {
        QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(find<PictureButton>(m_window, name));
        QVERIFY2(button && button->role() == QAccessible::Button, name);
        // The first letter of the object name picks the expected word: k1 and k2 share one name,
        // c1 and c2 the other. The pictures hidden at this moment are checked as well.
        QCOMPARE(button->text(QAccessible::Name),
                 name[0] == 'k' ? QStringLiteral("تأيد") : QStringLiteral("انصراف"));
    }

    QApplication::setActiveWindow(m_window);
    // QApplication::focusWidget() stays null until a window of the program is active, so the Tab
    // loop below depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto* target = find<PictureButton>(m_window, lit);
    // Tab goes to the window itself while nothing has the focus. The limit of six ends the loop if
    // the picture cannot be reached, and the comparison after it then reports the failure.
    for (int tabs = 0; tabs < 6 && QApplication::focusWidget() != target; ++tabs)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window.data(),
                        Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(target->isVisible());
    QVERIFY(!find<PictureButton>(m_window, normal)->isVisible());

    QTest::keyClick(target, Qt::Key(key));
    flushDeletes();
    // Confirming gives one request and no main window; cancelling gives no request and one main
    // window.
    QCOMPARE(m_ended->count(), ends ? 1 : 0);
    QCOMPARE(visibleMainWindows().size(), ends ? 0 : 1);
}

void TestExitpro::captionBlinksAndKeepsTheTick()
{
    auto* box = find<QCheckBox>(m_window, "Check1");
    box->setChecked(true);
    // The macro runs the event loop while it waits, which lets the timers fire. At their interval
    // of 500 ms, 3000 ms leaves room for about six ticks.
    QTRY_COMPARE_WITH_TIMEOUT(box->text(), blinkA, 3000);
    QVERIFY(box->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(box->text(), blinkB, 3000);
    QVERIFY(box->isChecked());
    // Repeated with the box cleared, since a caption change must keep either state, not just the
    // tick.
    box->setChecked(false);
    QTRY_COMPARE_WITH_TIMEOUT(box->text(), blinkA, 3000);
    QVERIFY(!box->isChecked());
    QCOMPARE(m_ended->count(), 0);
}

void TestExitpro::everyWayOfClosingLeavesAWindowOrEnds_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("ends");
    // "window:way": the window acted on and how it is closed or answered.
    QTest::newRow("main close box, exit window manager close")
        << QStringList{"main:close", "exit:close"} << false;
    QTest::newRow("main Esc, exit window manager close") << QStringList{"main:esc", "exit:close"} << false;
    // Closing the exit window brings a main window back, so the third step finds one to close and
    // the round can be made again.
    QTest::newRow("exit closed twice by the window manager")
        << QStringList{"main:close", "exit:close", "main:close", "exit:close"} << false;
    QTest::newRow("exit Esc") << QStringList{"main:close", "exit:esc"} << true;
    QTest::newRow("exit confirm") << QStringList{"main:close", "exit:confirm"} << true;
    QTest::newRow("exit cancel") << QStringList{"main:close", "exit:cancel"} << false;
    // The tick has to come before the confirmation, which reads it to choose between ending and
    // opening the backup window.
    QTest::newRow("exit with backup, backup window manager close")
        << QStringList{"main:close", "exit:tick", "exit:confirm", "backup:close"} << true;
    QTest::newRow("exit with backup, backup Esc")
        << QStringList{"main:close", "exit:tick", "exit:confirm", "backup:esc"} << true;
}

// However a top-level window is closed, the program is left either with a window on screen or
// asked to end: never running with nothing to show, holding its lock.
void TestExitpro::everyWayOfClosingLeavesAWindowOrEnds()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, ends);
    // Otherwise visibleWindow() could return this window instead of the one opened by closing the
    // main window.
    delete m_window.data();
    m_ended.reset();

    auto* main = new Frm1;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
    int endRequests = 0;
    for (const QString& step : std::as_const(steps)) {
        const QString window = step.section(':', 0, 0);
        const QString way = step.section(':', 1);
        QWidget* target = nullptr;
        if (window == "main") {
            target = visibleWindow<Frm1>();
        } else if (window == "exit") {
            auto* exit = visibleWindow<exitpro>();
            // Connected at each step that acts on the window. With "exit:tick" followed by
            // "exit:confirm" the same window is connected twice, and one signal would add two.
            if (exit)
                connect(exit, &exitpro::programEndRequested, this, [&] { ++endRequests; });
            target = exit;
        } else {
            auto* backup = visibleWindow<Frmbackup>();
            if (backup)
                connect(backup, &Frmbackup::programEndRequested, this, [&] { ++endRequests; });
            target = backup;
        }
        // A missing window ends the test here, so target is not null in the branches below.
        QVERIFY2(target, qPrintable("no visible window for " + step));
        if (way == "close") {
            target->close();
        } else if (way == "esc") {
            QApplication::setActiveWindow(target);
            QTest::keyClick(target, Qt::Key_Escape);
        } else if (way == "tick") {
            find<QCheckBox>(target, "Check1")->setChecked(true);
        } else if (way == "confirm") {
            // The cast holds only because the rows use "confirm" and "cancel" with "exit" alone; a
            // row such as "main:confirm" would cast the wrong type.
            static_cast<exitpro*>(target)->confirm();
        } else if (way == "cancel") {
            static_cast<exitpro*>(target)->cancel();
        }
        flushDeletes();
    }
    // Compared as more than zero, not as an exact number, because repeated connections can count
    // one request several times.
    QCOMPARE(endRequests > 0, ends);
    if (!ends) {
        QVERIFY(anyWindowVisible());
        QVERIFY(visibleWindow<Frm1>());
    }
}

void TestExitpro::launcherShowsItNonModallyInPlace()
{
    // The search below takes any visible exitpro, so the one from init() must not be there.
    delete m_window.data();
    openExitWindow(&Frm1::openNew);
    exitpro* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<exitpro*>(w); e && e->isVisible())
            shown = e;
    QVERIFY(shown);
    QVERIFY(!shown->isModal());
    QCOMPARE(shown->pos(), pxPoint(5000, 1500));
    QPointer<exitpro> guard(shown);
    shown->close();
    flushDeletes();
    // The test sets no delete attribute on this window, so it must have been opened in a way that
    // frees it on closing.
    QVERIFY(!guard);
}

QTEST_MAIN(TestExitpro)
#include "tst_exitpro.moc"
