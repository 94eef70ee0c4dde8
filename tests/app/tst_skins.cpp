/*
 * Tests the application's skins, the style sheets kept as numbered .skn files, by applying them to
 * real widgets and looking at what Qt then draws. The look tests take one data row per skin
 * number, apply that skin to a window, show it and measure contrast, title position or Qt's
 * warnings. The loading tests build a temporary application directory, write a selection into it
 * and compare the window's style sheet with the shipped text or with the empty plain look. Tests
 * share the application directory setting, which is set before and reset after each of them, and a
 * message list that lives as long as the process.
 */
#include "TestAppDir.h"
#include "WidgetAccess.h"
#include "core/AppDir.h"
#include "core/SkinSelection.h"
#include "kit/Skin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <functional>

using namespace quorvia;

namespace {

// Set at build time. Expected sheets and the files that tests copy or link are taken from here,
// even while a test works in a temporary directory.
const QString shippedAppDir = QStringLiteral(QUORVIA_APP_DIR);

// Reads the file directly instead of through skinStyleSheet, so the expected text does not depend
// on the code under test. A file that cannot be opened gives an empty string.
QString shippedSkinText(int number)
{
    QFile file(QDir(shippedAppDir).filePath(QStringLiteral("skin/%1.skn").arg(number)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Relative luminance and contrast ratio as WCAG 2 defines them.
double luminance(QRgb c)
{
    // Undoes the sRGB curve for one channel, 0 to 255 in and 0 to 1 out. Values up to 10 take the
    // linear branch (10 / 255 = 0.0392), 11 and above the power branch.
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// Symmetric, so callers need not know which colour is the text. Equal colours give 1, and black on
// white gives (1 + 0.05) / (0 + 0.05) = 21, the largest value possible.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The alpha channel is dropped by rgb(), so a translucent colour is measured as if it were opaque.
double contrast(const QColor& a, const QColor& b)
{
    return contrast(a.rgb(), b.rgb());
}

// Collects the warnings Qt prints while a skin is parsed and drawn.
class WarningWatch {
public:
    // The handler is installed in the initialiser, before the body runs. The list is shared by all
    // watches, so it is emptied here to keep messages of an earlier test out of this one.
    WarningWatch() : m_previous(qInstallMessageHandler(&WarningWatch::handle)) { messages().clear(); }
    ~WarningWatch() { qInstallMessageHandler(m_previous); }
    // A copy would put the previous handler back a second time when it is destroyed.
    WarningWatch(const WarningWatch&) = delete;
    WarningWatch& operator=(const WarningWatch&) = delete;

    // Static because Qt calls the handler as a plain function, with no object to store into. Read
    // it while the watch is alive, since the next watch clears it.
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Keeps warnings and anything more severe. Nothing is passed on to the previous handler,
        // so messages do not reach the test output while a watch exists.
        if (type != QtDebugMsg && type != QtInfoMsg)
            messages().append(text);
    }

    QtMessageHandler m_previous;
};

// A window with the controls the main window and its panels use, named as they are there.
class SampleWindow {
public:
    // Every control gets the window or one of its panels as parent, so destroying the window
    // deletes them all and the raw pointers need no clean-up. No layout is used: the fixed
    // geometry keeps a control in place when its text is blanked for measuring.
    SampleWindow()
    {
        window.setObjectName(QStringLiteral("Frm1"));
        window.setLayoutDirection(Qt::RightToLeft);
        window.resize(760, 520);
        QFont font(QStringLiteral("B Nazanin"), 12);
        font.setBold(true);
        window.setFont(font);

        heading = new QLabel(QStringLiteral("کلينيک روانشناسي"), &window);
        heading->setObjectName(QStringLiteral("SkinLabel1"));
        heading->setGeometry(10, 8, 740, 40);
        heading->setAlignment(Qt::AlignCenter);

        auto* menu = new QFrame(&window);
        menu->setObjectName(QStringLiteral("Frame7"));
        menu->setGeometry(590, 56, 160, 410);
        const QStringList captions = {"ثبت نام آزمودني", "اجراي تست",    "کليد گذاري", "نمايش کد آزمودني",
                                      "پاسخنامه",        "فايل آزمودني", "تنظيمات",    "درباره ما",
                                      "بروز رساني",      "خروج"};
        // Ten buttons 39 pixels apart: the last starts at 8 + 9 * 39 = 359 and ends at 393, inside
        // the frame's height of 410.
        for (int i = 0; i < captions.size(); ++i) {
            auto* button = new QPushButton(captions.at(i), menu);
            button->setGeometry(8, 8 + i * 39, 144, 34);
            menuButtons.append(button);
        }

        auto* panel = new QFrame(&window);
        panel->setObjectName(QStringLiteral("Frame10"));
        panel->setGeometry(10, 56, 570, 410);
        panelLabel = new QLabel(QStringLiteral("نام خانوادگي:"), panel);
        panelLabel->setGeometry(420, 14, 140, 32);
        lineEdit = new QLineEdit(QStringLiteral("مريم"), panel);
        lineEdit->setGeometry(200, 14, 210, 32);
        combo = new QComboBox(panel);
        combo->setGeometry(200, 56, 210, 32);
        // The empty second entry lets textIsReadable blank the combo by selecting index 1, as a
        // combo box that is not editable has no text of its own to clear.
        combo->addItems({QStringLiteral("کارشناسي"), QString()});
        radio = new QRadioButton(QStringLiteral("متأهل"), panel);
        radio->setGeometry(440, 98, 120, 30);
        radio->setChecked(true);
        check = new QCheckBox(QStringLiteral("آرم را نمايش دهد"), panel);
        check->setGeometry(200, 98, 200, 30);
        button = new QPushButton(QStringLiteral("انصراف"), panel);
        button->setGeometry(320, 140, 110, 34);
        defaultButton = new QPushButton(QStringLiteral("ذخيره "), panel);
        defaultButton->setGeometry(440, 140, 110, 34);
        defaultButton->setDefault(true);
        // Not kept in a member because no test measures it. It is here so that the disabled state
        // is drawn too when the window is grabbed.
        auto* disabled = new QPushButton(QStringLiteral("بعدي"), panel);
        disabled->setGeometry(200, 140, 110, 34);
        disabled->setEnabled(false);
        table = new QTableView(panel);
        table->setGeometry(10, 190, 550, 100);
        // The table does not take ownership of its model, so the model is made its child. Thirty
        // rows do not fit in 100 pixels, which brings a scroll bar into the picture as well.
        auto* model = new QStandardItemModel(30, 3, table);
        model->setHorizontalHeaderLabels(
            {QStringLiteral("کد"), QStringLiteral("نام"), QStringLiteral("گروه")});
        table->setModel(model);
        auto* text = new QTextEdit(panel);
        text->setGeometry(10, 300, 550, 100);
        text->setPlainText(QStringLiteral("سطر اول\nسطر دوم"));

        windowLabel = new QLabel(QStringLiteral("Quorvia 2.2"), &window);
        hint = new QLabel(QStringLiteral(" جهت کليد گذاري روي اين دکمه کليک مي کنيد"), &window);
        hint->setObjectName(QStringLiteral("SkinLabel2"));
        hint->setGeometry(220, 474, 530, 36);
        windowLabel->setGeometry(10, 474, 200, 36);

        // Created hidden and shown by showMessage. Being a child of the window, it falls under the
        // window's style sheet without a call of its own to applySkin.
        message = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("پيام"),
                                  QStringLiteral("اطلاعات ذخيره شد"), QMessageBox::Ok, &window);
    }

    // Returns false if the window is not exposed within Qt's default time. Call it before grabbing
    // or hovering.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Shown on its own when needed: it would cover the window and take the pointer's hover.
    bool showMessage()
    {
        // show() returns at once, where exec() would wait for an answer that nobody gives.
        message->show();
        return QTest::qWaitForWindowExposed(message);
    }

    // Held by value and the owner of everything the pointers below refer to, so they are valid
    // only as long as this object.
    QWidget window;
    QLabel* heading = nullptr;
    QLabel* hint = nullptr;
    QLabel* windowLabel = nullptr;
    QLabel* panelLabel = nullptr;
    QList<QPushButton*> menuButtons;
    QPushButton* button = nullptr;
    QPushButton* defaultButton = nullptr;
    QLineEdit* lineEdit = nullptr;
    QComboBox* combo = nullptr;
    QRadioButton* radio = nullptr;
    QCheckBox* check = nullptr;
    QTableView* table = nullptr;
    QMessageBox* message = nullptr;
};

// The contrast of a control's text on what lies behind it, measured on rendered pixels: the
// control is drawn with and without its text, and the strongest contrast between a changed pixel
// and the pixel behind it is that of the text colour itself (anti-aliased edges only lower it).
double renderedTextContrast(QWidget* widget, const std::function<void(bool)>& showText)
{
    // Grabbed through its window, so that a transparent control shows what lies behind it.
    QWidget* window = widget->window();
    // Worked out once, in the window's coordinates, so that both renderings cover the same
    // rectangle and can be compared pixel by pixel.
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    // A fixed format without alpha, so that equal colours compare as equal values.
    const auto render = [&] { return window->grab(area).toImage().convertToFormat(QImage::Format_RGB32); };
    showText(true);
    const QImage with = render();
    showText(false);
    const QImage without = render();
    // Puts the text back, because the same control may be measured again in another state.
    showText(true);
    // Stays 0 if no pixel changes. Real contrasts start at 1, so text that is not drawn at all
    // fails any minimum instead of passing unnoticed.
    double best = 0.0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            if (a != b)
                best = std::max(best, contrast(a, b));
        }
    }
    return best;
}

// Works for any widget with text() and setText(). The text is copied when the toggle is made, so
// make it while the text is still there, and do not use it after the widget is gone.
template <typename W> std::function<void(bool)> textToggle(W* widget)
{
    const QString text = widget->text();
    return [widget, text](bool on) { widget->setText(on ? text : QString()); };
}

// Goes to the window's corner first, so that the second move really enters the widget even if the
// pointer was already over it. The pointer stays there afterwards, and pictures taken next show
// the hovered look.
void hover(QWidget* widget)
{
    QTest::mouseMove(widget->window(), QPoint(1, 1));
    QTest::mouseMove(widget);
    QApplication::processEvents();
}

} // namespace

class TstSkins : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any test. Where B Nazanin is not installed, Qt then turns to Nazli when it
    // looks for a match.
    void initTestCase() { QFont::insertSubstitution(QStringLiteral("B Nazanin"), QStringLiteral("Nazli")); }

    // Runs before every data row, so each test starts from the shipped skins whatever the one
    // before it selected.
    void init() { setAppDir(shippedAppDir); }
    void cleanup() { setAppDir(QString()); }

    // The shared rows for tests that run once per skin. Each row is named after its number, such
    // as "skin 5", so a failure shows which file to look at.
    void skinData()
    {
        QTest::addColumn<int>("number");
        for (int n = 1; n <= SkinCount; ++n)
            QTest::addRow("skin %d", n) << n;
    }

    // In a right-to-left window a group box's title stands at its right, where a reader begins.
    void groupBoxTitleAtTheRight_data() { skinData(); }
    void groupBoxTitleAtTheRight()
    {
        QFETCH(int, number);
        QWidget window;
        window.setLayoutDirection(Qt::RightToLeft);
        window.resize(400, 200);
        auto* box = new QGroupBox(QStringLiteral("جستجو"), &window);
        box->setGeometry(10, 10, 380, 150);
        applySkin(&window, QString::number(number));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStyleOptionGroupBox option;
        // initFrom takes over direction, size, state and font but not the title or the parts to
        // lay out, so those are filled in by hand before the style is asked for the title's place.
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title =
            box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // The left edge is tested, so the whole title has to lie in the right half: with a width
        // of 380 it must start beyond 190.
        QVERIFY2(title.left() > box->width() / 2, qPrintable(QStringLiteral("title at %1..%2 of %3")
                                                                 .arg(title.left())
                                                                 .arg(title.right())
                                                                 .arg(box->width())));
    }

    // A ticked box shows a check mark that stands out from the box's own colour.
    void tickedBoxShowsItsTick_data() { skinData(); }
    void tickedBoxShowsItsTick()
    {
        QFETCH(int, number);
        QWidget window;
        window.setLayoutDirection(Qt::RightToLeft);
        auto* box = new QCheckBox(QStringLiteral("نام"), &window);
        box->setChecked(true);
        box->setGeometry(10, 10, 120, 30);
        applySkin(&window, QString::number(number));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStyleOptionButton option;
        option.initFrom(box);
        // The option carries the right-to-left direction, so the style returns the indicator's
        // mirrored place, in the coordinates of the box that is grabbed next.
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QImage shown = box->grab().toImage();
        // The indicator's middle row holds the box's fill at its ends and the tick inside.
        const int y = indicator.center().y();
        // Two pixels in from the corner, to get past the border and still stay clear of the tick.
        const QColor fill = shown.pixelColor(indicator.left() + 2, indicator.top() + 2);
        // 1 is the contrast of a colour with itself, so a tick that cannot be told from the fill
        // leaves it unchanged.
        double strongest = 1.0;
        // Scans seven rows, from 3 above the middle to 3 below, because a tick need not cross the
        // exact middle row. The outermost columns are left out, so the border is not taken for a
        // tick.
        for (int x = indicator.left() + 1; x < indicator.right(); ++x)
            for (int dy = -3; dy <= 3; ++dy)
                strongest = std::max(strongest, contrast(shown.pixelColor(x, y + dy), fill));
        // A lower bar than the 4.5 asked of text in textIsReadable.
        QVERIFY2(strongest >= 3.0, qPrintable(QStringLiteral("tick contrast %1").arg(strongest)));
    }

    void shippedAndParses_data() { skinData(); }
    void shippedAndParses()
    {
        QFETCH(int, number);
        QVERIFY2(QFile::exists(skinFilePath(number)), qPrintable(skinFilePath(number)));
        const QString sheet = skinStyleSheet(QString::number(number));
        QVERIFY(!sheet.isEmpty());

        // Has to exist before the skin is applied, since Qt reports a sheet it cannot parse only
        // by printing a warning.
        WarningWatch watch;
        {
            // Lives in an inner scope so that warnings printed while the window is torn down are
            // in the list too before it is read.
            SampleWindow sample;
            applySkin(&sample.window, QString::number(number));
            QCOMPARE(sample.window.styleSheet(), sheet);
            QVERIFY(sample.show());
            // The list is a widget of its own, shown on demand. Opening it makes Qt apply the
            // skin's rules to it as well.
            sample.combo->showPopup();
            (void)sample.window.grab();
            QVERIFY(sample.showMessage());
            (void)sample.message->grab();
            sample.combo->hidePopup();
        }
        // Other warnings, such as those of the platform, are let through; those that mention a
        // style sheet fail the test.
        for (const QString& text : std::as_const(WarningWatch::messages()))
            QVERIFY2(!text.contains(QStringLiteral("stylesheet"), Qt::CaseInsensitive), qPrintable(text));
    }

    void parseWatchCatchesBrokenSheet()
    {
        // The check above is only worth something if a broken sheet is noticed.
        WarningWatch watch;
        SampleWindow sample;
        // The closing brace is left out on purpose.
        sample.window.setStyleSheet(QStringLiteral("QPushButton { color: red; "));
        QVERIFY(sample.show());
        (void)sample.window.grab();
        // The messages are joined because others may come before or after the one looked for.
        QVERIFY(WarningWatch::messages().join(QLatin1Char('\n')).contains(QStringLiteral("Could not parse")));
    }

    void skinsAreDistinct()
    {
        // Compare what the skins do, not their header comments.
        const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/"),
                                          QRegularExpression::DotMatchesEverythingOption);
        // Index 0 holds skin 1, hence the + 1 in the messages below. Comments are matched across
        // lines and up to the nearest end mark, so rules between two comments survive, and
        // simplified() keeps a mere change of spacing from counting as a difference.
        QStringList bodies;
        for (int n = 1; n <= SkinCount; ++n)
            bodies.append(shippedSkinText(n).remove(comments).simplified());
        // Each pair is compared once. The check for emptiness comes first, as a file that cannot
        // be read arrives here as an empty string.
        for (int a = 0; a < bodies.size(); ++a) {
            QVERIFY2(!bodies.at(a).isEmpty(), qPrintable(QStringLiteral("skin %1 is empty").arg(a + 1)));
            for (int b = a + 1; b < bodies.size(); ++b)
                QVERIFY2(bodies.at(a) != bodies.at(b),
                         qPrintable(QStringLiteral("skins %1 and %2 are the same").arg(a + 1).arg(b + 1)));
        }
    }

    void textIsReadable_data() { skinData(); }
    void textIsReadable()
    {
        QFETCH(int, number);
        constexpr double minimum = 4.5;

        SampleWindow sample;
        applySkin(&sample.window, QString::number(number));
        QVERIFY(sample.show());

        // QVERIFY2 returns from this lambda only, not from the test. A control that is hard to
        // read is recorded as a failure and the ones after it are still measured.
        const auto expectReadable = [&](const char* what, QWidget* widget,
                                        const std::function<void(bool)>& toggle) {
            const double ratio = renderedTextContrast(widget, toggle);
            QVERIFY2(ratio >= minimum,
                     qPrintable(QStringLiteral("%1: contrast %2").arg(what).arg(ratio, 0, 'f', 2)));
        };

        expectReadable("label on the window", sample.windowLabel, textToggle(sample.windowLabel));
        expectReadable("label on a panel", sample.panelLabel, textToggle(sample.panelLabel));
        expectReadable("heading", sample.heading, textToggle(sample.heading));
        expectReadable("hint line", sample.hint, textToggle(sample.hint));
        expectReadable("line edit", sample.lineEdit, textToggle(sample.lineEdit));
        expectReadable("combo box", sample.combo,
                       [&](bool on) { sample.combo->setCurrentIndex(on ? 0 : 1); });
        expectReadable("radio button", sample.radio, textToggle(sample.radio));
        expectReadable("check box", sample.check, textToggle(sample.check));
        expectReadable("button", sample.button, textToggle(sample.button));
        expectReadable("default button", sample.defaultButton, textToggle(sample.defaultButton));
        QPushButton* menuButton = sample.menuButtons.at(2);
        // Taken before the pointer is moved onto the button, as the picture to compare the hovered
        // look with.
        const QImage normal = menuButton->grab().toImage();
        expectReadable("menu button", menuButton, textToggle(menuButton));
        // Gives the pressed look without a click. It is undone before hovering, or the comparison
        // below would see the pressed look and not the effect of the pointer.
        menuButton->setDown(true);
        expectReadable("pressed menu button", menuButton, textToggle(menuButton));
        menuButton->setDown(false);

        hover(menuButton);
        QVERIFY2(menuButton->grab().toImage() != normal, "hovering must change the menu button");
        expectReadable("hovered menu button", menuButton, textToggle(menuButton));
        hover(sample.button);
        expectReadable("hovered button", sample.button, textToggle(sample.button));

        QVERIFY(sample.showMessage());
        // The object name Qt itself gives to the label that holds a message box's text.
        auto* box = test::find<QLabel>(sample.message, QStringLiteral("qt_msgbox_label"));
        QVERIFY(box);
        expectReadable("message text", box, textToggle(box));

        // Colours that are only drawn on demand: selections, table cells, the combo's list.
        const QPalette edit = sample.lineEdit->palette();
        // Nothing is selected in the sample, so these colours come from the palette and not from
        // rendered pixels.
        QVERIFY2(contrast(edit.color(QPalette::HighlightedText), edit.color(QPalette::Highlight)) >= minimum,
                 "selected text");
        // The cells are painted on the viewport, so its palette counts and not that of the table
        // around it.
        const QPalette cells = sample.table->viewport()->palette();
        QVERIFY2(contrast(cells.color(QPalette::Text), cells.color(QPalette::Base)) >= minimum,
                 "table cells");
        // Opened so that the list has been styled by the time its palette is read. The palette is
        // a copy and stays valid once the list is hidden.
        sample.combo->showPopup();
        const QPalette list = sample.combo->view()->palette();
        sample.combo->hidePopup();
        QVERIFY2(contrast(list.color(QPalette::Text), list.color(QPalette::Base)) >= minimum, "combo list");
        QVERIFY2(contrast(list.color(QPalette::HighlightedText), list.color(QPalette::Highlight)) >= minimum,
                 "combo list selection");
    }

    void applyByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected"); // 0: the plain look

        QTest::newRow("1") << "1" << 1;
        QTest::newRow("17") << "17" << 17;
        QTest::newRow("48") << "48" << 48;
        QTest::newRow("blanks") << " 12 " << 12;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("zero") << "0" << 0;
        // One past the last valid number, 48; with the row for zero it pins both ends of the
        // range.
        QTest::newRow("49") << "49" << 0;
        QTest::newRow("text") << "x" << 0;
        // Put into the path as it stands, this would lead to an existing skin file. A name that is
        // not a plain number must give the plain look.
        QTest::newRow("path") << "../skin/1" << 0;
    }

    void applyByName()
    {
        QFETCH(QString, name);
        QFETCH(int, expected);

        QWidget window;
        // Starts with a rule in place, so the rows that expect the plain look show that applySkin
        // clears the old sheet and does not merely leave the window alone.
        window.setStyleSheet(QStringLiteral("QWidget { color: red; }"));
        applySkin(&window, name);
        QCOMPARE(window.styleSheet(), expected == 0 ? QString() : shippedSkinText(expected));
        // Going back to the plain look drops every rule.
        applySkin(&window, QString());
        QCOMPARE(window.styleSheet(), QString());
    }

    void appliesSelectedSkin()
    {
        test::TestAppDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("skin")));
        // Skin 5 is the only one copied, so its sheet can be found only if the selection written
        // below is followed.
        QVERIFY(
            QFile::copy(QDir(shippedAppDir).filePath(QStringLiteral("skin/5.skn")), dir.file("skin/5.skn")));
        QVERIFY(writeSkinName(QStringLiteral("5")));

        QWidget window;
        QCOMPARE(applyCurrentSkin(&window), QStringLiteral("5"));
        QCOMPARE(window.styleSheet(), shippedSkinText(5));
    }

    void missingFilesGivePlainLook_data()
    {
        QTest::addColumn<QString>("selection"); // empty: no skin.txt
        QTest::addColumn<QString>("applied");

        QTest::newRow("no selection file") << QString() << "1";
        QTest::newRow("unusable selection") << "x"
                                            << "1";
        // The name returned is the selection, not what could be loaded: "12" comes back although
        // no sheet was found. Only a missing or unusable selection falls back to "1".
        QTest::newRow("selected skin file missing") << "12"
                                                    << "12";
    }

    void missingFilesGivePlainLook()
    {
        QFETCH(QString, selection);
        QFETCH(QString, applied);

        test::TestAppDir dir;
        if (!selection.isEmpty())
            QVERIFY(writeSkinName(selection));

        QWidget window;
        // A sheet left over from another skin has to be removed when the selected one cannot be
        // loaded.
        window.setStyleSheet(shippedSkinText(3));
        QCOMPARE(applyCurrentSkin(&window), applied);
        QCOMPARE(window.styleSheet(), QString());
        QCOMPARE(skinStyleSheet(applied), QString());
    }

    void onlySensibleFilesAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("selectionFile"); // the kind replaces skin.txt instead of 5.skn
        QTest::addColumn<QString>("applied");
        // Three kinds of file in two places give six rows. A bad selection file falls back to skin
        // "1", while a bad skin file leaves the selection "5" as it is.
        for (bool selection : {false, true}) {
            const char* which = selection ? "selection file" : "skin file";
            const QString applied = selection ? "1" : "5";
            QTest::addRow("%s linked to /dev/zero", which) << "zero" << selection << applied;
            QTest::addRow("%s is a named pipe", which) << "fifo" << selection << applied;
            QTest::addRow("%s is a directory", which) << "directory" << selection << applied;
        }
        QTest::newRow("skin file of several megabytes") << "huge" << false << "5";
    }

    // A skin is a small regular file; anything else is not read (a device would grow memory
    // without end, a pipe would wait for ever) and leaves the plain look.
    void onlySensibleFilesAreRead()
    {
        QFETCH(QString, kind);
        QFETCH(bool, selectionFile);
        QFETCH(QString, applied);

        test::TestAppDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("skin")));
        // When the selection file is the one replaced, its path has to stay free for the link,
        // pipe or directory made below.
        if (!selectionFile)
            QVERIFY(writeSkinName(QStringLiteral("5")));
        const QString path = dir.file(selectionFile ? "skin/skin.txt" : "skin/5.skn");
        if (kind == "zero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == "fifo") {
            QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {path}), 0);
        } else if (kind == "directory") {
            QVERIFY(QDir().mkpath(path));
        } else {
            // A line has 24 bytes, so 8388608 / 24 gives 349525 lines, just under 8 MB. Each line
            // is a valid rule, which leaves the size as the reason to refuse the file. It is
            // closed at the end of this block, before the skin is applied.
            QFile huge(path);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            const QByteArray line("QWidget { color: red; }\n");
            for (int i = 0; i < 8 * 1024 * 1024 / line.size(); ++i)
                huge.write(line);
        }

        QWidget window;
        QCOMPARE(applyCurrentSkin(&window), applied);
        // Holds for the selection rows too, because the directory contains no file for the
        // fallback skin 1.
        QCOMPARE(window.styleSheet(), QString());
    }

    // A skin file reached through a link to a real skin is still a skin.
    void linkedSkinIsRead()
    {
        test::TestAppDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("skin")));
        // The counterpart of the link to /dev/zero above: what the link leads to decides, not the
        // fact that it is a link.
        QVERIFY(
            QFile::link(QDir(shippedAppDir).filePath(QStringLiteral("skin/5.skn")), dir.file("skin/5.skn")));
        QVERIFY(writeSkinName(QStringLiteral("5")));
        QWidget window;
        QCOMPARE(applyCurrentSkin(&window), QStringLiteral("5"));
        QCOMPARE(window.styleSheet(), shippedSkinText(5));
    }

    // A window opened over a skinned main window keeps its font on every control, and a
    // control with a font of its own keeps that one for its children.
    void childWindowKeepsItsFonts()
    {
        // Declared before its child window so that it is destroyed after it. The other way round,
        // it would try to delete a child that lives on the stack.
        QWidget main;
        main.setFont(QFont(QStringLiteral("B Nazanin"), 11, QFont::Bold));
        applySkin(&main, QStringLiteral("17"));
        QWidget window(&main, Qt::Window);
        const QFont windowFont(QStringLiteral("B Nazanin"), 12, QFont::Bold);
        window.setFont(windowFont);
        auto* button = new QPushButton(QStringLiteral("ثبت"), &window);
        auto* panel = new QFrame(&window);
        panel->setFont(QFont(QStringLiteral("B Nazanin"), 9));
        auto* inPanel = new QLabel(QStringLiteral("نام"), panel);
        // Applied once the fonts are set and the controls exist, because setting a style sheet
        // makes Qt work out the fonts of the controls again, which is where they could get lost.
        applySkin(&window, QStringLiteral("17"));
        main.show();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // font() gives the family asked for, while QFontInfo gives the font really found, which
        // may be the substitute. So the family is compared through the first, size and weight
        // through the second.
        QCOMPARE(button->font().family(), windowFont.family());
        QCOMPARE(QFontInfo(button->font()).pointSize(), 12);
        QVERIFY(QFontInfo(button->font()).bold());
        // The label takes 9 from its panel, not the 12 of the window.
        QCOMPARE(QFontInfo(inPanel->font()).pointSize(), 9);
    }
};

// Supplies main() with the application object the widgets need. The include after it is required
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstSkins)
#include "tst_skins.moc"
