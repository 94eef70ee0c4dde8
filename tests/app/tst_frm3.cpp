#include "Database.h"
#include "RecordView.h"
#include "TestAppDir.h"
#include "main/Dialogs.h"
#include "main/Fonts.h"
#include "report/Frm3.h"
#include "report/ProfileChart.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace quorvia;

namespace {

// Renders at 5 twips per pixel, so that every position of the layout falls on a whole pixel.
constexpr double Scale = 1.0 / 5;

int at(int twips)
{
    return qRound(twips * Scale);
}

ChartInput sampleInput()
{
    ChartInput in;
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
    const int y = at(ProfileChart::barRect(k, QStringLiteral("1")).center().y());
    const QRgb colour = ProfileChart::barColor(k).rgb();
    int x = at(ProfileChart::BarLeft);
    int run = 0;
    while (x < image.width() && image.pixel(x, y) == colour) {
        ++run;
        ++x;
    }
    return run;
}

bool onlyWhite(const QImage& image, const QRect& twips)
{
    const QRect r(at(twips.left()), at(twips.top()), at(twips.width()), at(twips.height()));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

} // namespace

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
    void windowControls();
    void identitySummary();
    void reactivationDrawsTheSame();
    void closingSignals();

private:
    Frm3* openChart(const ChartInput& input = sampleInput());
    std::unique_ptr<test::TestAppDir> m_dir;
};

void TestFrm3::initTestCase()
{
    installFontSubstitutions();
}

void TestFrm3::init()
{
    Dialogs::reset();
    Dialogs::setAutoConfirmScale(0.01);
    m_dir = std::make_unique<test::TestAppDir>();
    QVERIFY(Database::openAll().ok);
    RecordView theme(DatabaseKind::Settings, QStringLiteral("Theme"));
    QVERIFY(theme.hasRow());
    theme.setValue(QStringLiteral("Name"), QStringLiteral("کلينيک روانشناسي آرامش"));
    theme.setValue(QStringLiteral("Adress"), QStringLiteral("تهران، خيابان وليعصر"));
    QVERIFY(theme.writeRow());
}

void TestFrm3::cleanup()
{
    m_dir.reset();
}

Frm3* TestFrm3::openChart(const ChartInput& input)
{
    auto* chart = new Frm3;
    chart->setChartInput(input, sampleSummary());
    chart->show();
    chart->activateWindow();
    if (!QTest::qWaitForWindowActive(chart))
        qWarning("chart window did not become active");
    return chart;
}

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
        const QImage image = ProfileChart::render(data, ProfileChart::Layout::Normal, Scale);
        QCOMPARE(barPixels(image, k), at(widthTwips));
        // The score cell shows the text, or nothing at all for an empty score.
        const int top = ProfileChart::barRect(k, QStringLiteral("1")).top() - 90;
        const bool blankCell = onlyWhite(image, QRect(3705, top, 615, 270));
        QCOMPARE(blankCell, score.isEmpty());
    }
}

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
        QCOMPARE(barPixels(image, k), at((30 - k) * 200));
    }
}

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
    const struct {
        const char* name;
        const char16_t* caption;
        int x;
    } buttons[] = {{"cmdexit", u"خروج", 315},
                   {"cmdprint", u"چاپ نمودار", 3195},
                   {"cmdprint2", u"چاپ ريز نمرات طرحواره ها", 4635},
                   {"Cmdword", u"خروجي  Word", 7395}};
    for (const auto& b : buttons) {
        auto* button = chart->findChild<QPushButton*>(QString::fromLatin1(b.name));
        QVERIFY2(button, b.name);
        QCOMPARE(button->text(), QString::fromUtf16(b.caption));
        QVERIFY(button->isVisible());
        QCOMPARE(button->x(), (525 + b.x) / 15);
        QVERIFY(ProfileChart::buttonBar().contains(
            QRect(button->x() * 15, button->y() * 15, button->width() * 15, button->height() * 15)));
    }
    QCOMPARE(chart->clinicName(), QStringLiteral("کلينيک روانشناسي آرامش"));
    QCOMPARE(chart->clinicAddress(), QStringLiteral("تهران، خيابان وليعصر"));

    // The buttons only ask; the reports and the export answer.
    QSignalSpy print(chart.get(), &Frm3::printChartRequested);
    QSignalSpy details(chart.get(), &Frm3::printDetailsRequested);
    QSignalSpy word(chart.get(), &Frm3::wordExportRequested);
    chart->findChild<QPushButton*>(QStringLiteral("cmdprint"))->click();
    chart->findChild<QPushButton*>(QStringLiteral("cmdprint2"))->click();
    chart->findChild<QPushButton*>(QStringLiteral("Cmdword"))->click();
    QCOMPARE(print.count(), 1);
    QCOMPARE(details.count(), 1);
    QCOMPARE(word.count(), 1);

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

    ChartInput empty;
    chart->setChartInput(empty, ScoreSummary());
    QCOMPARE(chart->identitySummary(),
             QStringLiteral("كد آزمودني:   -  نام و نام خانوادگي:   -  سن:   -  جنس:   -  "
                            "وضعيت تاهل:   -  ميزان تحصيلات: "));
    QCOMPARE(chart->unansweredCount(), QStringLiteral("0"));
}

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
    QImage shown = second.convertToFormat(QImage::Format_RGB32);
    const QRect bar = ProfileChart::barRect(2, QStringLiteral("30"));
    QCOMPARE(shown.pixel(bar.center().x() / 15, bar.center().y() / 15),
             painted.pixel(bar.center().x() / 15, bar.center().y() / 15));
}

void TestFrm3::closingSignals()
{
    Frm3* chart = openChart();
    QPointer<Frm3> guard(chart);
    QSignalSpy closed(chart, &Frm3::closed);
    QTest::keyClick(chart, Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(guard.isNull()); // closing unloads the window
}

QTEST_MAIN(TestFrm3)
#include "tst_frm3.moc"
