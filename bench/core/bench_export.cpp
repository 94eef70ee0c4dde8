// Exporting 100,000 subjects (identity, scores and responses) to .xlsx, CSV, SPSS (.sav) and
// Stata (.dta), against the floors of reading the same rows from the database without writing
// them and of writing an .xlsx of as many rows without reading. Peak memory is reported beside
// each, to show it does not grow with the rows. CPU time is the whole process's: the export
// writes on a second thread. The SPSS and Stata files are to take no longer than the .xlsx.

#include "BenchDatabase.h"
#include "RatioReporter.h"
#include "core/SubjectExport.h"
#include "core/SubjectRowSource.h"
#include "core/XlsxSheetWriter.h"
#include "subjects/ExportHeadings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace quorvia;

namespace {

constexpr int Subjects = 100000;
const ExportColumns AllColumns = ExportColumn::Identity | ExportColumn::Scores | ExportColumn::Responses;

bench::BenchDatabase& database()
{
    static bench::BenchDatabase db(Subjects);
    return db;
}

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_Floor_ReadRows(benchmark::State& state)
{
    database();
    qint64 rows = 0;
    for (auto _ : state) {
        SubjectRowSource source(SubjectSelection::all(), AllColumns);
        std::vector<ExportCell> cells;
        rows = 0;
        while (source.next(cells))
            ++rows;
        benchmark::DoNotOptimize(cells.data());
    }
    if (rows != Subjects)
        state.SkipWithError("not every subject was read");
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_Floor_ReadRows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The value labels the export window gives a statistics file.
StatisticsTexts statisticsTexts()
{
    StatisticsTexts texts;
    texts.genders = {{QStringLiteral("مرد")}, {QStringLiteral("زن")}};
    texts.maritalStatuses = {{QStringLiteral("مجرد")},
                             {QStringLiteral("متأهل")},
                             {QStringLiteral("مطلقه")},
                             {QStringLiteral("بيوه")}};
    texts.educationLevels = {{QStringLiteral("زير ديپلم")},     {QStringLiteral("ديپلم")},
                             {QStringLiteral("فوق ديپلم")},     {QStringLiteral("کارشناسي")},
                             {QStringLiteral("کارشناسي ارشد")}, {QStringLiteral("دکتري")}};
    for (char letter = 'A'; letter <= 'G'; ++letter)
        texts.groups.append(QStringList{QString(QLatin1Char(letter))});
    texts.educationLevelLabel = QStringLiteral("مقطع تحصيلي");
    texts.letterFolds = {{QChar(0x064A), QChar(0x06CC)}, {QChar(0x0643), QChar(0x06A9)}};
    return texts;
}

void exportTo(benchmark::State& state, const QString& name)
{
    const QString path = QDir(database().path()).filePath(name);
    qint64 rows = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        SubjectExport exporter(SubjectSelection::all(), AllColumns, subjects::exportHeadingTexts());
        exporter.setStatisticsTexts(statisticsTexts());
        if (exporter.write(path, [](qint64, qint64) { return true; }) != SubjectExport::Result::Written) {
            state.SkipWithError(qPrintable(exporter.errorString()));
            return;
        }
        rows = exporter.rowsWritten();
        bytes = QFileInfo(path).size();
    }
    if (rows != Subjects)
        state.SkipWithError("not every subject was written");
    state.counters["peak_MiB"] = peakMiB();
    state.counters["file_MiB"] = double(bytes) / (1024.0 * 1024.0);
}

void BM_ExportXlsx(benchmark::State& state)
{
    exportTo(state, QStringLiteral("quorvia-export.xlsx"));
}
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ExportCsv(benchmark::State& state)
{
    exportTo(state, QStringLiteral("quorvia-export.csv"));
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ExportSav(benchmark::State& state)
{
    exportTo(state, QStringLiteral("quorvia-export.sav"));
}
BENCHMARK(BM_ExportSav)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ExportDta(benchmark::State& state)
{
    exportTo(state, QStringLiteral("quorvia-export.dta"));
}
BENCHMARK(BM_ExportDta)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The other floor (run last, so that its rows held in memory do not count in the exports'
// peak): the .xlsx writer alone (the spreadsheet library and its compression), given
// the first 1,000 subjects' rows from memory over and over, 100,000 rows in all. The export
// runs it beside the reading, so its wall time is about the export's.
void BM_Floor_WriteXlsxAlone(benchmark::State& state)
{
    constexpr int Distinct = 1000; // far more than the compression looks back over
    database();
    std::vector<std::vector<ExportCell>> rows(Distinct);
    SubjectRowSource source(SubjectSelection::all(), AllColumns);
    for (std::vector<ExportCell>& cells : rows)
        if (!source.next(cells)) {
            state.SkipWithError("too few subjects");
            return;
        }
    const QString path = QDir(database().path()).filePath(QStringLiteral("alone.xlsx"));
    for (auto _ : state) {
        XlsxSheetWriter writer;
        bool written = writer.begin(path, exportHeadings(AllColumns, subjects::exportHeadingTexts()));
        for (int row = 0; written && row < Subjects; ++row)
            written = writer.addRow(rows[row % Distinct]);
        if (!written || !writer.finish())
            state.SkipWithError(qPrintable(writer.errorString()));
    }
    state.counters["file_MiB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Floor_WriteXlsxAlone)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::RatioReporter reporter;
    using Goal = bench::RatioReporter::Goal;
    reporter.compare("SPSS export against the .xlsx", "BM_ExportSav", "BM_ExportXlsx", Goal::TimeAtMost, 1.0);
    reporter.compare("Stata export against the .xlsx", "BM_ExportDta", "BM_ExportXlsx", Goal::TimeAtMost,
                     1.0);
    bench::runWith(reporter, argc, argv);
    return 0;
}
