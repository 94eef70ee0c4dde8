/*
 * Drives the chart window Frm3 and the painter ProfileChart through Qt Test, checking pixels,
 * captions and signals against known sample data. The painter tests render straight to a QImage
 * and measure it. The window tests open a Frm3, click its buttons and let the event loop run until
 * a report preview or a Word document comes out. Before every test the fixture is started and the
 * Theme settings row filled; afterwards leftover previews are deleted and the fixture stopped.
 * Positions are given in twips, at 15 to a screen pixel, and scaled to whichever image is being
 * examined.
 */
#include "AppFixture.h"
#include "DocxTestPackage.h"
#include "WidgetAccess.h"
#include "common/Twips.h"
#include "core/Database.h"
#include "core/Questionnaire.h"
#include "core/RecordView.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "report/DocxWriter.h"
#include "report/Frm3.h"
#include "report/ProfileChart.h"
#include "report/ReportPreview.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <QtMath>

using namespace quorvia;
using quorvia::test::DocxParagraph;
using quorvia::test::DocxTestPackage;
using quorvia::test::find;

namespace {

// The "document created" message, naming the document between left-to-right marks.
QString documentCreated(const QString& path)
{
    // The export test compares this with the logged dialog text as a whole, so spaces, line breaks
    // and the two marks all have to match exactly.
    return QStringLiteral(": فايل شما\n\n\u200E%1\u200E\n\n. ساخته شد").arg(path);
}

// Renders at 5 twips per pixel, so that every position of the layout falls on a whole pixel.
constexpr double Scale = 1.0 / 5;

// Turns twips into pixels of an image rendered at Scale: the bars' left edge at 4380 twips is
// column 876, and a bar 1000 twips wide covers 200 pixels.
int at(int twips)
{
    return qRound(twips * Scale);
}

// A filled-in subject shared by the tests. Other tests rely on its details: bar 2 has score 30,
// the code 1024 ends up in the exported document's name, and the note's line break must reach the
// report unchanged.
ChartInput sampleInput()
{
    ChartInput in;
    // Both ends of the tested range, 0 and 30, are among the scores, so an empty bar and a
    // full-length bar are covered whenever this sample is drawn.
    const int values[ScaleCount] = {5, 17, 30, 0, 12, 25, 8, 19, 30, 6, 14, 22, 27, 11, 9};
    for (int k = 0; k < ScaleCount; ++k)
        in.scores[k] = QString::number(values[k]);
    in.code = QStringLiteral("1024");
    in.nameLine = QStringLiteral("مريم رضايي");
    in.age = QStringLiteral("34");
    in.marital = QStringLiteral("متأهل");
    in.gender = QStringLiteral("زن");
    in.education = QStringLiteral("کارشناسي ارشد");
    in.group = QStringLiteral("B");
    in.date = QStringLiteral("1403/02/15");
    in.note = QStringLiteral("سوالات با نمره 5 يا 6 : \r\n  6,  9,");
    return in;
}

// Leaves the per-scale lists of fives and sixes unset; a test that needs them fills them in on its
// own copy.
ScoreSummary sampleSummary()
{
    ScoreSummary s;
    s.unansweredCount = QStringLiteral("2");
    s.unansweredList = QStringLiteral(" 3   12  ");
    s.highList = QStringLiteral("  6,  9,");
    return s;
}

// The run of pixels of a bar's colour in its row, starting at the bar's left edge.
int barPixels(const QImage& image, int k)
{
    // The score "1" serves only to find the row. The bar's real score might be 0, and the
    // rectangle for that is empty and gives no usable centre.
    const int y = at(ProfileChart::barRect(k, QStringLiteral("1")).center().y());
    const QRgb colour = ProfileChart::barColor(k).rgb();
    int x = at(ProfileChart::BarLeft);
    int run = 0;
    // The width test comes first, so pixel() is never asked for a column beyond the image. An
    // empty bar ends the loop at once and gives 0.
    while (x < image.width() && image.pixel(x, y) == colour) {
        ++run;
        ++x;
    }
    return run;
}

// Tells whether every pixel of an area given in twips is pure white. One pixel of any other colour
// is enough for false, so the areas passed in have to stay clear of table lines and frames.
bool onlyWhite(const QImage& image, const QRect& twips, double scale = Scale)
{
    // Position and size are rounded separately. QRect's right() and bottom() are the last pixels
    // inside it, which is why the loops below run up to and including them.
    const QRect r(qRound(twips.left() * scale), qRound(twips.top() * scale), qRound(twips.width() * scale),
                  qRound(twips.height() * scale));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

const QString Detail = QString::fromLatin1(ReportTemplate::DetailBand);
const QString Footer = QString::fromLatin1(ReportTemplate::PageFooterBand);

// Lists the visible previews only, so one that is closed but not yet deleted is not counted.
// cleanup() does its own search because it needs the hidden ones too.
QList<ReportPreview*> previews()
{
    QList<ReportPreview*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible())
            found << p;
    return found;
}

// The logo image is always supplied and only the flag varies, so a report without a logo shows
// that the flag decided it. Name and address differ on purpose from those init() writes to the
// Theme row, which lets a test tell which of the two sources a report used.
ClinicData clinicData(bool logoFlag)
{
    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    return ClinicData{logo, logoFlag, QStringLiteral("021-555\r\n"), QStringLiteral("آدرس پنجره اصلي"),
                      QStringLiteral("کلينيک")};
}

// The chart as the window captured it (one pixel per 15 twips, or `scale` pixels per twip)
// must show bar k at its place, in its colour and at its length.
int capturedBarPixels(const QImage& image, int k, double scale = 1.0 / 15)
{
    // Cuts fractions off where barPixels() rounds, and starts one pixel further in, because the
    // bar's edge can fall inside a pixel: at 300 dots per inch 4380 twips is 912.5, so counting
    // starts at column 913. Callers have to allow a pixel or two of difference.
    const int y = int(ProfileChart::barRect(k, QStringLiteral("1")).center().y() * scale);
    const QRgb colour = ProfileChart::barColor(k).rgb();
    int x = int(ProfileChart::BarLeft * scale) + 1;
    int run = 0;
    while (x < image.width() && image.pixel(x, y) == colour) {
        ++run;
        ++x;
    }
    return run;
}

} // namespace

// Qt Test runs the private slots as tests in the order declared, apart from the set-up and
// clean-up slots and those ending in _data, which supply the rows for the test of the same name.
class TestFrm3 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void barGeometry_data();
    void barGeometry();
    void barsAlternateColours();
    void printLayoutIsPlain();
    void axisLabelsStayInsideTheTable();
    void windowControls();
    void identitySummary();
    void reactivationDrawsTheSame();
    void closingSignals();
    void printChartFromTheWindow_data();
    void printChartFromTheWindow();
    void printLayoutAndBack();
    void chartPrintWithoutSettingsRow();
    void detailsFromTheWindow();
    void documentFromTheWindow();
    void windowComesBackAtItsPlaceEveryTime();

private:
    Frm3* openChart(const ChartInput& input = sampleInput());
    // Started in init() and stopped in cleanup(), so what one test does to the settings or files
    // is not meant to reach the next.
    test::AppFixture m_app;
};

// Runs once, before the first test; the fonts have to be in place before anything is drawn and
// measured.
void TestFrm3::initTestCase()
{
    test::AppFixture::installFonts();
}

// Runs before each test and each data row. A QVERIFY that fails here makes Qt Test skip the test
// function itself.
void TestFrm3::init()
{
    QVERIFY(m_app.start());
    // The window and its reports take the clinic's name and address from this row, so the same two
    // texts come back as expected values further down.
    RecordView theme(DatabaseKind::Settings, QStringLiteral("Theme"));
    QVERIFY(theme.hasRow());
    theme.setValue(QStringLiteral("Name"), QStringLiteral("کلينيک روانشناسي آرامش"));
    theme.setValue(QStringLiteral("Adress"), QStringLiteral("تهران، خيابان وليعصر"));
    QVERIFY(theme.writeRow());
}

void TestFrm3::cleanup()
{
    // The previews are collected first and deleted afterwards. If deleting one also destroyed
    // another, its QPointer would turn null, and deleting null does nothing. They go before the
    // fixture is stopped.
    QList<QPointer<ReportPreview>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ReportPreview*>(w))
            open << p;
    qDeleteAll(open);
    m_app.stop();
}

// Opens a chart window with sample data and waits until it is active. The caller owns the result:
// most tests put it in a unique_ptr, which is right only as long as they don't close the window,
// since closing makes it delete itself.
Frm3* TestFrm3::openChart(const ChartInput& input)
{
    auto* chart = new Frm3;
    chart->setChartInput(input, sampleSummary());
    chart->show();
    chart->activateWindow();
    // QVERIFY can't be used here, as it leaves the function with a bare return and this one has to
    // return a pointer. A warning is logged instead and the test goes on.
    if (!QTest::qWaitForWindowActive(chart))
        qWarning("chart window did not become active");
    return chart;
}

// A point is worth 200 twips, so 17 gives 3400 and 30 gives 6000. Zero, an empty text and a text
// that is no number all give a bar of no width.
void TestFrm3::barGeometry_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<int>("widthTwips");
    QTest::newRow("5") << "5" << 1000;
    QTest::newRow("17") << "17" << 3400;
    QTest::newRow("30") << "30" << 6000;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("not a number") << "abc" << 0;
}

void TestFrm3::barGeometry()
{
    QFETCH(QString, score);
    QFETCH(int, widthTwips);
    QCOMPARE(ProfileChart::barWidth(score), widthTwips);

    // The first row, a middle one and the fifteenth, covering both bar colours, as the colour
    // depends on whether k is even or odd.
    for (int k : {0, 7, 14}) {
        ProfileChartData data;
        data.subject.scores[k] = score;
        const QRect bar = ProfileChart::barRect(k, score);
        QCOMPARE(bar.isEmpty(), widthTwips == 0);
        if (widthTwips > 0) {
            QCOMPARE(bar.left(), 4380);
            QCOMPARE(bar.width(), widthTwips);
            QCOMPARE(bar.height(), 150);
        }
        // Only row k has a score in this data. For "17" the run measured in the image has to be
        // 3400 / 5 = 680 pixels.
        const QImage image = ProfileChart::render(data, ProfileChart::Layout::Normal, Scale);
        QCOMPARE(barPixels(image, k), at(widthTwips));
        // The score cell shows the text, or nothing at all for an empty score.
        const int top = ProfileChart::barRect(k, QStringLiteral("1")).top() - 90;
        // The cell examined ends at 3705 + 615 = 4320 twips, short of the bars at 4380, so a bar
        // can't make it look filled. "0" and "abc" draw no bar but still show their text; only the
        // empty score leaves the cell blank.
        const bool blankCell = onlyWhite(image, QRect(3705, top, 615, 270));
        QCOMPARE(blankCell, score.isEmpty());
    }
}

// The colour follows the row's position and not its score: even rows take the colour of row 0, odd
// rows that of row 1.
void TestFrm3::barsAlternateColours()
{
    QCOMPARE(ProfileChart::barColor(0), QColor(204, 19, 116));
    QCOMPARE(ProfileChart::barColor(1), QColor(0, 128, 128));
    ProfileChartData data;
    data.subject = sampleInput();
    for (int k = 0; k < ScaleCount; ++k)
        data.subject.scores[k] = QString::number(30 - k); // whatever the scores
    const QImage image = ProfileChart::render(data, ProfileChart::Layout::Normal, Scale);
    for (int k = 0; k < ScaleCount; ++k) {
        QCOMPARE(ProfileChart::barColor(k), ProfileChart::barColor(k % 2));
        // The scores fall by one from row to row, so each bar has its own length: row 0 has 30
        // points and 1200 pixels, row 14 has 16 points and 640 pixels.
        QCOMPARE(barPixels(image, k), at((30 - k) * 200));
    }
}

// The last axis label, "30", is drawn whole, left of the table's right line, in both layouts.
void TestFrm3::axisLabelsStayInsideTheTable()
{
    ProfileChartData data;
    data.subject = sampleInput();
    for (const auto layout : {ProfileChart::Layout::Normal, ProfileChart::Layout::Print}) {
        const QImage image = ProfileChart::render(data, layout, Scale);
        // Starts at -1 so that a label that was not drawn at all fails the first check below
        // instead of passing as one that stays inside the line.
        int rightmostNavy = -1;
        for (int y = at(1995); y < at(2220); ++y)
            for (int x = at(9000); x < image.width(); ++x)
                if (image.pixel(x, y) == QColor(0, 0, 128).rgb())
                    rightmostNavy = std::max(rightmostNavy, x);
        // The search starts at 9000 twips, column 1800. The table's line is at column 2070, so the
        // last navy pixel has to lie before column 2069, leaving a gap between label and line.
        QVERIFY(rightmostNavy > at(9000)); // the label is there
        QVERIFY2(
            rightmostNavy < at(10350) - 1,
            qPrintable(QStringLiteral("ends at %1, the line is at %2").arg(rightmostNavy).arg(at(10350))));
    }
}

// Renders the same data in both layouts and compares matching places. Checking that the normal
// layout is not white there proves that the areas looked at do hold something that the print
// layout leaves out.
void TestFrm3::printLayoutIsPlain()
{
    ProfileChartData data;
    data.clinicName = QStringLiteral("کلينيک");
    data.subject = sampleInput();
    data.unansweredCount = QStringLiteral("2");
    const QImage normal = ProfileChart::render(data, ProfileChart::Layout::Normal, Scale);
    const QImage print = ProfileChart::render(data, ProfileChart::Layout::Print, Scale);

    // Clinic name, identity block and button bar are gone; the label column is white.
    QVERIFY(!onlyWhite(normal, QRect(555, 165, 9765, 390)));
    QVERIFY(onlyWhite(print, QRect(555, 165, 9765, 380)));
    QVERIFY(!onlyWhite(normal, QRect(540, 1120, 9800, 560)));
    QVERIFY(onlyWhite(print, QRect(540, 1120, 9800, 560)));
    QVERIFY(onlyWhite(print, QRect(600, 7860, 9700, 600)));
    // Single pixels stand for whole areas here: (600, 2400) twips lies in the label column and
    // (600, 600) in the coloured background above it. Both have to turn white in print.
    QCOMPARE(normal.pixel(at(600), at(2400)), QColor(0, 244, 177).rgb());
    QCOMPARE(print.pixel(at(600), at(2400)), qRgb(255, 255, 255));
    QCOMPARE(normal.pixel(at(600), at(600)), QColor(234, 53, 139).rgb());
    QCOMPARE(print.pixel(at(600), at(600)), qRgb(255, 255, 255));
    // The bars are as on screen.
    for (int k = 0; k < ScaleCount; ++k)
        QCOMPARE(barPixels(print, k), barPixels(normal, k));
}

void TestFrm3::windowControls()
{
    std::unique_ptr<Frm3> chart(openChart());
    QCOMPARE(chart->size(), QSize(718, 596));
    QCOMPARE(chart->layoutDirection(), Qt::RightToLeft);
    // The x values are in twips and count from 525, so cmdexit is expected at (525 + 315) / 15 =
    // pixel 56 and Cmdword at (525 + 7395) / 15 = 528.
    const struct {
        const char* name;
        const char16_t* caption;
        int x;
    } buttons[] = {{"cmdexit", u"خروج", 315},
                   {"cmdprint", u"چاپ نمودار", 3195},
                   {"cmdprint2", u"چاپ ريز نمرات طرحواره ها", 4635},
                   {"Cmdword", u"خروجي  Word", 7395}};
    for (const auto& b : buttons) {
        auto* button = find<QPushButton>(chart.get(), QString::fromLatin1(b.name));
        QVERIFY2(button, b.name);
        QCOMPARE(button->text(), QString::fromUtf16(b.caption));
        QVERIFY(button->isVisible());
        QCOMPARE(button->x(), (525 + b.x) / 15);
        // The button's pixels are turned back into twips, since the bar's rectangle is in twips.
        QVERIFY(ProfileChart::buttonBar().contains(
            QRect(button->x() * 15, button->y() * 15, button->width() * 15, button->height() * 15)));
    }
    QCOMPARE(chart->clinicName(), QStringLiteral("کلينيک روانشناسي آرامش"));
    QCOMPARE(chart->clinicAddress(), QStringLiteral("تهران، خيابان وليعصر"));

    // With the variable set, the window and its print layout are saved as pictures to look at. The
    // test's result doesn't depend on it.
    const QString dir = qEnvironmentVariable("QUORVIA_SCREENSHOTS");
    if (!dir.isEmpty()) {
        chart->grab().save(QDir(dir).filePath(QStringLiteral("Frm3.png")));
        chart->printLayoutImage().save(QDir(dir).filePath(QStringLiteral("Frm3-print.png")));
    }
}

void TestFrm3::identitySummary()
{
    std::unique_ptr<Frm3> chart(openChart());
    QCOMPARE(chart->identitySummary(),
             QStringLiteral("كد آزمودني: 1024  -  نام و نام خانوادگي: مريم رضايي  -  سن: 34  -  جنس: زن  -  "
                            "وضعيت تاهل: متأهل  -  ميزان تحصيلات: کارشناسي ارشد"));
    QCOMPARE(chart->unansweredCount(), QStringLiteral("2"));
    QCOMPARE(chart->chartData().unansweredCount, QStringLiteral("2"));

    // Blank fields keep their labels and separators, so the line always has the same six parts. A
    // summary that was never filled counts as "0" unanswered.
    ChartInput empty;
    chart->setChartInput(empty, ScoreSummary());
    QCOMPARE(chart->identitySummary(),
             QStringLiteral("كد آزمودني:   -  نام و نام خانوادگي:   -  سن:   -  جنس:   -  "
                            "وضعيت تاهل:   -  ميزان تحصيلات: "));
    QCOMPARE(chart->unansweredCount(), QStringLiteral("0"));
}

// Takes the activation away with a second window and gives it back, then compares whole grabs.
// Anything drawn twice, shifted or added on activation would show up as a difference.
void TestFrm3::reactivationDrawsTheSame()
{
    std::unique_ptr<Frm3> chart(openChart());
    QVERIFY(chart->isActiveWindow());
    const QImage first = chart->grab().toImage();
    const QString summary = chart->identitySummary();

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!chart->isActiveWindow());
    chart->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(chart.get()));

    const QImage second = chart->grab().toImage();
    QCOMPARE(second, first);
    QCOMPARE(chart->identitySummary(), summary);
    // What the window shows is what the painter draws.
    QImage painted = ProfileChart::render(chart->chartData(), ProfileChart::Layout::Normal);
    // Converted so that both pixels are read in the same format. Bar 2 has score 30 in the sample,
    // so its centre, at 7379 / 15 = column 491, lies well inside the coloured part.
    QImage shown = second.convertToFormat(QImage::Format_RGB32);
    const QRect bar = ProfileChart::barRect(2, QStringLiteral("30"));
    QCOMPARE(shown.pixel(bar.center().x() / 15, bar.center().y() / 15),
             painted.pixel(bar.center().x() / 15, bar.center().y() / 15));
}

void TestFrm3::closingSignals()
{
    // A plain pointer, not a unique_ptr: closing deletes the window, and a second owner would
    // delete it again. The QPointer shows when it has gone.
    Frm3* chart = openChart();
    QPointer<Frm3> guard(chart);
    QSignalSpy closed(chart, &Frm3::closed);
    QTest::keyClick(chart, Qt::Key_Escape);
    // The signal has to be there as soon as the key is handled, while the deletion may need the
    // event loop and is therefore waited for.
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(guard.isNull()); // closing unloads the window
}

void TestFrm3::printChartFromTheWindow_data()
{
    QTest::addColumn<bool>("logoFlag");
    QTest::newRow("logo flag clear") << false;
    QTest::newRow("logo flag set") << true;
}

// Follows the chart report from click to preview: print layout, capture on a later repaint, back
// to the normal window, signal with the preview. The steps after the click need the event loop, so
// the state in between can be checked before anything waits.
void TestFrm3::printChartFromTheWindow()
{
    QFETCH(bool, logoFlag);
    std::unique_ptr<Frm3> chart(openChart());
    chart->setClinicData(clinicData(logoFlag));
    // The place the user chose is not kept. After printing, the window is expected where it
    // opened: 2340 twips is pixel 156, and 265 is pixel 17 once the fraction is cut off.
    chart->move(40, 30); // the user moved it
    QSignalSpy shown(chart.get(), &Frm3::reportShown);
    auto* print = find<QPushButton>(chart.get(), QStringLiteral("cmdprint"));
    print->click();

    // Until the window has repainted in print layout nothing is captured.
    QVERIFY(chart->isPrintLayout());
    QVERIFY(chart->isCapturePending());
    QVERIFY(previews().isEmpty());
    QTRY_COMPARE(shown.count(), 1);
    QVERIFY(!chart->isCapturePending());

    // The window is back as it was before, at its place, with border, title bar and buttons.
    QVERIFY(!chart->isPrintLayout());
    QCOMPARE(chart->pos(), pxPoint(2340, 265));
    QVERIFY(chart->windowFlags() & Qt::WindowTitleHint);
    QVERIFY(!(chart->windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(chart->isVisible());
    QVERIFY(print->isVisible());
    // No override cursor may be left on the application, or the changed pointer would stay after
    // the report is shown.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(chart->cursor().shape(), Qt::ArrowCursor);

    QCOMPARE(previews().size(), 1);
    ReportPreview* preview = previews().first();
    QCOMPARE(preview, shown.first().first().value<ReportPreview*>());
    // The preview isn't modal, so the chart window stays usable beside it.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    const ReportTemplate& report = preview->report();
    QCOMPARE(report.dataRows(), 1);
    QCOMPARE(report.caption(Detail, QStringLiteral("clinicName")), QStringLiteral("کلينيک روانشناسي آرامش"));
    QCOMPARE(report.caption(Detail, QStringLiteral("name")), QStringLiteral("مريم رضايي"));
    QCOMPARE(report.caption(Detail, QStringLiteral("age")), QStringLiteral("34"));
    QCOMPARE(report.caption(Detail, QStringLiteral("gender")), QStringLiteral("زن"));
    QCOMPARE(report.caption(Detail, QStringLiteral("marital")), QStringLiteral("متأهل"));
    QCOMPARE(report.caption(Detail, QStringLiteral("education")), QStringLiteral("کارشناسي ارشد"));
    QCOMPARE(report.caption(Detail, QStringLiteral("date")), QStringLiteral("1403/02/15"));
    QCOMPARE(report.caption(Detail, QStringLiteral("unanswered")), QStringLiteral("2"));
    QCOMPARE(report.caption(Detail, QStringLiteral("note")), sampleInput().note);
    // This report's footer takes the address from the Theme row, although clinicData() supplied
    // another; the detailed report does the opposite.
    QCOMPARE(report.caption(Footer, QStringLiteral("address")), QStringLiteral("تهران، خيابان وليعصر"));
    QCOMPARE(report.caption(Footer, QStringLiteral("contact")), QStringLiteral("021-555\r\n"));
    QCOMPARE(report.picture(Detail, QStringLiteral("logo")).isNull(), !logoFlag);

    // The printed chart: the print layout drawn by the chart painter at 300 dots per inch, at
    // the window's size on paper; white where the clinic name, the identity block and the
    // buttons are, the label column white, and every bar in its colour and length.
    const QImage picture = report.picture(Detail, QStringLiteral("chart"));
    // An inch has 1440 twips, so this is about 0.208 pixels per twip. The screen's 15 twips per
    // pixel make 96 to the inch, and the picture therefore needs a device pixel ratio of about
    // 3.125 to keep the window's size.
    const double printScale = 300.0 / 1440;
    QCOMPARE(picture.size(), QSize(qCeil(ProfileChart::WidthTwips * printScale),
                                   qCeil(ProfileChart::HeightTwips * printScale)));
    QCOMPARE(picture.deviceIndependentSize().toSize(), chart->size());
    // The image stores whole dots per metre: 300 per inch becomes 11811, which gives 299.9994 on
    // the way back, hence the rounding.
    QCOMPARE(qRound(picture.dotsPerMeterX() * 0.0254), 300);
    QImage painted = chart->printLayoutImage(printScale);
    // QCOMPARE on images also compares the device pixel ratio, so the freshly painted one has to
    // be given the picture's before the two can match.
    painted.setDevicePixelRatio(picture.devicePixelRatio());
    QCOMPARE(picture, painted);
    QVERIFY(onlyWhite(picture, QRect(570, 180, 9700, 360), printScale));
    QVERIFY(onlyWhite(picture, QRect(555, 1125, 9780, 540), printScale));
    QVERIFY(onlyWhite(picture, QRect(570, 7860, 9800, 660), printScale));
    QCOMPARE(picture.pixel(int(600 * printScale), int(2400 * printScale)), qRgb(255, 255, 255));
    QCOMPARE(picture.pixel(int(600 * printScale), int(800 * printScale)), qRgb(255, 255, 255));
    // A score of 5 should measure 1000 twips, or 208.3 pixels. The tolerance of 2 takes up the
    // fraction and the pixel skipped at the start of the count.
    for (int k = 0; k < ScaleCount; ++k)
        QVERIFY2(qAbs(capturedBarPixels(picture, k, printScale) -
                      ProfileChart::barWidth(sampleInput().scores[k]) * printScale) <= 2,
                 qPrintable(QString::number(k)));
    // The normal window does show those parts.
    const double screen = 1.0 / 15;
    const QImage normal = chart->captureWindow();
    QVERIFY(!onlyWhite(normal, QRect(570, 180, 9700, 360), screen));
    QVERIFY(!onlyWhite(normal, QRect(555, 1125, 9780, 540), screen));
    QVERIFY(!onlyWhite(normal, QRect(570, 7860, 9800, 660), screen));

    // The preview is not the window's: it stays when the chart closes, and goes when closed.
    QPointer<ReportPreview> guard(preview);
    chart.reset();
    QVERIFY(guard);
    guard->close();
    QTRY_VERIFY(guard.isNull());
}

void TestFrm3::printLayoutAndBack()
{
    std::unique_ptr<Frm3> chart(openChart());
    const QList<QPushButton*> buttons = chart->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 4);

    // Called directly, without a capture request, so the window stays in print layout until
    // restoreNormalLayout() is called and can be examined at leisure.
    chart->enterPrintLayout();
    QVERIFY(chart->isPrintLayout());
    QVERIFY(chart->isVisible());
    QVERIFY(chart->windowFlags() & Qt::FramelessWindowHint);
    for (QPushButton* b : buttons)
        QVERIFY(!b->isVisible());
    // The window now shows what the chart report prints.
    QCOMPARE(chart->captureWindow(), chart->printLayoutImage().convertToFormat(QImage::Format_RGB32));

    chart->move(10, 10);
    chart->restoreNormalLayout();
    QVERIFY(!chart->isPrintLayout());
    QVERIFY(chart->isVisible());
    QCOMPARE(chart->pos(), pxPoint(2340, 265));
    QVERIFY(!(chart->windowFlags() & Qt::FramelessWindowHint));
    for (QPushButton* b : buttons)
        QVERIFY(b->isVisible());
    // Only the upper 520 rows, 7800 twips, are compared. The buttons lie below that; they are
    // widgets on the window and not part of the painter's image.
    QCOMPARE(chart->captureWindow().copy(0, 0, 700, 520),
             ProfileChart::render(chart->chartData(), ProfileChart::Layout::Normal)
                 .convertToFormat(QImage::Format_RGB32)
                 .copy(0, 0, 700, 520));

    // A capture handed to a caller that restores first (the document export does), and two
    // requests before the capture give one.
    int captures = 0;
    bool printLayoutWhileCaptured = false;
    // The second request replaces the first, and only its callback runs: the count stays at 1, and
    // the flag that only the second one sets is true.
    chart->capturePrintLayout([&](const QImage&) { ++captures; });
    chart->capturePrintLayout([&](const QImage& image) {
        ++captures;
        printLayoutWhileCaptured = chart->isPrintLayout();
        // While the callback runs the window still reports print layout, though its border is
        // already back. A check that fails in here leaves just the lambda; the test itself goes on
        // to the checks after it.
        QVERIFY(!(chart->windowFlags() & Qt::FramelessWindowHint)); // border back before
        chart->restoreNormalLayout();
        QCOMPARE(image.size(), chart->size());
    });
    QTRY_VERIFY(!chart->isCapturePending());
    QCOMPARE(captures, 1);
    QVERIFY(printLayoutWhileCaptured);
    QVERIFY(!chart->isPrintLayout());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestFrm3::chartPrintWithoutSettingsRow()
{
    std::unique_ptr<Frm3> chart(openChart());
    RecordView theme(DatabaseKind::Settings, QStringLiteral("Theme"));
    // Deleted after the window has opened, so the row is missing only when the report is built.
    // The capture still takes place and has to be waited for.
    QVERIFY(theme.deleteRow());
    QSignalSpy shown(chart.get(), &Frm3::reportShown);
    find<QPushButton>(chart.get(), QStringLiteral("cmdprint"))->click();
    QTRY_VERIFY(!chart->isCapturePending());
    // Nothing to print for: no report, no message, and the window is back to normal.
    QCOMPARE(shown.count(), 0);
    QVERIFY(previews().isEmpty());
    QVERIFY(Dialogs::log().isEmpty());
    QVERIFY(!chart->isPrintLayout());
    QVERIFY(!(chart->windowFlags() & Qt::FramelessWindowHint));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Checks that each scale's lists reach their own captions. Scale 0 has only sixes, scale 13 only
// fives, scale 5 both and the rest none, so swapped or shifted lists would be noticed.
void TestFrm3::detailsFromTheWindow()
{
    ScoreSummary summary = sampleSummary();
    summary.sixes[0] = QStringLiteral(" 1, 2, 3, 4, 5,");
    summary.fives[5] = QStringLiteral(" 27,");
    summary.sixes[5] = QStringLiteral(" 26, 30,");
    summary.fives[13] = QStringLiteral(" 66, 67, 68, 69, 70,");
    std::unique_ptr<Frm3> chart(openChart());
    chart->setChartInput(sampleInput(), summary);
    chart->setClinicData(clinicData(false));
    QSignalSpy shown(chart.get(), &Frm3::reportShown);
    auto* details = find<QPushButton>(chart.get(), QStringLiteral("cmdprint2"));
    details->click();
    details->click();

    // Shown at once (no capture), twice the same.
    QCOMPARE(shown.count(), 2);
    QCOMPARE(previews().size(), 2);
    QVERIFY(!chart->isPrintLayout());
    // These refer to reports held by the previews, so neither preview may be closed before the
    // last check.
    const ReportTemplate& first = shown.at(0).first().value<ReportPreview*>()->report();
    const ReportTemplate& second = shown.at(1).first().value<ReportPreview*>()->report();
    for (int k = 0; k < ScaleCount; ++k) {
        const QString fives = QStringLiteral("fives%1").arg(k);
        const QString sixes = QStringLiteral("sixes%1").arg(k);
        QCOMPARE(first.caption(Detail, fives), summary.fives[k]);
        QCOMPARE(first.caption(Detail, sixes), summary.sixes[k]);
        QCOMPARE(second.caption(Detail, fives), summary.fives[k]);
        QCOMPARE(second.caption(Detail, sixes), summary.sixes[k]);
    }
    QCOMPARE(first.caption(Detail, QStringLiteral("sixes0")), QStringLiteral(" 1, 2, 3, 4, 5,"));
    QCOMPARE(first.caption(Detail, QStringLiteral("fives0")), QString());
    QCOMPARE(first.caption(Detail, QStringLiteral("name")), QStringLiteral("مريم رضايي"));
    QCOMPARE(first.caption(Detail, QStringLiteral("unanswered")), QStringLiteral("2"));
    QCOMPARE(first.caption(Detail, QStringLiteral("clinicName")), QStringLiteral("کلينيک روانشناسي آرامش"));
    // The detailed report's footer carries the main window's address.
    QCOMPARE(first.caption(Footer, QStringLiteral("address")), QStringLiteral("آدرس پنجره اصلي"));
    QVERIFY(first.picture(Detail, QStringLiteral("logo")).isNull());
}

void TestFrm3::documentFromTheWindow()
{
    std::unique_ptr<Frm3> chart(openChart());
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
    const QString document = m_app.file("export/profile.docx");
    QDir().mkpath(m_app.file("export"));
    chart->wordExport().setDocumentPath(document);
    QStringList opened;
    // Stands in for opening the document: it records the path and reports success, so no other
    // program is started by the test.
    chart->wordExport().setOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    QSignalSpy done(chart.get(), &Frm3::documentExported);
    // Has to be set before the click, because the message box appears while the export is running,
    // with no one there to answer it.
    Dialogs::setNextAnswer(QMessageBox::Ok);

    find<QPushButton>(chart.get(), QStringLiteral("Cmdword"))->click();
    QVERIFY(chart->isPrintLayout()); // the capture waits for the print layout to be painted
    QVERIFY(done.wait(5000));
    QCOMPARE(done.first().first().value<WordExport::Outcome>(), WordExport::Outcome::Created);

    // Back in normal layout, the document written and opened, the chart bitmap beside the program.
    QVERIFY(!chart->isPrintLayout());
    QCOMPARE(chart->pos(), QPoint(2340 / 15, 265 / 15));
    // The subject's code is in the document's name.
    const QString written = m_app.file("export/profile-1024.docx");
    // The path set was profile.docx; the export puts the subject's code before the extension.
    // Comparing the whole list also proves that the document was opened exactly once.
    QCOMPARE(opened, QStringList{written});
    QVERIFY(QFile::exists(WordExport::bitmapPath()));
    QCOMPARE(QImage(WordExport::bitmapPath()).size(), chart->size());
    QCOMPARE(Dialogs::log().last().text, documentCreated(written));
    QCOMPARE(Dialogs::log().last().icon, QMessageBox::Information);

    DocxTestPackage package(written);
    QVERIFY(package.isOpen());
    QStringList texts;
    for (const DocxParagraph& p : package.paragraphs())
        texts << p.text;
    const QString identity = chart->identitySummary();
    QVERIFY2(texts.contains(identity), qPrintable(texts.join('|')));

    // The document's chart is the painter's at 300 dots per inch, lossless, placed at the size
    // the window's capture had; the bitmap beside the program stays the capture.
    QStringList media;
    for (const QString& name : package.names())
        if (name.startsWith(QStringLiteral("word/media/")))
            media << name;
    QCOMPARE(media.size(), 1);
    QVERIFY(media.first().endsWith(QStringLiteral(".png")));
    const QImage inDocument = QImage::fromData(package.entry(media.first()), "PNG");
    // Inside the document the chart has the size of the 300-dot picture, whereas the bitmap
    // checked above has the window's size in pixels.
    QCOMPARE(inDocument.size(), chart->printPicture().size());
    QCOMPARE(inDocument.convertToFormat(QImage::Format_RGB32), chart->printLayoutImage(300.0 / 1440));
    bool placed = false;
    for (const DocxParagraph& p : package.paragraphs())
        if (p.inlines == 1) {
            placed = true;
            // The expected size on the page is worked out from the window's capture, not from the
            // larger picture, so more dots per inch must not make the chart bigger on paper.
            const QSize extent = DocxWriter::pictureExtentEmu(chart->captureWindow());
            // The same size on the page, to the width of a fraction of a pixel.
            QVERIFY(qAbs(p.cx - extent.width()) < DocxWriter::EmuPerPixel / 4);
            QVERIFY(qAbs(p.cy - extent.height()) < DocxWriter::EmuPerPixel / 4);
        }
    QVERIFY(placed);
    // A scale's line is its prefix followed by the fives and then the sixes. The sample leaves
    // both lists empty, so for the first scale the prefix stands alone.
    QVERIFY(texts.contains(ScaleTable()[0].exportPrefix.toString() + chart->scoreSummary().fives[0] +
                           chart->scoreSummary().sixes[0]));
}

// Guards against the window creeping: taking the border off and putting it back could move it by
// the height of the title bar each time, which a single round might not show.
void TestFrm3::windowComesBackAtItsPlaceEveryTime()
{
    std::unique_ptr<Frm3> chart(openChart());
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
    const QPoint place = pxPoint(2340, 265);
    QTRY_COMPARE(chart->frameGeometry().topLeft(), place);
    // geometry() leaves out border and title bar while frameGeometry() includes them. Both are
    // compared in each round, as one can be right while the other has shifted.
    const QRect inside = chart->geometry();
    chart->wordExport().setDocumentPath(m_app.file("profile.docx"));
    chart->wordExport().setOpener([](const QString&) { return true; });
    QSignalSpy shown(chart.get(), &Frm3::reportShown);
    QSignalSpy exported(chart.get(), &Frm3::documentExported);

    // Print and export one after the other, several times: the border, title bar and all, comes
    // back at its place each time, and the inside of the window where it was at opening.
    for (int round = 1; round <= 3; ++round) {
        find<QPushButton>(chart.get(), QStringLiteral("cmdprint"))->click();
        QTRY_COMPARE(shown.count(), round);
        chart->activateWindow();
        // Waited for rather than checked at once, because the window system may report the new
        // position and frame only after some events have been handled.
        QTRY_COMPARE(chart->frameGeometry().topLeft(), place);
        QTRY_COMPARE(chart->geometry(), inside);
        QCOMPARE(chart->windowHandle()->framePosition(), place);

        Dialogs::setNextAnswer(QMessageBox::Ok);
        find<QPushButton>(chart.get(), QStringLiteral("Cmdword"))->click();
        QTRY_COMPARE(exported.count(), round);
        QTRY_COMPARE(chart->frameGeometry().topLeft(), place);
        QTRY_COMPARE(chart->geometry(), inside);
        QCOMPARE(chart->windowHandle()->framePosition(), place);
    }
    // Each of the three rounds left a preview open; they are closed here through a list that was
    // copied beforehand.
    for (ReportPreview* preview : previews())
        preview->close();
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestFrm3)
#include "tst_frm3.moc"
