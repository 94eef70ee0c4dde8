// Exporting 100,000 subjects (identity, scores and responses) to .xlsx and to CSV, against the
// floor of reading the same rows from the database without writing them. Peak memory is
// reported beside each, to show it does not grow with the rows.

#include "BenchDatabase.h"
#include "SubjectExport.h"
#include "SubjectRowSource.h"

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
BENCHMARK(BM_Floor_ReadRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void exportTo(benchmark::State& state, const QString& name)
{
    const QString path = QDir(database().path()).filePath(name);
    qint64 rows = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        SubjectExport exporter(SubjectSelection::all(), AllColumns);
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
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportCsv(benchmark::State& state)
{
    exportTo(state, QStringLiteral("quorvia-export.csv"));
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
