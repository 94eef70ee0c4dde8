/*
 * Checks the three printed reports by filling their templates with fixed sample data and
 * inspecting the result as captions, as rendered pixels and as PDF files. The sample builders feed
 * filled(), which makes a fresh template, fills it and gives it one data row; the tests then read
 * captions back or render the page at 144 dpi. Geometry is written in twips relative to a band,
 * and bandTop() and pixel() turn it into page pixels, so a change in a report's layout has to be
 * followed in the box and rule coordinates here. Tests share constant fixtures but no mutable
 * state.
 */
#include "report/ChartReport.h"
#include "report/DetailReport.h"
#include "report/ProfileChart.h"
#include "report/ReportRenderer.h"
#include "report/ScoreSheetReport.h"

#include "core/ClinicSettings.h"
#include "kit/Fonts.h"
#include "kit/ScoreSummary.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvia;

namespace {

// The band names as QString, since element lookups and the QString test columns both take them in
// that form.
const QString Detail = QString::fromLatin1(ReportTemplate::DetailBand);
const QString Footer = QString::fromLatin1(ReportTemplate::PageFooterBand);
constexpr int Dpi = 144; // 10 twips per pixel

// Scale wordings as the printed reports show them.
const char16_t* const SheetCaptions[ScaleCount] = {
    u"ed /محروميت هيجاني",
    u"ab / رهاشدگي",
    u"ma / بي اعتمادي بد رفتاري",
    u"si /انزواي اجتماعي",
    u"ds /نقص - شرم",
    u"fa /شکست",
    u"di /وابستگي - بي کفايتي",
    u"vh/ آسيب پذيري در برابر ضرر و بيماري",
    u"em / گرفتار",
    u"sb / اطاعت",
    u"ss / ايثار",
    u"ei /بازداري هيجاني",
    u"us /معيارهاي سرسختانه",
    u"et / استحقاق",
    u"is /خويشتن داري - خودانضباطي ناکافي",
};
// Wordings expected in the detailed report, indexed by scale like SheetCaptions. The two tables
// are not interchangeable: rows 1 and 10, for instance, read differently, and captions are
// compared character by character, including spaces around the slash.
const char16_t* const ScoringCaptions[ScaleCount] = {
    u"ed /محروميت هيجاني",
    u"ab / رهاشدگي- بي ثباتي",
    u"ma / بي اعتمادي - بد رفتاري",
    u"si / انزواي اجتماعي - بيگانگي",
    u"ds /نقص - شرم",
    u"fa /شکست",
    u"di /وابستگي - بي کفايتي",
    u"vh/ آسيب پذيري نسبت به ضرر و بيماري",
    u"em / گرفتار - خويشتن تحول نيافته",
    u"sb / اطاعت",
    u"ss / ايثارگري",
    u"ei /بازداري هيجاني",
    u"us /معيارهاي سخت گيرانه",
    u"et / استحقاق - بزرگ منشي",
    u"is /خويشتن داري - خودانضباطي ناکافي",
};

// Titles are compared exactly, so the space at the end of ChartTitle counts. ChartTitle is
// expected on both the chart report and the detailed one; SheetTitle only on the score sheet.
const QString SheetTitle = QStringLiteral("گزارش نتيجه تست رويکرد طرحواره - محور يانگ فرم 75 سوالي");
const QString ChartTitle = QStringLiteral("پرسشنامه طرحواره محور يانگ فرم 75سوالي ");
const QString NotePrefix = QStringLiteral("سوالات با نمره 5 يا 6 : ");

// Selects the template and fill function in filled() and the expected boxes below. Its numeric
// value also goes into the PDF file names.
enum class Report { ScoreSheet, Chart, Detail };

// The six contact lines are all filled and all different, so a line that is lost or out of order
// changes the expected contact text. Tests that need other contents modify their own copy.
ClinicSettings clinicSettings()
{
    ClinicSettings s;
    s.name = QStringLiteral("کلينيک روانشناسي آرامش");
    s.adress = QStringLiteral("تهران، خيابان وليعصر، بالاتر از ميدان ونک، کوچه ياس، پلاک 12، طبقه دوم");
    s.t = {QStringLiteral("info@aramesh-clinic.ir"),
           QStringLiteral("@aramesh_clinic"),
           QStringLiteral("aramesh.clinic"),
           QStringLiteral("www.aramesh-clinic.ir"),
           QStringLiteral("@aramesh_tw"),
           QStringLiteral("021-88776655")};
    return s;
}

// One solid, saturated colour lets the logo test compare single pixels exactly. The 120 by 100
// shape is wider than the logo boxes on the reports, which makes a picture that is not stretched
// to the box detectable.
QImage logoPicture()
{
    QImage logo(120, 100, QImage::Format_RGB32);
    logo.fill(QColor(255, 0, 0));
    return logo;
}

// The default settings are built anew for each call, so a test can pass altered settings or a
// cleared flag without affecting the others.
ClinicData clinicData(const ClinicSettings& s = clinicSettings(), bool logoFlag = true)
{
    return ClinicData{logoPicture(), logoFlag, s.contactText(), s.adress, s.name};
}

// Ready-made totals for the score sheet and the chart, in scale order. They are not computed from
// the answers in summary(), so the two sets need not agree. The values include 0 and 30, the
// latter being the score chartPictureHasTheBars() uses to locate a row.
std::array<QString, ScaleCount> sampleScores()
{
    return {QStringLiteral("17"), QStringLiteral("30"), QStringLiteral("5"),  QStringLiteral("0"),
            QStringLiteral("12"), QStringLiteral("22"), QStringLiteral("9"),  QStringLiteral("28"),
            QStringLiteral("15"), QStringLiteral("6"),  QStringLiteral("25"), QStringLiteral("11"),
            QStringLiteral("19"), QStringLiteral("8"),  QStringLiteral("30")};
}

// Values are matched to fields by position, so the order here must follow the struct. First and
// last name stay separate, unlike in subject(), where they form one string.
ScoreSheetInput sheetInput()
{
    const ClinicSettings s = clinicSettings();
    return {s.name,
            s.adress,
            QStringLiteral("مريم"),
            QStringLiteral("احمدي"),
            QStringLiteral("34"),
            QStringLiteral("کارشناسي ارشد"),
            QStringLiteral("1402/05/17"),
            sampleScores()};
}

// Items 1 … 5 answered 6, items 6 and 9 answered 5, 66 … 70 answered 5, 71 … 75 answered 6,
// item 12 unanswered, every other item 3.
ScoreSummary summary()
{
    // Item numbers start at 1 and array indexes at 0, so item i is stored at i - 1.
    std::array<QString, ItemCount> answers;
    for (int i = 1; i <= ItemCount; ++i) {
        QString v = QStringLiteral("3");
        // Whole scales of equal answers at both ends plus two single fives in the second scale
        // give lists of full, partial and zero length. High answers come to 17 items: 1 to 6, 9,
        // and 66 to 75.
        if (i <= 5 || i >= 71)
            v = QStringLiteral("6");
        else if (i == 6 || i == 9 || (i >= 66 && i <= 70))
            v = QStringLiteral("5");
        else if (i == 12)
            v.clear();
        answers[i - 1] = v;
    }
    return ScoreSummary::fromAnswers(answers);
}

// The unanswered count is a literal "1" that matches the one blank answer in summary(). Change
// both together, along with the expected row in addProfileHeaderRows().
ProfileReportSubject subject()
{
    const ClinicSettings s = clinicSettings();
    return {s.name,
            QStringLiteral("مريم احمدي"),
            QStringLiteral("34"),
            QStringLiteral("زن"),
            QStringLiteral("متاهل"),
            QStringLiteral("کارشناسي ارشد"),
            QStringLiteral("1402/05/17"),
            QStringLiteral("1"),
            s.adress};
}

ProfileChartData chartData()
{
    ChartInput in;
    in.scores = sampleScores();
    in.code = QStringLiteral("1024");
    in.nameLine = QStringLiteral("مريم احمدي");
    in.age = QStringLiteral("34");
    in.marital = QStringLiteral("متاهل");
    in.gender = QStringLiteral("زن");
    in.education = QStringLiteral("کارشناسي ارشد");
    in.group = QStringLiteral("2");
    in.date = QStringLiteral("1402/05/17");
    return ProfileChartData{clinicSettings().name, in, QStringLiteral("1")};
}

// The text under the chart: prefix, line break, then the list of items answered 5 or 6 as
// ScoreSummary formats it.
QString note()
{
    return NotePrefix + QStringLiteral("\r\n") + summary().highList;
}

// Each report filled the way its window fills it.
ReportTemplate filled(Report which, const ClinicData& clinic = clinicData(),
                      ProfileChart::Layout layout = ProfileChart::Layout::Print)
{
    // The layout argument matters only for the chart report; the other two cases ignore it.
    ReportTemplate report;
    bool ok = false;
    switch (which) {
    case Report::ScoreSheet:
        report = ScoreSheetReport::makeTemplate();
        ok = ScoreSheetReport::fill(report, sheetInput(), clinic);
        break;
    case Report::Chart:
        report = ChartReport::makeTemplate();
        ok = ChartReport::fill(report, subject(), ProfileChart::render(chartData(), layout), note(), clinic);
        break;
    case Report::Detail:
        report = DetailReport::makeTemplate();
        ok = DetailReport::fill(report, subject(), summary(), clinic);
        break;
    }
    // Set after the switch because each case replaces the whole template, which would discard a
    // row count set earlier.
    report.setDataSourceRows(1);
    // QVERIFY cannot be used here, as it returns without a value and this function returns a
    // template. A failed fill therefore only logs a warning, and the calling test has to notice it
    // through its own checks; missingElementFailsTheFill() tests the return value directly.
    if (!ok)
        qWarning("filling failed");
    return report;
}

QString logoBand(Report)
{
    return Detail;
}

// Twips relative to the band named by logoBand(). The chart and detailed reports share one
// position and size; the score sheet has its own smaller box.
QRect logoBox(Report which)
{
    return which == Report::ScoreSheet ? QRect(793, 115, 917, 896) : QRect(87, 99, 1484, 1400);
}

QString contactBand(Report which)
{
    return which == Report::ScoreSheet ? Detail : Footer;
}

// Twips relative to contactBand(), which is the page footer for two of the reports. The rectangle
// is meaningful only together with the top of that same band.
QRect contactBox(Report which)
{
    return which == Report::ScoreSheet ? QRect(1091, 7680, 2835, 1200) : QRect(143, 103, 5226, 1343);
}

// Top of a band in twips, asked from the renderer with the page size it uses, so the tests follow
// the renderer's own placement of the footer instead of repeating it.
int bandTop(const QString& band, const ReportTemplate& report)
{
    return ReportRenderer::bandTop(report, band,
                                   QSizeF(ReportRenderer::PageWidth, ReportRenderer::PageHeight));
}

// Converts twips to pixels: at 144 dpi a distance of 1440 twips becomes 144 pixels. The left
// margin is added to x only, so bandTop must already count from the top edge of the page.
QPoint pixel(int bandTop, double x, double y)
{
    return QPoint(qRound((ReportRenderer::Margin + x) * Dpi / 1440), qRound((bandTop + y) * Dpi / 1440));
}

// Pixels inside a box (twips in a band, shrunk by `inset`) that are not white.
int inkIn(const QImage& page, int top, const QRectF& box, double inset = 20)
{
    // The default inset of 20 twips is two pixels at this resolution and keeps lines drawn on the
    // box's border out of the count. A box smaller than twice the inset leaves the loops empty and
    // yields 0.
    const QPoint a = pixel(top, box.left() + inset, box.top() + inset);
    const QPoint b = pixel(top, box.right() - inset, box.bottom() - inset);
    int ink = 0;
    for (int x = a.x(); x <= b.x(); ++x)
        for (int y = a.y(); y <= b.y(); ++y) {
            // One channel below 235 is enough to count, so pure red is ink although its red
            // channel is 255. Very faint smoothing at the edge of a glyph or line still passes as
            // white.
            const QRgb c = page.pixel(x, y);
            if (qRed(c) < 235 || qGreen(c) < 235 || qBlue(c) < 235)
                ++ink;
        }
    return ink;
}

// Compares channel by channel, with the tolerance itself included. Two colours are far apart as
// soon as one channel differs by more, which is what the negated call in chartPictureHasTheBars()
// relies on.
bool near(QColor a, QColor b, int tolerance = 24)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Fills the three columns declared by addColumns(), in that order. Band and element together name
// the row, so a failure points straight at the element.
void addRow(const QString& band, const QString& element, const QString& expected)
{
    QTest::newRow(qPrintable(band + QLatin1Char('/') + element)) << band << element << expected;
}

// Expected captions common to the chart and detailed reports. Call addColumns() first, since rows
// can only be added to a table whose columns exist.
void addProfileHeaderRows()
{
    const ProfileReportSubject s = subject();
    addRow(Detail, QStringLiteral("clinicName"), s.clinicName);
    addRow(Detail, QStringLiteral("title"), ChartTitle);
    addRow(Detail, QStringLiteral("dateCaption"), QStringLiteral("تاريخ:"));
    addRow(Detail, QStringLiteral("date"), QStringLiteral("1402/05/17"));
    addRow(Detail, QStringLiteral("nameCaption"), QStringLiteral("نام و نام خانوادگي:"));
    addRow(Detail, QStringLiteral("name"), QStringLiteral("مريم احمدي"));
    addRow(Detail, QStringLiteral("ageCaption"), QStringLiteral("سن:"));
    addRow(Detail, QStringLiteral("age"), QStringLiteral("34"));
    addRow(Detail, QStringLiteral("genderCaption"), QStringLiteral("جنس:"));
    addRow(Detail, QStringLiteral("gender"), QStringLiteral("زن"));
    addRow(Detail, QStringLiteral("maritalCaption"), QStringLiteral("تاهل:"));
    addRow(Detail, QStringLiteral("marital"), QStringLiteral("متاهل"));
    addRow(Detail, QStringLiteral("educationCaption"), QStringLiteral("ميزان تحصيلات"));
    addRow(Detail, QStringLiteral("education"), QStringLiteral("کارشناسي ارشد"));
    addRow(Detail, QStringLiteral("unansweredCaption"), QStringLiteral("تعداد سوالات بدون پاسخ:"));
    addRow(Detail, QStringLiteral("unanswered"), QStringLiteral("1"));
    addRow(Footer, QStringLiteral("address"), clinicSettings().adress);
    // The contact text is spelled out here and not taken from contactText(), so this row also pins
    // its format: one line per entry, in order, with a line break after the last one too.
    addRow(Footer, QStringLiteral("contact"),
           QStringLiteral(
               "info@aramesh-clinic.ir\r\n@aramesh_clinic\r\naramesh.clinic\r\nwww.aramesh-clinic.ir\r\n"
               "@aramesh_tw\r\n021-88776655\r\n"));
}

void addColumns()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("expected");
}

} // namespace

// Qt Test finds the tests through the private slots. A slot with a matching _data slot runs once
// for each row that the _data slot adds; the column names and types there must agree with the
// QFETCH lines in the test.
class TestReports : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so that text is measured and drawn with the substituted fonts
    // from the first report on.
    void initTestCase() { installFontSubstitutions(); }

    void scoreSheetCaptions_data();
    void scoreSheetCaptions();
    void chartReportCaptions_data();
    void chartReportCaptions();
    void detailReportCaptions_data();
    void detailReportCaptions();

    void logoOnlyWhileTheFlagIsSet_data();
    void logoOnlyWhileTheFlagIsSet();
    void contactText_data();
    void contactText();
    void everythingFitsItsBox_data();
    void everythingFitsItsBox();
    void fiveItemListFitsOneLine();
    void rulesAndTableAtTheirTwips_data();
    void rulesAndTableAtTheirTwips();
    void chartPictureIsThePrintLayout_data();
    void chartPictureIsThePrintLayout();
    void chartPictureHasTheBars();
    void fillingAgainStartsAfresh();
    void missingElementFailsTheFill();
    void eachReportIsOnePdfPage();
};

void TestReports::scoreSheetCaptions_data()
{
    addColumns();
    const ScoreSheetInput in = sheetInput();
    addRow(Detail, QStringLiteral("clinicName"), in.clinicName);
    addRow(Detail, QStringLiteral("title"), SheetTitle);
    addRow(Detail, QStringLiteral("fNameCaption"), QStringLiteral("نام "));
    addRow(Detail, QStringLiteral("lNameCaption"), QStringLiteral("نام خانوادگي"));
    addRow(Detail, QStringLiteral("ageCaption"), QStringLiteral("سن"));
    addRow(Detail, QStringLiteral("educationCaption"), QStringLiteral("ميزان تحصيلات"));
    addRow(Detail, QStringLiteral("dateCaption"), QStringLiteral("تاريخ"));
    addRow(Detail, QStringLiteral("fName"), QStringLiteral("مريم"));
    addRow(Detail, QStringLiteral("lName"), QStringLiteral("احمدي"));
    addRow(Detail, QStringLiteral("age"), QStringLiteral("34"));
    addRow(Detail, QStringLiteral("education"), QStringLiteral("کارشناسي ارشد"));
    addRow(Detail, QStringLiteral("date"), QStringLiteral("1402/05/17"));
    for (int k = 0; k < ScaleCount; ++k) {
        addRow(Detail, QStringLiteral("scaleCaption%1").arg(k), QString::fromUtf16(SheetCaptions[k]));
        addRow(Detail, QStringLiteral("score%1").arg(k), sampleScores()[k]);
    }
    // On the score sheet the address carries its caption in the same element and sits in the
    // detail band; the other two reports show the bare address in the footer.
    addRow(Detail, QStringLiteral("address"), QStringLiteral("آدرس: ") + clinicSettings().adress);
    addRow(Detail, QStringLiteral("contact"), clinicSettings().contactText());
}

void TestReports::scoreSheetCaptions()
{
    QFETCH(QString, band);
    QFETCH(QString, element);
    QFETCH(QString, expected);
    const ReportTemplate report = filled(Report::ScoreSheet);
    // A missing element is reported by itself, so it cannot be mistaken for a wrong caption or
    // pass as a blank one.
    QVERIFY2(report.element(band, element), "no such element");
    QCOMPARE(report.caption(band, element), expected);
}

void TestReports::chartReportCaptions_data()
{
    addColumns();
    addProfileHeaderRows();
    addRow(Detail, QStringLiteral("note"), note());
}

void TestReports::chartReportCaptions()
{
    QFETCH(QString, band);
    QFETCH(QString, element);
    QFETCH(QString, expected);
    const ReportTemplate report = filled(Report::Chart);
    QVERIFY2(report.element(band, element), "no such element");
    QCOMPARE(report.caption(band, element), expected);
    // The row for the note compares note() with what the report holds, and both come from
    // summary().highList. This line checks the list itself: ascending items, two spaces before
    // each number and a comma after each, the last included.
    QVERIFY(note().endsWith(
        QStringLiteral("  1,  2,  3,  4,  5,  6,  9,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,")));
}

void TestReports::detailReportCaptions_data()
{
    addColumns();
    addProfileHeaderRows();
    addRow(Detail, QStringLiteral("schemasHeader"), QStringLiteral("طرحواره ها"));
    addRow(Detail, QStringLiteral("fivesHeader"), QStringLiteral("عباراتي که نمره آنها 5 مي باشد"));
    addRow(Detail, QStringLiteral("sixesHeader"), QStringLiteral("عباراتي که نمره آنها 6 مي باشد"));
    for (int k = 0; k < ScaleCount; ++k) {
        addRow(Detail, QStringLiteral("scaleCaption%1").arg(k), QString::fromUtf16(ScoringCaptions[k]));
        // Each scale owns five consecutive items, so item i belongs to scale (i - 1) / 5: item 9
        // gives 8 / 5 = 1, item 66 gives 65 / 5 = 13. Rows without a high answer must have empty
        // cells. That includes scale 2, which holds the blank item 12. Here one space precedes
        // each number, against two in the chart's note.
        QString fives, sixes;
        if (k == 0)
            sixes = QStringLiteral(" 1, 2, 3, 4, 5,");
        if (k == 1)
            fives = QStringLiteral(" 6, 9,");
        if (k == 13)
            fives = QStringLiteral(" 66, 67, 68, 69, 70,");
        if (k == 14)
            sixes = QStringLiteral(" 71, 72, 73, 74, 75,");
        addRow(Detail, QStringLiteral("fives%1").arg(k), fives);
        addRow(Detail, QStringLiteral("sixes%1").arg(k), sixes);
    }
}

void TestReports::detailReportCaptions()
{
    QFETCH(QString, band);
    QFETCH(QString, element);
    QFETCH(QString, expected);
    const ReportTemplate report = filled(Report::Detail);
    QVERIFY2(report.element(band, element), "no such element");
    QCOMPARE(report.caption(band, element), expected);
}

void TestReports::logoOnlyWhileTheFlagIsSet_data()
{
    QTest::addColumn<Report>("which");
    QTest::addColumn<bool>("flag");
    for (auto [name, which] : {std::pair{"score sheet", Report::ScoreSheet},
                               std::pair{"chart", Report::Chart}, std::pair{"detail", Report::Detail}}) {
        QTest::addRow("%s, flag set", name) << which << true;
        QTest::addRow("%s, flag clear", name) << which << false;
    }
}

void TestReports::logoOnlyWhileTheFlagIsSet()
{
    QFETCH(Report, which);
    QFETCH(bool, flag);
    const ReportTemplate report = filled(which, clinicData(clinicSettings(), flag));
    const QImage picture = report.picture(logoBand(which), QStringLiteral("logo"));
    // With the flag clear the picture must be null even though clinicData() still supplies a logo:
    // the flag decides, not the presence of an image.
    QCOMPARE(picture.isNull(), !flag);
    if (flag)
        QCOMPARE(picture, logoPicture());

    const QImage page = ReportRenderer::renderImage(report, Dpi);
    const QRect box = logoBox(which);
    const int top = bandTop(logoBand(which), report);
    // The template check above says nothing about drawing, so the page is sampled too, first in
    // the middle of the box.
    const QColor centre = page.pixel(pixel(top, box.center().x(), box.center().y()));
    QCOMPARE(centre, flag ? QColor(255, 0, 0) : QColor(Qt::white));
    // Stretched over the whole box: its corners are logo too.
    const QColor corner = page.pixel(pixel(top, box.left() + 30, box.bottom() - 30));
    // A picture that kept its 120:100 shape in the 917 by 896 box would be about 764 twips high
    // and, if centred, leave some 66 blank at the bottom. The sample lies only 30 twips above the
    // bottom edge and would then be white.
    QCOMPARE(corner, flag ? QColor(255, 0, 0) : QColor(Qt::white));
    if (!flag)
        QCOMPARE(inkIn(page, top, box), 0);
}

void TestReports::contactText_data()
{
    QTest::addColumn<Report>("which");
    QTest::addColumn<int>("filledLine"); // -1: all six empty
    QTest::addColumn<QString>("expected");
    for (auto [name, which] : {std::pair{"score sheet", Report::ScoreSheet},
                               std::pair{"chart", Report::Chart}, std::pair{"detail", Report::Detail}}) {
        QTest::addRow("%s, no contact line", name) << which << -1 << QString();
        // Index 2 is the third of the six lines. The expected text has a single line, so the empty
        // entries around it must not leave blank lines behind.
        QTest::addRow("%s, only T3", name) << which << 2 << QStringLiteral("aramesh.clinic\r\n");
    }
}

void TestReports::contactText()
{
    QFETCH(Report, which);
    QFETCH(int, filledLine);
    QFETCH(QString, expected);
    ClinicSettings s = clinicSettings();
    // The chosen line is saved before the array is cleared, then put back at its own index,
    // leaving the other five empty.
    const QString kept = filledLine >= 0 ? s.t[filledLine] : QString();
    s.t = {};
    if (filledLine >= 0)
        s.t[filledLine] = kept;

    const ReportTemplate report = filled(which, clinicData(s));
    QCOMPARE(report.caption(contactBand(which), QStringLiteral("contact")), expected);
    const QImage page = ReportRenderer::renderImage(report, Dpi);
    const int ink = inkIn(page, bandTop(contactBand(which), report), contactBox(which));
    // Without contact lines the box must be completely blank. Otherwise any ink will do, since the
    // wording has already been compared above.
    QVERIFY2(expected.isEmpty() ? ink == 0 : ink > 0, qPrintable(QString::number(ink)));
}

void TestReports::everythingFitsItsBox_data()
{
    QTest::addColumn<Report>("which");
    QTest::newRow("score sheet") << Report::ScoreSheet;
    QTest::newRow("chart") << Report::Chart;
    QTest::newRow("detail") << Report::Detail;
}

void TestReports::everythingFitsItsBox()
{
    QFETCH(Report, which);
    const ReportTemplate report = filled(which);
    // Comparing with an empty list, instead of testing for emptiness, makes a failure report show
    // what does not fit.
    QCOMPARE(ReportRenderer::overflowing(report), QStringList());
}

void TestReports::fiveItemListFitsOneLine()
{
    const ReportTemplate report = filled(Report::Detail);
    // The widest list a cell can get: all five items of a scale, each with two digits. In the
    // sample data it occurs only in the fives column of row 13, so the loops place it in the other
    // column and in row 0 as well.
    const QString longest = QStringLiteral(" 66, 67, 68, 69, 70,");
    for (const char* column : {"fives", "sixes"}) {
        for (int k : {0, 13}) {
            // A copy of the element, so the caption can be replaced without touching the report.
            ReportElement cell = *report.element(Detail, QString::fromLatin1(column) + QString::number(k));
            cell.caption = longest;
            QCOMPARE(ReportRenderer::lineCount(cell), 1);
            const QSizeF need = ReportRenderer::textSize(cell);
            QVERIFY(need.width() <= cell.rect.width() && need.height() <= cell.rect.height());
        }
    }
}

void TestReports::rulesAndTableAtTheirTwips_data()
{
    // Points are twips in the detail band. Each pair takes one point on a rule and one 48 to 64
    // twips beside it, about five or six pixels, so a rule that is shifted or far too thick fails
    // as well as one that is missing.
    QTest::addColumn<Report>("which");
    QTest::addColumn<QPoint>("onRule");
    QTest::addColumn<QPoint>("offRule");
    // Score sheet: identity rules at y 1764 and x 5481, score rules at y 4725 and x 3906.
    QTest::newRow("sheet identity row rule")
        << Report::ScoreSheet << QPoint(1000, 1764) << QPoint(1000, 1700);
    QTest::newRow("sheet identity column rule")
        << Report::ScoreSheet << QPoint(5481, 1790) << QPoint(5420, 1790);
    QTest::newRow("sheet score row rule") << Report::ScoreSheet << QPoint(1300, 4725) << QPoint(1300, 4665);
    QTest::newRow("sheet score column rule")
        << Report::ScoreSheet << QPoint(3906, 7600) << QPoint(3845, 7600);
    QTest::newRow("sheet last score rule") << Report::ScoreSheet << QPoint(6600, 7623) << QPoint(6600, 7680);
    // Detailed report: box, column rules near 7648 and 4048, row rule at 10704.
    QTest::newRow("detail box top") << Report::Detail << QPoint(350, 3312) << QPoint(350, 3250);
    QTest::newRow("detail box right") << Report::Detail << QPoint(10579, 11000) << QPoint(10640, 11000);
    QTest::newRow("detail column rule") << Report::Detail << QPoint(7648, 3350) << QPoint(7590, 3350);
    QTest::newRow("detail second column rule")
        << Report::Detail << QPoint(4048, 11200) << QPoint(4000, 11200);
    QTest::newRow("detail last row rule") << Report::Detail << QPoint(350, 10704) << QPoint(350, 10650);
}

void TestReports::rulesAndTableAtTheirTwips()
{
    QFETCH(Report, which);
    QFETCH(QPoint, onRule);
    QFETCH(QPoint, offRule);
    const ReportTemplate report = filled(which);
    const QImage page = ReportRenderer::renderImage(report, Dpi);
    const int top = bandTop(Detail, report);
    // A rule may fall between two pixels: the darkest pixel around the point is on it.
    const QPoint at = pixel(top, onRule.x(), onRule.y());
    // Searches the 3 by 3 pixels around the point. A rule 1764 twips below the band's top lies at
    // pixel 176.4 from there, so rounding alone may pick the pixel next to it. The lightness must
    // fall below 128, halfway to black.
    int darkest = 255;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            darkest = std::min(darkest, QColor(page.pixel(at + QPoint(dx, dy))).lightness());
    QVERIFY2(darkest < 128, qPrintable(QString::number(darkest)));
    QCOMPARE(QColor(page.pixel(pixel(top, offRule.x(), offRule.y()))), QColor(Qt::white));
}

namespace {

// A region of the chart window (twips of its client area) as a box of the report page.
QRectF onReport(const QRect& chartRegion)
{
    // Where the chart picture sits in the detail band. Both axes are scaled separately because the
    // picture fills this box whatever its proportions: chart x 0 lands at 361 and WidthTwips at
    // 361 + 10425 = 10786. If the picture moves in the template, this rectangle must move with it.
    const QRectF picture(361, 2989, 10425, 8931);
    const double sx = picture.width() / ProfileChart::WidthTwips;
    const double sy = picture.height() / ProfileChart::HeightTwips;
    return QRectF(picture.left() + chartRegion.left() * sx, picture.top() + chartRegion.top() * sy,
                  chartRegion.width() * sx, chartRegion.height() * sy);
}

} // namespace

void TestReports::chartPictureIsThePrintLayout_data()
{
    QTest::addColumn<ProfileChart::Layout>("layout");
    QTest::addColumn<QRect>("region");
    QTest::addColumn<bool>("white");
    // Regions in chart window coordinates, converted by onReport() when the test runs. The first
    // three are used for both layouts, so a white result in print cannot come from looking at the
    // wrong place.
    const QRect clinicName(600, 180, 9700, 340);
    const QRect identity(600, 1150, 9700, 380);
    const QRect buttonBar(600, 7860, 9700, 620); // above the outer frame's bottom edge
    QTest::newRow("print: clinic name") << ProfileChart::Layout::Print << clinicName << true;
    QTest::newRow("print: identity texts") << ProfileChart::Layout::Print << identity << true;
    QTest::newRow("print: button bar") << ProfileChart::Layout::Print << buttonBar << true;
    QTest::newRow("print: label column background")
        << ProfileChart::Layout::Print << QRect(560, 2320, 200, 300) << true;
    // The same regions in the window's own layout hold ink: the regions are where they should be.
    QTest::newRow("normal: clinic name") << ProfileChart::Layout::Normal << clinicName << false;
    QTest::newRow("normal: identity texts") << ProfileChart::Layout::Normal << identity << false;
    QTest::newRow("normal: button bar") << ProfileChart::Layout::Normal << buttonBar << false;
}

void TestReports::chartPictureIsThePrintLayout()
{
    QFETCH(ProfileChart::Layout, layout);
    QFETCH(QRect, region);
    QFETCH(bool, white);
    const ReportTemplate report = filled(Report::Chart, clinicData(), layout);
    const QImage page = ReportRenderer::renderImage(report, Dpi);
    // No inset here: these regions are not bordered boxes, and they are to be examined to their
    // edges.
    const int ink = inkIn(page, bandTop(Detail, report), onReport(region), 0);
    QVERIFY2(white ? ink == 0 : ink > 0, qPrintable(QString::number(ink)));
}

void TestReports::chartPictureHasTheBars()
{
    const ReportTemplate report = filled(Report::Chart);
    const QImage page = ReportRenderer::renderImage(report, Dpi);
    const int top = bandTop(Detail, report);
    const auto scores = sampleScores();
    for (int k = 0; k < ScaleCount; ++k) {
        const QRect bar = ProfileChart::barRect(k, scores[k]);
        const QColor expected = ProfileChart::barColor(k);
        // The row's position is taken from the rectangle for a score of 30, so it is known even
        // when the row's own score gives no valid bar.
        const QRectF chartRow(ProfileChart::BarLeft, ProfileChart::barRect(k, QStringLiteral("30")).top(),
                              6000, ProfileChart::BarHeight);
        // Sample the row's middle line every 100 twips, away from the bar's ends.
        for (int x = ProfileChart::BarLeft + 60; x < ProfileChart::BarLeft + 6000 - 60; x += 100) {
            const QRectF at = onReport(QRect(x, int(chartRow.center().y()), 1, 1));
            const QColor c = page.pixel(pixel(top, at.left(), at.top()));
            // Samples within 60 twips of the bar's right end are checked neither way, because
            // scaling the picture blurs that edge. Inside, the colour may be off by 24 per
            // channel; beyond the end it must differ by more than 60 in some channel, so a
            // washed-out bar colour is still caught.
            const bool insideBar = bar.isValid() && x < bar.right() - 60;
            if (insideBar)
                QVERIFY2(near(c, expected),
                         qPrintable(QStringLiteral("row %1 at %2: %3").arg(k).arg(x).arg(c.name())));
            else if (x > bar.right() + 60 || !bar.isValid())
                QVERIFY2(!near(c, expected, 60), qPrintable(QStringLiteral("row %1 at %2").arg(k).arg(x)));
        }
    }
}

void TestReports::fillingAgainStartsAfresh()
{
    // Two prints in a row give the same report.
    const ReportTemplate first = filled(Report::Detail);
    const ReportTemplate second = filled(Report::Detail);
    // Pixel for pixel, so anything carried over from the first fill would show. Half the usual
    // resolution is enough for comparing two renderings with each other.
    QCOMPARE(ReportRenderer::renderImage(second, 72), ReportRenderer::renderImage(first, 72));
}

void TestReports::missingElementFailsTheFill()
{
    ReportTemplate sheet = ScoreSheetReport::makeTemplate();
    ReportTemplate chart = ChartReport::makeTemplate();
    ReportTemplate detail = DetailReport::makeTemplate();
    // The intact templates must fill first; otherwise the failures below could have some other
    // cause than the removed element. The chart is given a null picture and must still succeed, so
    // an empty image does not count as a missing element.
    QVERIFY(ScoreSheetReport::fill(sheet, sheetInput(), clinicData()));
    QVERIFY(ChartReport::fill(chart, subject(), QImage(), note(), clinicData()));
    QVERIFY(DetailReport::fill(detail, subject(), summary(), clinicData()));

    // Works on copies of the template and its bands, drops the named element from whichever band
    // holds it and builds a new template under the same title.
    const auto without = [](ReportTemplate report, const QString& name) {
        QList<ReportBand> bands = report.bands();
        for (ReportBand& band : bands)
            band.elements.removeIf([&](const ReportElement& e) { return e.name == name; });
        return ReportTemplate(report.title(), bands);
    };
    sheet = without(ScoreSheetReport::makeTemplate(), QStringLiteral("score7"));
    QVERIFY(!ScoreSheetReport::fill(sheet, sheetInput(), clinicData()));
    chart = without(ChartReport::makeTemplate(), QStringLiteral("chart"));
    QVERIFY(!ChartReport::fill(chart, subject(), QImage(), note(), clinicData()));
    // Row 14 is the last of the fifteen scales, so a fill that stops checking early would miss it.
    detail = without(DetailReport::makeTemplate(), QStringLiteral("sixes14"));
    QVERIFY(!DetailReport::fill(detail, subject(), summary(), clinicData()));
}

void TestReports::eachReportIsOnePdfPage()
{
    QTemporaryDir dir;
    for (Report which : {Report::ScoreSheet, Report::Chart, Report::Detail}) {
        const QString path = dir.filePath(QStringLiteral("r%1.pdf").arg(int(which)));
        QVERIFY(ReportRenderer::writePdf(filled(which), path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Latin-1 maps every byte to one character, so the binary streams in the PDF cannot upset
        // the decoding.
        const QString data = QString::fromLatin1(file.readAll());
        // Counts page objects. The character after "/Page" must not be an s, which keeps the
        // "/Pages" tree node out of the count. A report that spills onto a second page gives 2.
        QCOMPARE(data.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
    }
}

// Supplies main() with the application object that fonts and painting need. The moc output is
// included below because a Q_OBJECT class defined in a .cpp file has no header through which its
// meta-object code would be built.
QTEST_MAIN(TestReports)
#include "tst_reports.moc"
