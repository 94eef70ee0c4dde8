// The backup copy routine on a 200 MB database file and on the main databases of 100,000 and
// 1,000,000 subjects, against `cp` followed by `sync` of the copy on the same file in the same
// run (the routine flushes its copy before it replaces the destination, so plain `cp` is shown
// only for what the flush costs). The goals are judged on pairs of the two; each alone is shown
// for its time.
#include "BenchDatabase.h"
#include "PairedTimes.h"
#include "RatioReporter.h"
#include "VariedFile.h"
#include "backup/BackupCopy.h"
#include "core/Database.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace quorvia;

namespace {

constexpr qint64 DatabaseBytes = bench::VariedFile::Bytes;

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void BM_Cp(benchmark::State& state)
{
    const bench::VariedFile& f = bench::VariedFile::ofTwoHundredMB();
    const QString destination = f.beside(QStringLiteral("cp.mdbB"));
    for (auto _ : state) {
        if (!run(QStringLiteral("cp"), {f.path(), destination})) {
            state.SkipWithError("cp failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * DatabaseBytes);
    QFile::remove(destination);
}
BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->UseRealTime();

void cpThenSync(benchmark::State& state, const QString& source, const QString& destination)
{
    for (auto _ : state) {
        if (!run(QStringLiteral("cp"), {source, destination}) ||
            !run(QStringLiteral("sync"), {QStringLiteral("-d"), destination})) {
            state.SkipWithError("cp or sync failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(source).size());
    QFile::remove(destination);
}

void backupCopy(benchmark::State& state, const QString& source, const QString& destination)
{
    for (auto _ : state) {
        QString error;
        if (!BackupCopy::copy(source, destination, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(source).size());
    QFile::remove(destination);
}

void BM_CpThenSync(benchmark::State& state)
{
    const bench::VariedFile& f = bench::VariedFile::ofTwoHundredMB();
    cpThenSync(state, f.path(), f.beside(QStringLiteral("cpsync.mdbB")));
}
BENCHMARK(BM_CpThenSync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BackupCopy(benchmark::State& state)
{
    const bench::VariedFile& f = bench::VariedFile::ofTwoHundredMB();
    backupCopy(state, f.path(), f.beside(QStringLiteral("backup.mdbB")));
}
BENCHMARK(BM_BackupCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main database file of the run's database with state.range(0) subjects, closed, so that
// nothing writes to it while it is copied.
QString storedDatabase(const benchmark::State& state)
{
    const QString file = bench::BenchDatabase::at(static_cast<int>(state.range(0))).mainFile();
    Database::closeAll();
    return file;
}

void BM_BackupCopyStored(benchmark::State& state)
{
    const QString source = storedDatabase(state);
    backupCopy(state, source, source + QStringLiteral(".backup.mdbB"));
}

void BM_CpThenSyncStored(benchmark::State& state)
{
    const QString source = storedDatabase(state);
    cpThenSync(state, source, source + QStringLiteral(".cpsync.mdbB"));
}

// The goals' measure: `cp` + `sync` and the backup copy of the same file in pairs (PairedTimes),
// so that both see the same disk: how fast it writes and flushes drifts by a third within seconds.
// After each copy everything the machine still holds unwritten is flushed, untimed, so that each
// copy starts from the same state: this machine keeps written data in memory for up to ten
// minutes, and a 330 MB copy made while gigabytes of it waited was at times held to the disk's
// speed, whichever copy it was.
void backupPairs(benchmark::State& state, const QString& source)
{
    const QString floorCopy = source + QStringLiteral(".cpsync.mdbB");
    const QString figureCopy = source + QStringLiteral(".backup.mdbB");
    bench::PairedTimes::measure(
        state,
        [&] {
            return run(QStringLiteral("cp"), {source, floorCopy}) &&
                   run(QStringLiteral("sync"), {QStringLiteral("-d"), floorCopy});
        },
        [&] {
            QString error;
            return BackupCopy::copy(source, figureCopy, &error);
        },
        "ms", 1e3, [] { ::sync(); });
    state.SetBytesProcessed(state.iterations() * QFileInfo(source).size());
    QFile::remove(floorCopy);
    QFile::remove(figureCopy);
}

void BM_BackupPairs(benchmark::State& state)
{
    backupPairs(state, bench::VariedFile::ofTwoHundredMB().path());
}
BENCHMARK(BM_BackupPairs)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BackupPairsStored(benchmark::State& state)
{
    backupPairs(state, storedDatabase(state));
}

// Smaller size first: each database is built once.
BENCHMARK(BM_BackupCopyStored)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpThenSyncStored)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BackupPairsStored)->Arg(100000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackupCopyStored)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpThenSyncStored)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BackupPairsStored)->Arg(1000000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::RatioReporter reporter;
    using Goal = bench::RatioReporter::Goal;
    reporter.compareRatio("backup copy of a 200 MB database", "BM_BackupPairs", "ratio",
                          Goal::ThroughputAtLeast, 0.8);
    for (const char* n : {"100000", "1000000"})
        reporter.compareRatio(std::string("backup copy of the database of ") + n + " subjects",
                              std::string("BM_BackupPairsStored/") + n, "ratio", Goal::ThroughputAtLeast,
                              0.8);
    bench::runWith(reporter, argc, argv);
    return 0;
}
