// Filling and rendering each printed report to a PDF file (budget: under 300 ms each), against
// the floor of an empty one-page PDF written in the same run.
//
// With --write-pdfs=DIR the program instead writes the three reports for a sample subject (logo,
// all six contact lines, varied scores) to DIR and lists any label whose text does not fit its
// box; scripts/look-reports uses that to turn them into pictures.

#include "core/ClinicSettings.h"
#include "kit/Fonts.h"
#include "kit/ScoreSummary.h"
#include "report/ChartReport.h"
#include "report/DetailReport.h"
#include "report/ProfileChart.h"
#include "report/ReportRenderer.h"
#include "report/ScoreSheetReport.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

using namespace quorvia;

namespace {

// One clinic for all three reports, with a long address and every contact line filled, so that the
// labels are tried with much text.
ClinicSettings sampleClinic()
{
    ClinicSettings s;
    s.check1 = true;
    s.name = QStringLiteral("کلينيک روانشناسي و مشاوره آرامش");
    s.adress =
        QStringLiteral("تهران، خيابان وليعصر، بالاتر از ميدان ونک، کوچه ياس، پلاک 12، طبقه دوم، واحد 4");
    s.t = {QStringLiteral("info@aramesh-clinic.ir"),
           QStringLiteral("@aramesh_clinic"),
           QStringLiteral("aramesh.clinic"),
           QStringLiteral("www.aramesh-clinic.ir"),
           QStringLiteral("@aramesh_tw"),
           QStringLiteral("021-88776655")};
    return s;
}

QImage sampleLogo()
{
    // A new QImage holds undefined pixels, so it is cleared first; the corners outside the ellipse
    // then stay transparent.
    QImage logo(240, 230, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(30, 90, 160));
    p.setPen(QPen(QColor(10, 40, 90), 8));
    // Inset by 8 pixels: the 8 pixel pen reaches 4 beyond the outline, so the stroke is not cut
    // off at the image's edge.
    p.drawEllipse(logo.rect().adjusted(8, 8, -8, -8));
    p.setPen(Qt::white);
    QFont font(QStringLiteral("B Nazanin"));
    // Sized in pixels, so the word fills the same part of the logo whatever resolution the image
    // reports.
    font.setPixelSize(64);
    font.setBold(true);
    p.setFont(font);
    p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("آرامش"));
    return logo;
}

ClinicData sampleClinicData()
{
    const ClinicSettings s = sampleClinic();
    return ClinicData{sampleLogo(), s.check1, s.contactText(), s.adress, s.name};
}

// Varied responses: every value 1 … 6 appears, item 12 and 40 are unanswered, scale 13 has all
// five items answered 5 (the longest list) and scale 14 all answered 6.
ScoreSummary sampleSummary()
{
    std::array<QString, ItemCount> answers;
    for (int i = 1; i <= ItemCount; ++i) {
        // As 7 leaves 1 when divided by 6, this is 1 + i % 6: item 1 gets 2, item 5 gets 6, item 6
        // gets 1.
        int v = 1 + (i * 7) % 6;
        // Scales count from 0 here: items 66 to 70 are scale 13, as (66 - 1) / 5 = 13, and those
        // from 71 on are scale 14.
        if (i >= 66 && i <= 70)
            v = 5;
        if (i >= 71)
            v = 6;
        answers[i - 1] = (i == 12 || i == 40) ? QString() : QString::number(v);
    }
    return ScoreSummary::fromAnswers(answers);
}

ChartInput sampleChartInput(const ScoreSummary& summary)
{
    ChartInput in;
    in.scores = summary.scores;
    in.code = QStringLiteral("1024");
    in.nameLine = QStringLiteral("مريم احمدي نژاد");
    in.age = QStringLiteral("34");
    in.marital = QStringLiteral("متاهل");
    in.gender = QStringLiteral("زن");
    in.education = QStringLiteral("کارشناسي ارشد");
    in.group = QStringLiteral("2");
    in.date = QStringLiteral("1402/05/17");
    // A heading line, then the summary's own list, so the note grows with the number of high
    // answers.
    in.note = QStringLiteral("سوالات با نمره 5 يا 6 : ") + QStringLiteral("\r\n") + summary.highList;
    return in;
}

ProfileReportSubject sampleSubject(const ChartInput& in, const ScoreSummary& summary, const QString& address)
{
    // Filled by position, and nearly all fields are strings: two swapped values would still
    // compile and only show in the printed report.
    return {sampleClinic().name,     in.nameLine, in.age, in.gender, in.marital, in.education, in.date,
            summary.unansweredCount, address};
}

// The three report makers share one signature because BM_ReportPdf takes them as a template
// argument. This one passes the first and the family name apart, where the other two use one name
// line.
ReportTemplate scoreSheet(const ScoreSummary& summary, const ClinicData& clinic)
{
    const ClinicSettings s = sampleClinic();
    const ScoreSheetInput in{s.name,
                             s.adress,
                             QStringLiteral("مريم"),
                             QStringLiteral("احمدي نژاد"),
                             QStringLiteral("34"),
                             QStringLiteral("کارشناسي ارشد"),
                             QStringLiteral("1402/05/17"),
                             summary.scores};
    ReportTemplate report = ScoreSheetReport::makeTemplate();
    report.setDataSourceRows(1);
    ScoreSheetReport::fill(report, in, clinic);
    return report;
}

ReportTemplate chartReport(const ScoreSummary& summary, const ClinicData& clinic)
{
    const ChartInput in = sampleChartInput(summary);
    // The chart is drawn on every call, so the time of BM_ChartReportPdf includes it.
    const QImage chart = ProfileChart::render(
        ProfileChartData{sampleClinic().name, in, summary.unansweredCount}, ProfileChart::Layout::Print);
    ReportTemplate report = ChartReport::makeTemplate();
    report.setDataSourceRows(1);
    ChartReport::fill(report, sampleSubject(in, summary, sampleClinic().adress), chart, in.note, clinic);
    return report;
}

ReportTemplate detailReport(const ScoreSummary& summary, const ClinicData& clinic)
{
    ReportTemplate report = DetailReport::makeTemplate();
    report.setDataSourceRows(1);
    // Takes the whole summary, not just its scores as the score sheet does, and needs no chart
    // picture.
    DetailReport::fill(report, sampleSubject(sampleChartInput(summary), summary, clinic.address), summary,
                       clinic);
    return report;
}

// The same name every time, so each pass overwrites the last file and the directory does not grow
// during a long run.
QString pdfPath(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("report.pdf"));
}

void BM_EmptyPdfFloor(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        QPdfWriter writer(pdfPath(dir));
        // The reports' own page layout, so that the floor differs from them only in content.
        writer.setPageLayout(ReportRenderer::pageLayout());
        // Declared after the writer and so destroyed before it: painting ends and the file is
        // finished within the timed pass.
        QPainter painter(&writer);
        painter.drawLine(0, 0, 10, 10);
    }
}
BENCHMARK(BM_EmptyPdfFloor)->Unit(benchmark::kMillisecond);

// One benchmark body for the three reports, with the maker fixed at compile time. The sample data
// is made before the loop; making the template, filling it and writing the file are timed.
template <ReportTemplate (*Make)(const ScoreSummary&, const ClinicData&)>
void BM_ReportPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const ScoreSummary summary = sampleSummary();
    const ClinicData clinic = sampleClinicData();
    for (auto _ : state) {
        const ReportTemplate report = Make(summary, clinic);
        if (!ReportRenderer::writePdf(report, pdfPath(dir)))
            state.SkipWithError("PDF not written");
    }
}
// Name() replaces the template expression that would otherwise be the name in the results and for
// filters.
BENCHMARK(BM_ReportPdf<scoreSheet>)->Name("BM_ScoreSheetPdf")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPdf<chartReport>)->Name("BM_ChartReportPdf")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportPdf<detailReport>)->Name("BM_DetailReportPdf")->Unit(benchmark::kMillisecond);

// Returns the program's exit status: 0 when all is well, 1 when the directory or a file cannot be
// written, 2 when some text does not fit its box. On 1 it stops at once, and files already written
// stay.
int writePdfs(const QString& dirPath)
{
    if (!QDir().mkpath(dirPath)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dirPath));
        return 1;
    }
    const QDir dir(dirPath);
    const ScoreSummary summary = sampleSummary();
    const ClinicData clinic = sampleClinicData();
    const std::pair<const char*, ReportTemplate> reports[] = {
        {"scoresheet", scoreSheet(summary, clinic)},
        {"chart", chartReport(summary, clinic)},
        {"details", detailReport(summary, clinic)},
    };
    int status = 0;
    for (const auto& [name, report] : reports) {
        const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
        if (!ReportRenderer::writePdf(report, path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
        for (const QString& element : ReportRenderer::overflowing(report)) {
            std::printf("  overflowing: %s\n", qPrintable(element));
            // Only noted, not returned, so that the remaining reports are still written and
            // checked.
            status = 2;
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Done before either branch below, so that the PDFs to look at and the timed ones use the same
    // fonts.
    installFontSubstitutions();
    const char* option = "--write-pdfs=";
    // Looked for before the benchmark library sees the arguments, since it would not know this
    // option. The first match decides, and all other arguments are then ignored.
    for (int i = 1; i < argc; ++i) {
        // Compares the prefix only; what follows it is the directory, so --write-pdfs=out writes
        // to "out".
        if (std::strncmp(argv[i], option, std::strlen(option)) == 0)
            return writePdfs(QString::fromLocal8Bit(argv[i] + std::strlen(option)));
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, so anything left is a mistyped option and ends
    // the run before any timing.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
