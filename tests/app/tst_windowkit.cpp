/*
 * Checks the helpers that give windows their common look and behaviour: setting up and finishing a
 * window, making buttons, showing text in boxes, fitting a frame on the screen and naming boxes
 * for screen readers. The tests build plain Qt widgets, call one or two helpers and compare the
 * properties that result. Fonts are installed once before the first test, since several
 * comparisons rely on uiFont. The fixture is then started without databases and stopped again
 * around each data row.
 */
#include "AppFixture.h"
#include "kit/Fonts.h"
#include "kit/ScreenPlacement.h"
#include "kit/ScreenReaderNames.h"
#include "kit/ShownText.h"
#include "kit/WindowKit.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace quorvia;
using quorvia::test::AppFixture;

class TestWindowKit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void setUpGivesEveryPart();
    void setUpLeavesWhatIsNotGiven();
    void finishStylesTheControlsMadeBefore();
    void buttonStyles_data();
    void buttonStyles();
    void shownTextResetsEditedBoxes_data();
    void shownTextResetsEditedBoxes();
    void fittedPlaces_data();
    void fittedPlaces();
    void spokenLabels_data();
    void spokenLabels();

private:
    AppFixture m_app;
};

void TestWindowKit::initTestCase()
{
    AppFixture::installFonts();
}

void TestWindowKit::init()
{
    // No test here reads or stores subjects, so databases are not needed. The fixture itself still
    // is, as finishWindow looks for a chosen skin in the application directory.
    QVERIFY(m_app.start(AppFixture::Databases::None));
}

void TestWindowKit::cleanup()
{
    m_app.stop();
}

// With all five options given, each must arrive on the window. The right-to-left layout is not
// among them: setUpWindow applies it by itself.
void TestWindowKit::setUpGivesEveryPart()
{
    QWidget window;
    setUpWindow(&window, {.objectName = QStringLiteral("FrmSample"),
                          .title = QStringLiteral("پاسخنامه"),
                          .fontSize = 11,
                          .flags = MinimizableWindowFlags,
                          .fixedSize = {300, 200}});
    QCOMPARE(window.objectName(), QStringLiteral("FrmSample"));
    QCOMPARE(window.windowTitle(), QStringLiteral("پاسخنامه"));
    QCOMPARE(window.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(window.font(), uiFont(11));
    // Spells the flags out instead of comparing with MinimizableWindowFlags, so a change to that
    // constant shows up here. CustomizeWindowHint limits the title bar to the listed parts, so
    // there is no maximize button.
    QCOMPARE(window.windowFlags(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                       Qt::WindowCloseButtonHint);
    // In Qt a fixed size is a minimum size equal to the maximum size, so both are checked.
    QCOMPARE(window.minimumSize(), QSize(300, 200));
    QCOMPARE(window.maximumSize(), QSize(300, 200));
}

void TestWindowKit::setUpLeavesWhatIsNotGiven()
{
    // A frameless dialog with no font or size of its own, such as the about window.
    QDialog window(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    const QFont madeWith = window.font();
    setUpWindow(&window, {.objectName = QStringLiteral("About"), .title = QStringLiteral("about")});
    QCOMPARE(window.windowFlags(), Qt::Dialog | Qt::FramelessWindowHint);
    QCOMPARE(window.font(), madeWith);
    // Qt sets WA_SetFont when a widget is given a font of its own. An equal font alone would not
    // show that setUpWindow left it untouched.
    QVERIFY(!window.testAttribute(Qt::WA_SetFont));
    // 0 x 0 is Qt's default minimum size, so no size was set.
    QCOMPARE(window.minimumSize(), QSize(0, 0));
    QCOMPARE(window.layoutDirection(), Qt::RightToLeft);
}

// Shows why finishWindow has to be called after the controls are made: it styles those it finds at
// that moment, and a label added later merely inherits its font.
void TestWindowKit::finishStylesTheControlsMadeBefore()
{
    QWidget window;
    setUpWindow(&window, {.objectName = QStringLiteral("FrmSample"), .fontSize = 11});
    auto* before = new QLabel(QStringLiteral("کد"), &window);
    // No skin chosen in a new application directory: the first one.
    QCOMPARE(finishWindow(&window, QSize(320, 240)), QStringLiteral("1"));
    // The set-up above gave no size, so these limits can only come from finishWindow.
    QCOMPARE(window.minimumSize(), QSize(320, 240));
    QCOMPARE(window.maximumSize(), QSize(320, 240));
    // The skin keeps the window's font on the controls it found.
    QVERIFY(before->testAttribute(Qt::WA_SetFont));
    QCOMPARE(before->font(), uiFont(11));
    auto* after = new QLabel(QStringLiteral("نام"), &window);
    QVERIFY(!after->testAttribute(Qt::WA_SetFont));
}

void TestWindowKit::buttonStyles_data()
{
    QTest::addColumn<qreal>("fontSize");
    QTest::addColumn<QSize>("minimumSize");
    QTest::addColumn<bool>("autoDefault");
    QTest::addColumn<bool>("pointingHand");
    QTest::newRow("answer sheet") << 12.0 << QSize(110, 34) << true << false;
    QTest::newRow("update") << 12.0 << QSize(150, 36) << false << false;
    QTest::newRow("scoring: the window's font") << 0.0 << QSize(150, 40) << true << false;
    QTest::newRow("subject file: height only") << 11.0 << QSize(0, 32) << false << false;
    QTest::newRow("backup") << 12.0 << QSize(0, 0) << true << true;
}

void TestWindowKit::buttonStyles()
{
    QFETCH(qreal, fontSize);
    QFETCH(QSize, minimumSize);
    QFETCH(bool, autoDefault);
    QFETCH(bool, pointingHand);
    QDialog window; // buttons of a dialog press themselves on Enter unless told not to
    // Set before the button is made, and 9 points occurs nowhere in the table, so an inherited
    // font can be told from one that makeButton sets.
    window.setFont(uiFont(9));
    QPushButton* button = makeButton(QStringLiteral("Command1"), QStringLiteral("ذخيره"), &window,
                                     {.fontSize = fontSize,
                                      .minimumSize = minimumSize,
                                      .autoDefault = autoDefault,
                                      .pointingHand = pointingHand});
    QCOMPARE(button->parent(), &window);
    QCOMPARE(button->objectName(), QStringLiteral("Command1"));
    QCOMPARE(button->text(), QStringLiteral("ذخيره"));
    // A size of 0 means no font of its own: the scoring row must show the window's 9 points, while
    // the backup row must show 12.
    QCOMPARE(button->font(), fontSize > 0 ? uiFont(fontSize) : uiFont(9));
    QCOMPARE(button->minimumSize(), minimumSize);
    QCOMPARE(button->autoDefault(), autoDefault);
    // An autoDefault button reacts to Enter while it has the focus; the default button is the one
    // preset for the dialog. Asking for the first must not bring the second.
    QVERIFY(!button->isDefault());
    // Qt sets WA_SetCursor once a widget has a cursor of its own, so a button without pointingHand
    // has to stay with the inherited one.
    QCOMPARE(button->testAttribute(Qt::WA_SetCursor), pointingHand);
    if (pointingHand)
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
}

void TestWindowKit::shownTextResetsEditedBoxes_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QString>("shown");
    // The box holds "زن"; a selection then shows a subject's value in it.
    QTest::newRow("same value, box untouched") << false << QStringLiteral("زن");
    // The text stays the same here and only the edited state must go, so a helper that skipped
    // equal texts would fail this row.
    QTest::newRow("same value, box edited") << true << QStringLiteral("زن");
    QTest::newRow("other value") << false << QStringLiteral("مرد");
    QTest::newRow("other value, box edited") << true << QStringLiteral("مرد");
    // A null string has to empty the box. QString treats null and empty as equal, so the
    // comparison holds.
    QTest::newRow("no value") << false << QString();
}

void TestWindowKit::shownTextResetsEditedBoxes()
{
    QFETCH(bool, edited);
    QFETCH(QString, shown);
    QLineEdit box;
    box.setText(QStringLiteral("زن"));
    if (edited) {
        box.selectAll();
        // The first letter replaces the selection and the second is appended, so the same word
        // stands there again, now as typed input. The letters travel as event text with
        // Key_unknown, because the char form of keyClick is meant for Latin keys.
        for (QChar c : QStringLiteral("زن"))
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(box.text(), QStringLiteral("زن"));
        QVERIFY(box.isModified());
    }
    kit::showText(&box, shown);
    QCOMPARE(box.text(), shown);
    QVERIFY(!box.isModified()); // an edit made before the subject was shown is not its edit
}

void TestWindowKit::fittedPlaces_data()
{
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("placed");
    // A screen of 1280 x 720 below a 30 pixel panel.
    QTest::newRow("fits where it is") << QPoint(156, 51) << QSize(868, 646) << QPoint(156, 51);
    // The screen ends at 30 + 720 = 750, so a frame 710 high can start no lower than 750 - 710 =
    // 40. The x position fits and stays.
    QTest::newRow("too low: pulled up") << QPoint(139, 49) << QSize(694, 710) << QPoint(139, 40);
    // The right edge would lie at 1000 + 400 = 1400, beyond 1280, so x becomes 1280 - 400 = 880.
    QTest::newRow("too far right: pulled left") << QPoint(1000, 60) << QSize(400, 300) << QPoint(880, 60);
    QTest::newRow("above the panel: pushed down") << QPoint(10, 0) << QSize(300, 200) << QPoint(10, 30);
    // Neither 1400 nor 800 fits into 1280 x 720. Pulling the frame in from the right and bottom
    // would push its corner off the screen, so the top left corner takes precedence.
    QTest::newRow("larger than the screen: its top left")
        << QPoint(50, 50) << QSize(1400, 800) << QPoint(0, 30);
}

void TestWindowKit::fittedPlaces()
{
    QFETCH(QPoint, wanted);
    QFETCH(QSize, frame);
    QFETCH(QPoint, placed);
    // The results above count with the edge at 750, whereas QRect::bottom() returns 749 for this
    // rectangle. A calculation built on it has to add the one back.
    QCOMPARE(fittedPlace(wanted, frame, QRect(0, 30, 1280, 720)), placed);
}

void TestWindowKit::spokenLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("colon first, space before") << QStringLiteral(" :نام") << QStringLiteral("نام");
    QTest::newRow("colon first, no space") << QStringLiteral(":کدآزمودني") << QStringLiteral("کدآزمودني");
    QTest::newRow("colon last, trailing space")
        << QStringLiteral("نام كلينيك: ") << QStringLiteral("نام كلينيك");
    QTest::newRow("inner spaces kept as one")
        << QStringLiteral(" :نام  خانوادگي") << QStringLiteral("نام خانوادگي");
    // The colon is not the last character here, as the invisible mark U+200E follows it, and it
    // must go all the same.
    QTest::newRow("direction marks and mnemonic")
        << QStringLiteral("\u200F&سن :\u200E") << QStringLiteral("سن");
    // With nothing to strip, the text has to come through unchanged.
    QTest::newRow("a plain number") << QStringLiteral("12") << QStringLiteral("12");
}

// Tests the text function alone first, then labelBox with the raw label, which must give the same
// spoken text to both the caption and the box.
void TestWindowKit::spokenLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, spoken);
    QCOMPARE(spokenLabel(label), spoken);

    QWidget window;
    auto* caption = new QLabel(label, &window);
    auto* box = new QLineEdit(&window);
    labelBox(caption, box);
    // The buddy link lets the caption's mnemonic move the focus to the box, so it is needed
    // besides the names.
    QCOMPARE(caption->buddy(), box);
    QCOMPARE(box->accessibleName(), spoken);
    QCOMPARE(caption->accessibleName(), spoken);
}

QTEST_MAIN(TestWindowKit)
#include "tst_windowkit.moc"
