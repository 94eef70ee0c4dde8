// One document export, from the captured chart and the held values to the written document,
// without opening a viewer. Budget: under 300 ms. The package alone and the chart bitmap alone
// show where the time goes.
#include "core/AppDir.h"
#include "kit/Dialogs.h"
#include "kit/Fonts.h"
#include "report/DocxWriter.h"
#include "report/ExportText.h"
#include "report/ProfileChart.h"
#include "report/WordExport.h"

#include <QApplication>
#include <QBuffer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorvia;

namespace {

// Input shared by the three benchmarks. The private constructor leaves instance() as the way in,
// which builds it once on first use; each benchmark calls that before its loop, so drawing the
// chart is never timed.
struct Fixture {
    ScoreSummary summary;
    ProfileChartData chart;
    QImage capture;

    static const Fixture& instance()
    {
        static const Fixture f;
        return f;
    }

private:
    Fixture()
    {
        std::array<QString, ItemCount> answers;
        // Runs through 1, 6, 5, 4, 3, 2 and starts over, so no item is left unanswered.
        for (int i = 0; i < ItemCount; ++i)
            answers[i] = QString::number(1 + (i * 5) % 6);
        summary = ScoreSummary::fromAnswers(answers);
        chart.clinicName = QStringLiteral("Clinic");
        chart.subject.scores = summary.scores;
        chart.subject.code = QStringLiteral("1024");
        chart.subject.nameLine = QStringLiteral("مريم رضايي");
        chart.subject.note = QStringLiteral("note\r\n") + summary.highList;
        chart.unansweredCount = summary.unansweredCount;
        // The chart window's print layout at screen size, as the capture gives it.
        capture = ProfileChart::render(chart, ProfileChart::Layout::Print);
    }
};

QString exportText(const Fixture& f)
{
    return buildExportText(QStringLiteral("identity summary"), f.chart.subject.note, f.summary);
}

void BM_WordExport(benchmark::State& state)
{
    const Fixture& f = Fixture::instance();
    QTemporaryDir appDir;
    QTemporaryDir documents;
    // The export works against an empty temporary application directory, and its document goes to
    // another, so a run leaves the real ones alone.
    setAppDir(appDir.path());
    WordExport exporter;
    exporter.setDocumentPath(documents.filePath(QStringLiteral("quorvia.docx")));
    // Reports success without starting anything, so the export goes on as if a viewer had opened.
    exporter.setOpener([](const QString&) { return true; });
    for (auto _ : state) {
        Dialogs::reset();
        // Set before each run, so that a message box of the export is answered without a user;
        // there is none offscreen.
        Dialogs::setNextAnswer(QMessageBox::Ok);
        // The text is built anew here and counts towards the time, unlike in BM_DocxPackage, which
        // prepares its lines before the loop.
        const auto outcome = exporter.run(nullptr, f.capture, exportText(f));
        if (outcome != WordExport::Outcome::Created) {
            state.SkipWithError("export failed");
            break;
        }
    }
    // Undone before the temporary directory is deleted at the end of this scope; otherwise the
    // setting would name a directory that is gone.
    setAppDir(QString());
}
BENCHMARK(BM_WordExport)->Unit(benchmark::kMillisecond);

void BM_DocxPackage(benchmark::State& state)
{
    const Fixture& f = Fixture::instance();
    // Picture and lines are set once, so that the loop times package() alone.
    DocxWriter writer;
    writer.setPicture(f.capture);
    writer.setLines(exportTextLines(exportText(f)));
    for (auto _ : state)
        benchmark::DoNotOptimize(writer.package());
}
BENCHMARK(BM_DocxPackage)->Unit(benchmark::kMillisecond);

void BM_ChartBitmap(benchmark::State& state)
{
    const Fixture& f = Fixture::instance();
    for (auto _ : state) {
        // A new array for each pass, so that growing it is part of the time.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        f.capture.save(&buffer, "BMP");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ChartBitmap)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which chooses its platform plugin while it is constructed. A
    // value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
