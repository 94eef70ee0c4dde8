// The backup copy routine on a 200 MB database file, against `cp` on the same file in the same
// run. Budget: at least half the throughput of cp. The routine flushes its copy to disk before
// the copy replaces the destination; cp followed by sync of the copy shows what that flush costs.
#include "BackupCopy.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorvia;

namespace {

constexpr qint64 DatabaseBytes = 200LL * 1024 * 1024;

struct Fixture {
    QTemporaryDir dir;
    QString source;

    static const Fixture& instance()
    {
        static const Fixture f;
        return f;
    }

private:
    Fixture() : source(dir.filePath(QStringLiteral("quorvia.adz")))
    {
        // Varied bytes, so that nothing on the way can shortcut runs of zeros.
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(source));
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        quint32 x = 2463534242u;
        for (qint64 written = 0; written < DatabaseBytes; written += chunk.size()) {
            for (char& c : chunk) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                c = static_cast<char>(x);
            }
            file.write(chunk);
        }
    }
};

void BM_BackupCopy(benchmark::State& state)
{
    const Fixture& f = Fixture::instance();
    const QString destination = f.dir.filePath(QStringLiteral("backup.mdbB"));
    for (auto _ : state) {
        QString error;
        if (!BackupCopy::copy(f.source, destination, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * DatabaseBytes);
    QFile::remove(destination);
}
BENCHMARK(BM_BackupCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void BM_Cp(benchmark::State& state)
{
    const Fixture& f = Fixture::instance();
    const QString destination = f.dir.filePath(QStringLiteral("cp.mdbB"));
    for (auto _ : state) {
        if (!run(QStringLiteral("cp"), {f.source, destination})) {
            state.SkipWithError("cp failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * DatabaseBytes);
    QFile::remove(destination);
}
BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpThenSync(benchmark::State& state)
{
    const Fixture& f = Fixture::instance();
    const QString destination = f.dir.filePath(QStringLiteral("cpsync.mdbB"));
    for (auto _ : state) {
        if (!run(QStringLiteral("cp"), {f.source, destination}) ||
            !run(QStringLiteral("sync"), {QStringLiteral("-d"), destination})) {
            state.SkipWithError("cp or sync failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * DatabaseBytes);
    QFile::remove(destination);
}
BENCHMARK(BM_CpThenSync)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
