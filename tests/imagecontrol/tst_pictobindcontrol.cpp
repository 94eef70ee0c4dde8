// the control's interface as a host sees it, the inner image, mouse events and the
// context menu with its clipboard actions.

#include "PictobindFixtures.h"
#include "WidgetAccess.h"
#include "imagecontrol/Pictobind.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

using namespace pictobind::test;

namespace {

// The child widget that shows the picture. Synthetic mouse events go to it and not to the control,
// so positions are in its coordinates.
QWidget* innerImage(Pictobind& control)
{
    return quorvia::test::find<QWidget>(&control, QStringLiteral("img"));
}

QMenu* contextMenu(Pictobind& control)
{
    return quorvia::test::find<QMenu>(&control, QStringLiteral("mnuPopup"));
}

// Finds the action by object name whether or not the menu is open, so a test can trigger an item
// directly.
QAction* menuItem(Pictobind& control, const char* name)
{
    return quorvia::test::find<QAction>(&control, QString::fromLatin1(name));
}

// Delivers the event before returning, so the signals it causes can be checked on the next line
// without an event loop or a shown window. As in Qt, `button` is the one that caused the event and
// `buttons` are those held after it: a left release passes LeftButton and NoButton, a move passes
// NoButton and the held ones.
void sendMouse(QWidget* target, QEvent::Type type, QPointF pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

// The four arguments shared by MouseDown, MouseUp and MouseMove, in signal order.
struct MouseArgs {
    qint16 button;
    qint16 shift;
    float x;
    float y;
};

// Expects the argument list of one recorded mouse signal; a shorter list would fail in at().
MouseArgs mouseArgs(const QList<QVariant>& args)
{
    return {args.at(0).value<qint16>(), args.at(1).value<qint16>(), args.at(2).toFloat(),
            args.at(3).toFloat()};
}

// The first argument of each recorded propertyChanged, in order of emission. Comparing the whole
// list also catches a change that is reported twice.
QStringList changedKeys(const QSignalSpy& spy)
{
    QStringList keys;
    for (const auto& args : spy)
        keys.append(args.at(0).toString());
    return keys;
}

// Hides the menu and lets pending events run, so that an open popup does not affect the next step
// of the test.
void closeMenu(Pictobind& control)
{
    contextMenu(control)->hide();
    QCoreApplication::processEvents();
}

} // namespace

// Tests a Pictobind through its meta-object, through mouse events and through its menu actions.
// Each test that needs a control makes its own, so the clipboard is the one thing they share.
class TestPictobindControl : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void propertiesInOrder();
    void enumerations();
    void eventsInOrder();
    void loadImageIsInvokable();
    void innerImageFillsControl();
    void borderAndStretch_data();
    void borderAndStretch();
    void mouseEventsWithoutMenu();
    void clickAndDoubleClick();
    void realMouseClick();
    void rightClickMenuOpensMenuAndSuppressesMouseUp();
    void menuItems();
    void cutAndCopyOfferedOnlyForRealPicture();
    void copyPutsShownPictureOnClipboard();
    void pasteTakesClipboardImage();
    void cutCopiesThenDeletes();
    void deleteShowsNoImage();
};

void TestPictobindControl::cleanup()
{
    // The clipboard belongs to the application and outlives each control. An image left on it
    // would enable Paste in a test that expects it disabled.
    QGuiApplication::clipboard()->clear();
}

void TestPictobindControl::propertiesInOrder()
{
    const QMetaObject& mo = Pictobind::staticMetaObject;
    QStringList names;
    QStringList types;
    // Starting at propertyOffset() leaves out what is inherited from the base classes. The index
    // follows the order of declaration, so moving a property in the class fails this test.
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
        names.append(QString::fromLatin1(mo.property(i).name()));
        types.append(QString::fromLatin1(mo.property(i).typeName()));
        QVERIFY(mo.property(i).isReadable());
        QVERIFY(mo.property(i).isWritable());
    }
    QCOMPARE(names, (QStringList{QStringLiteral("NoImage"), QStringLiteral("PhotoField"),
                                 QStringLiteral("Appearance"), QStringLiteral("BorderStyle"),
                                 QStringLiteral("RightClickMenu")}));
    QCOMPARE(types, (QStringList{QStringLiteral("PictobindPicture"), QStringLiteral("QVariant"),
                                 QStringLiteral("Pictobind::AppearanceValues"),
                                 QStringLiteral("Pictobind::BorderStyleValues"), QStringLiteral("bool")}));
}

void TestPictobindControl::enumerations()
{
    const QMetaEnum appearance = QMetaEnum::fromType<Pictobind::AppearanceValues>();
    // The count makes an added enumerator fail as well, not only a renumbered one.
    QCOMPARE(appearance.keyCount(), 2);
    QCOMPARE(appearance.keyToValue("Flat"), 0);
    QCOMPARE(appearance.keyToValue("ThreeD"), 1);
    const QMetaEnum border = QMetaEnum::fromType<Pictobind::BorderStyleValues>();
    QCOMPARE(border.keyCount(), 2);
    QCOMPARE(border.keyToValue("None"), 0);
    QCOMPARE(border.keyToValue("FixedSingle"), 1);
    QCOMPARE(int(Pictobind::Flat), 0);
    QCOMPARE(int(Pictobind::ThreeD), 1);
    QCOMPARE(int(Pictobind::None), 0);
    QCOMPARE(int(Pictobind::FixedSingle), 1);
}

void TestPictobindControl::eventsInOrder()
{
    const QMetaObject& mo = Pictobind::staticMetaObject;
    QList<QByteArray> signatures;
    // Starts after the inherited methods and skips slots and invokable methods, which share the
    // same index range.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        if (mo.method(i).methodType() == QMetaMethod::Signal)
            signatures.append(mo.method(i).methodSignature());
    }
    // Only the first five signals are fixed, in this order. Signals declared after them do not
    // matter here.
    QCOMPARE(signatures.mid(0, 5), (QList<QByteArray>{"Click()", "MouseMove(short,short,float,float)",
                                                      "MouseUp(short,short,float,float)",
                                                      "MouseDown(short,short,float,float)", "DblClick()"}));
    // Parameter names are part of the interface too: a host that looks them up sees these. qint16
    // is another name for short, so the type check agrees with the signature.
    const QMetaMethod move = mo.method(mo.indexOfSignal("MouseMove(short,short,float,float)"));
    QCOMPARE(move.parameterNames(), (QList<QByteArray>{"Button", "Shift", "X", "Y"}));
    QCOMPARE(move.parameterMetaType(0), QMetaType::fromType<qint16>());
    QCOMPARE(move.parameterMetaType(2), QMetaType::fromType<float>());
}

void TestPictobindControl::loadImageIsInvokable()
{
    const QMetaObject& mo = Pictobind::staticMetaObject;
    // moc lists a method with a default argument once with and once without it, so both two
    // overloads and one method with a default satisfy these checks.
    QVERIFY(mo.indexOfMethod("LoadImage()") >= 0);
    QVERIFY(mo.indexOfMethod("LoadImage(QVariant)") >= 0);
    QCOMPARE(mo.method(mo.indexOfMethod("LoadImage(QVariant)")).parameterNames(), QList<QByteArray>{"f"});
}

void TestPictobindControl::innerImageFillsControl()
{
    // A hidden widget gets its resize event when it is shown, or painted.
    Pictobind control;
    control.resize(120, 70);
    control.show();
    QWidget* img = innerImage(control);
    QCOMPARE(img->geometry(), QRect(0, 0, 120, 70));
    // The control is visible now, so its resize event arrives at once and the child must follow
    // without further help.
    control.resize(33, 44);
    QCOMPARE(img->geometry(), QRect(0, 0, 33, 44));
    control.hide();
    control.resize(50, 20);
    // Painting into a pixmap delivers the resize event still pending from the hidden state, so a
    // control that is only grabbed is laid out as well.
    control.grab();
    QCOMPARE(img->geometry(), QRect(0, 0, 50, 20));
}

void TestPictobindControl::borderAndStretch_data()
{
    QTest::addColumn<int>("appearance");
    QTest::addColumn<int>("borderStyle");
    QTest::addColumn<int>("border"); // width of the border in pixels
    // Appearance counts only together with FixedSingle: the border is 2 pixels wide for ThreeD and
    // 1 for Flat. Without a border style both give 0.
    QTest::newRow("ThreeD, FixedSingle") << 1 << 1 << 2;
    QTest::newRow("Flat, FixedSingle") << 0 << 1 << 1;
    QTest::newRow("ThreeD, None") << 1 << 0 << 0;
    QTest::newRow("Flat, None") << 0 << 0 << 0;
}

void TestPictobindControl::borderAndStretch()
{
    QFETCH(int, appearance);
    QFETCH(int, borderStyle);
    QFETCH(int, border);
    // Four quadrant colours, stretched from 2 x 2 to the inside of the border.
    QImage quad(2, 2, QImage::Format_RGB32);
    quad.setPixel(0, 0, qRgb(255, 0, 0));
    quad.setPixel(1, 0, qRgb(0, 255, 0));
    quad.setPixel(0, 1, qRgb(0, 0, 255));
    quad.setPixel(1, 1, qRgb(255, 255, 0));
    Pictobind control;
    control.setAppearance(static_cast<Pictobind::AppearanceValues>(appearance));
    control.setBorderStyle(static_cast<Pictobind::BorderStyleValues>(borderStyle));
    // BMP keeps the colours exactly, which the comparisons below rely on.
    control.setPhotoField(bmpBytes(quad));
    control.resize(44, 24);
    const QImage shot = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Also makes sure that one widget pixel is one image pixel. On a display scaled by 2 the grab
    // would be 88 x 48 and the positions below would miss their targets.
    QCOMPARE(shot.size(), QSize(44, 24));

    // One sample near each corner inside the border. With a border of 2 the picture covers 40 x 20
    // pixels from (2, 2) to (41, 21), each colour fills 20 x 10, and the samples are (4, 4), (39,
    // 4), (4, 19) and (39, 19).
    QCOMPARE(QColor(shot.pixel(border + 2, border + 2)), QColor(Qt::red));
    QCOMPARE(QColor(shot.pixel(43 - border - 2, border + 2)), QColor(Qt::green));
    QCOMPARE(QColor(shot.pixel(border + 2, 23 - border - 2)), QColor(Qt::blue));
    QCOMPARE(QColor(shot.pixel(43 - border - 2, 23 - border - 2)), QColor(Qt::yellow));
    // The picture reaches the border and not beyond.
    QCOMPARE(QColor(shot.pixel(border, border)), QColor(Qt::red));
    // The last pixel inside the border, (41, 21) for a border of 2. A picture scaled one pixel too
    // small would show here.
    QCOMPARE(QColor(shot.pixel(43 - border, 23 - border)), QColor(Qt::yellow));
    if (border == 0)
        return;
    const QColor corner = shot.pixel(0, 0);
    QVERIFY(corner != QColor(Qt::red));
    if (appearance == 0) {
        QCOMPARE(corner, QColor(Qt::black));
        QCOMPARE(QColor(shot.pixel(43, 23)), QColor(Qt::black));
    } else {
        // Sunken: dark at the top left, light at the bottom right.
        QVERIFY(corner.lightness() < QColor(shot.pixel(43, 23)).lightness());
        // The second ring of the 2 pixel border: the picture must not reach into it.
        QVERIFY(QColor(shot.pixel(1, 1)) != QColor(Qt::red));
    }
}

void TestPictobindControl::mouseEventsWithoutMenu()
{
    Pictobind control;
    control.resize(100, 80);
    control.setRightClickMenu(false);
    QWidget* img = innerImage(control);
    QSignalSpy down(&control, &Pictobind::MouseDown);
    QSignalSpy up(&control, &Pictobind::MouseUp);
    QSignalSpy move(&control, &Pictobind::MouseMove);
    QSignalSpy click(&control, &Pictobind::Click);

    // No button is held, so this move must report Button 0 and Shift 0. The fractions can be
    // represented exactly as float, so they are compared without tolerance.
    sendMouse(img, QEvent::MouseMove, {5.5, 6.25}, Qt::NoButton, Qt::NoButton);
    sendMouse(img, QEvent::MouseButtonPress, {10.5, 12.25}, Qt::LeftButton, Qt::LeftButton,
              Qt::ShiftModifier);
    sendMouse(img, QEvent::MouseMove, {11, 13}, Qt::NoButton, Qt::LeftButton,
              Qt::ControlModifier | Qt::AltModifier);
    sendMouse(img, QEvent::MouseButtonRelease, {12, 14}, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);

    QCOMPARE(move.size(), 2);
    MouseArgs m = mouseArgs(move.at(0));
    QCOMPARE(m.button, qint16(0));
    QCOMPARE(m.shift, qint16(0));
    QCOMPARE(m.x, 5.5f);
    QCOMPARE(m.y, 6.25f);
    m = mouseArgs(move.at(1));
    // During a move the event names no causing button, so the 1 has to come from the buttons held
    // down.
    QCOMPARE(m.button, qint16(1));
    // Shift is a sum of bits: 1 for Shift, 2 for Ctrl, 4 for Alt. Ctrl and Alt together give 6.
    QCOMPARE(m.shift, qint16(6));
    QCOMPARE(down.size(), 1);
    m = mouseArgs(down.at(0));
    QCOMPARE(m.button, qint16(1));
    QCOMPARE(m.shift, qint16(1));
    QCOMPARE(m.x, 10.5f);
    QCOMPARE(m.y, 12.25f);
    QCOMPARE(up.size(), 1);
    m = mouseArgs(up.at(0));
    // On the release it is the other way round: no button is held any more, so the 1 has to come
    // from the button that was let go.
    QCOMPARE(m.button, qint16(1));
    QCOMPARE(m.shift, qint16(1));
    QCOMPARE(m.x, 12.0f);
    QCOMPARE(m.y, 14.0f);
    QCOMPARE(click.size(), 1);

    // The right button: MouseUp with Button 2, no menu, no Click.
    down.clear();
    // Emptied so that at(0) and the counts below concern the right button alone.
    up.clear();
    click.clear();
    sendMouse(img, QEvent::MouseButtonPress, {30, 40}, Qt::RightButton, Qt::RightButton);
    sendMouse(img, QEvent::MouseButtonRelease, {31, 41}, Qt::RightButton, Qt::NoButton, Qt::ControlModifier);
    QCOMPARE(mouseArgs(down.at(0)).button, qint16(2));
    QCOMPARE(up.size(), 1);
    m = mouseArgs(up.at(0));
    QCOMPARE(m.button, qint16(2));
    QCOMPARE(m.shift, qint16(2));
    QCOMPARE(m.x, 31.0f);
    QCOMPARE(m.y, 41.0f);
    QVERIFY(!contextMenu(control)->isVisible());
    QCOMPARE(click.size(), 0);

    // The middle button is 4.
    sendMouse(img, QEvent::MouseButtonRelease, {1, 1}, Qt::MiddleButton, Qt::NoButton);
    // Here `up` also holds the right button's release, hence last(). No press came before this
    // release, and MouseUp is expected all the same.
    QCOMPARE(mouseArgs(up.last()).button, qint16(4));
}

void TestPictobindControl::clickAndDoubleClick()
{
    Pictobind control;
    control.resize(50, 50);
    control.show();
    QWidget* img = innerImage(control);
    // One list for all four signals, because separate spies would give the counts but not the
    // order between signals.
    QList<QByteArray> order;
    connect(&control, &Pictobind::MouseDown, this, [&] { order.append("MouseDown"); });
    connect(&control, &Pictobind::MouseUp, this, [&] { order.append("MouseUp"); });
    connect(&control, &Pictobind::Click, this, [&] { order.append("Click"); });
    connect(&control, &Pictobind::DblClick, this, [&] { order.append("DblClick"); });

    sendMouse(img, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(img, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    sendMouse(img, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(img, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    // The second press arrives as a double-click event and gives DblClick in place of MouseDown.
    // Its release gives MouseUp but no second Click. RightClickMenu is left at its default, and
    // the test counts on that default not holding back MouseUp.
    QCOMPARE(order, (QList<QByteArray>{"MouseDown", "MouseUp", "Click", "DblClick", "MouseUp"}));

    // A release away from the picture is no click.
    order.clear();
    sendMouse(img, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    // x = 80 lies outside the control, which is 50 pixels wide. MouseUp is still reported; only
    // the Click is missing.
    sendMouse(img, QEvent::MouseButtonRelease, {80, 5}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(order, (QList<QByteArray>{"MouseDown", "MouseUp"}));
}

void TestPictobindControl::realMouseClick()
{
    Pictobind control;
    control.resize(60, 60);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QSignalSpy up(&control, &Pictobind::MouseUp);
    QSignalSpy click(&control, &Pictobind::Click);
    // Uses QtTest's own click on an exposed window instead of sendMouse(), to show that one click
    // gives exactly one Click and one MouseUp there too.
    QTest::mouseClick(innerImage(control), Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    QCOMPARE(click.size(), 1);
    QCOMPARE(up.size(), 1);
    QCOMPARE(mouseArgs(up.at(0)).x, 20.0f);
    QCOMPARE(mouseArgs(up.at(0)).y, 30.0f);
}

void TestPictobindControl::rightClickMenuOpensMenuAndSuppressesMouseUp()
{
    Pictobind control;
    control.resize(80, 80);
    // With the menu switched on, MouseUp is held back for the left button as well as the right,
    // while MouseDown and Click go on as before.
    control.setRightClickMenu(true);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QWidget* img = innerImage(control);
    QSignalSpy up(&control, &Pictobind::MouseUp);
    QSignalSpy down(&control, &Pictobind::MouseDown);
    QSignalSpy click(&control, &Pictobind::Click);

    // Left release: no MouseUp and no menu (the click itself still counts).
    QTest::mouseClick(img, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(up.size(), 0);
    QCOMPARE(down.size(), 1);
    QCOMPARE(click.size(), 1);
    QVERIFY(!contextMenu(control)->isVisible());

    // Right release: the menu, still no MouseUp.
    sendMouse(img, QEvent::MouseButtonPress, {20, 20}, Qt::RightButton, Qt::RightButton);
    QVERIFY(!contextMenu(control)->isVisible()); // it opens on the release
    sendMouse(img, QEvent::MouseButtonRelease, {20, 20}, Qt::RightButton, Qt::NoButton);
    QVERIFY(contextMenu(control)->isVisible());
    QCOMPARE(up.size(), 0);
    // Still the one from the left click: a right click adds none.
    QCOMPARE(click.size(), 1);
    // Closed here so that the last check can tell a menu that stayed shut from one still open from
    // before.
    closeMenu(control);

    // Switched off: MouseUp again, no menu.
    control.setRightClickMenu(false);
    // A release without a press is enough, since the choice between menu and MouseUp falls on the
    // release.
    sendMouse(img, QEvent::MouseButtonRelease, {20, 20}, Qt::RightButton, Qt::NoButton);
    QCOMPARE(up.size(), 1);
    QVERIFY(!contextMenu(control)->isVisible());
}

void TestPictobindControl::menuItems()
{
    Pictobind control;
    const QList<QAction*> actions = contextMenu(control)->actions();
    // Four commands and the separator, which is an action too. The menu is complete before it is
    // first opened. The object names matter as much as the texts, because menuItem() finds the
    // entries by them.
    QCOMPARE(actions.size(), 5);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Cu&t"));
    QCOMPARE(actions.at(0)->objectName(), QStringLiteral("mnuCut"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("&Copy"));
    QCOMPARE(actions.at(1)->objectName(), QStringLiteral("mnuCopy"));
    QCOMPARE(actions.at(2)->text(), QStringLiteral("&Paste"));
    QCOMPARE(actions.at(2)->objectName(), QStringLiteral("mnuPaste"));
    QVERIFY(actions.at(3)->isSeparator());
    QCOMPARE(actions.at(4)->text(), QStringLiteral("&Delete"));
    QCOMPARE(actions.at(4)->objectName(), QStringLiteral("mnuDelete"));
}

void TestPictobindControl::cutAndCopyOfferedOnlyForRealPicture()
{
    Pictobind control;
    control.resize(40, 40);
    control.setRightClickMenu(true);
    control.setNoImage(PictobindPicture(patternImage(4, 4)));
    control.LoadImage(); // NoImage shown: not a real picture
    QWidget* img = innerImage(control);
    auto openMenu = [&] {
        // The items are checked only once the menu is open, so their state while it is closed is
        // left unspecified.
        sendMouse(img, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
        QVERIFY(contextMenu(control)->isVisible());
    };

    openMenu();
    QVERIFY(!menuItem(control, "mnuCut")->isEnabled());
    QVERIFY(!menuItem(control, "mnuCopy")->isEnabled());
    QVERIFY(!menuItem(control, "mnuPaste")->isEnabled()); // the clipboard holds no image
    // Delete stays available even when the substitute picture is shown.
    QVERIFY(menuItem(control, "mnuDelete")->isEnabled());
    closeMenu(control);

    // Paste depends on what the clipboard holds and not on the picture in the control: with an
    // image there it becomes available while Copy stays disabled.
    QGuiApplication::clipboard()->setImage(patternImage(3, 3));
    control.LoadImage(QString()); // an empty picture: not a real picture either
    openMenu();
    QVERIFY(!menuItem(control, "mnuCopy")->isEnabled());
    QVERIFY(menuItem(control, "mnuPaste")->isEnabled());
    closeMenu(control);

    control.setPhotoField(bmpBytes(patternImage(5, 5)));
    openMenu();
    QVERIFY(menuItem(control, "mnuCut")->isEnabled());
    QVERIFY(menuItem(control, "mnuCopy")->isEnabled());
    closeMenu(control);
}

void TestPictobindControl::copyPutsShownPictureOnClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Old text, so that the check below can tell a replaced clipboard from one that was merely
    // added to.
    clipboard->setText(QStringLiteral("old"));
    const QImage image = patternImage(6, 7);
    Pictobind control;
    control.setPhotoField(bmpBytes(image));
    QSignalSpy changed(&control, &Pictobind::propertyChanged);

    menuItem(control, "mnuCopy")->trigger();
    QVERIFY(samePixels(clipboard->image(), image));
    QVERIFY(!clipboard->mimeData()->hasText()); // the clipboard was cleared first
    QVERIFY(!control.isNoImage());              // copy leaves the control as it was
    QVERIFY(changed.isEmpty());

    // Nothing to copy while the no-image flag is set: the clipboard stays as it is.
    clipboard->setText(QStringLiteral("kept"));
    control.LoadImage();
    // Triggered without opening the menu first, so the clipboard has to be spared even when no
    // menu has just updated the state of the items.
    menuItem(control, "mnuCopy")->activate(QAction::Trigger);
    QCOMPARE(clipboard->text(), QStringLiteral("kept"));
}

void TestPictobindControl::pasteTakesClipboardImage()
{
    const QImage image = patternImage(9, 5);
    QGuiApplication::clipboard()->setImage(image);
    Pictobind control;
    control.setNoImage(PictobindPicture(patternImage(2, 2)));
    // Starts from the no-image state, so the test also shows that pasting ends it.
    control.LoadImage();
    QSignalSpy changed(&control, &Pictobind::propertyChanged);

    menuItem(control, "mnuPaste")->trigger();
    QVERIFY(!control.isNoImage());
    QCOMPARE(control.shownPicture().type(), PictobindPicture::Bitmap);
    QVERIFY(samePixels(control.shownPicture().image(), image));
    // One paste reports one change, under the key "IMG".
    QCOMPARE(changedKeys(changed), QStringList{QStringLiteral("IMG")});
    const QByteArray field = control.PhotoField().toByteArray();
    // "BM" opens every BMP file: the pasted image is handed back to the host as encoded BMP bytes,
    // and these must decode to the same pixels.
    QVERIFY(field.startsWith("BM"));
    QVERIFY(samePixels(QImage::fromData(field, "BMP"), image));
}

void TestPictobindControl::cutCopiesThenDeletes()
{
    const QImage image = patternImage(4, 8);
    const PictobindPicture substitute(patternImage(3, 3));
    Pictobind control;
    control.setNoImage(substitute);
    control.setPhotoField(bmpBytes(image));
    // Attached after the picture is set, so that only changes made by the cut are counted.
    QSignalSpy changed(&control, &Pictobind::propertyChanged);

    menuItem(control, "mnuCut")->trigger();
    QVERIFY(samePixels(QGuiApplication::clipboard()->image(), image));
    QVERIFY(control.isNoImage());
    QCOMPARE(control.shownPicture(), substitute);
    // An invalid QVariant, not an empty byte array, is what the host reads once the picture is
    // gone.
    QVERIFY(!control.PhotoField().isValid());
    // A single entry: the deletion is reported, the copying before it is not.
    QCOMPARE(changedKeys(changed), QStringList{QStringLiteral("IMG")});
}

void TestPictobindControl::deleteShowsNoImage()
{
    const PictobindPicture substitute(patternImage(3, 3));
    Pictobind control;
    control.setNoImage(substitute);
    control.setPhotoField(bmpBytes(patternImage(5, 5)));
    QSignalSpy changed(&control, &Pictobind::propertyChanged);

    // Ends in the same state as a cut: the flag set, the substitute shown, no field value and one
    // reported change.
    menuItem(control, "mnuDelete")->trigger();
    QVERIFY(control.isNoImage());
    QCOMPARE(control.shownPicture(), substitute);
    QVERIFY(!control.PhotoField().isValid());
    QCOMPARE(changedKeys(changed), QStringList{QStringLiteral("IMG")});
}

// Widgets and the clipboard need a full application object, so the variant without a GUI would not
// do here.
QTEST_MAIN(TestPictobindControl)
#include "tst_pictobindcontrol.moc"
