// Downloading and checking a setup costs memory that does not grow with its size: only a chunk of
// it is ever held while it arrives, and it is hashed by reading the open file block by block. A local HTTP
// server in its own process (python3's http.server on 127.0.0.1) serves setups of 6 MB and 600 MB; after each
// download the process's peak resident memory is reported (peak_rss_MiB). The peak after the
// 600 MB download is the same as after the 6 MB one when memory does not grow with size.
#include "updater/FileDownloader.h"
#include "updater/VerifiedSetup.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>

#include <sys/resource.h>

namespace {

double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void BM_DownloadAndHashSetup(benchmark::State& state)
{
    const qint64 size = state.range(0) * 1024 * 1024;
    QTemporaryDir served;
    QTemporaryDir target;
    {
        // Sparse: the file system does not have to hold the served setup.
        QFile setup(served.filePath("setup-Quorvia.exe"));
        if (!setup.open(QIODevice::WriteOnly) || !setup.resize(size)) {
            state.SkipWithError("cannot make the served file");
            return;
        }
    }
    const quint16 port = freePort();
    QProcess server;
    server.start("python3", {"-m", "http.server", "--bind", "127.0.0.1", "--directory", served.path(),
                             QString::number(port)});
    if (!server.waitForStarted()) {
        state.SkipWithError("python3 is needed for the local server");
        return;
    }
    bool up = false;
    for (int i = 0; i < 100 && !up; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        up = probe.waitForConnected(100);
        if (!up)
            QThread::msleep(50);
    }
    if (!up) {
        state.SkipWithError("the local server did not start");
        return;
    }
    // The served file is all zero bytes.
    QCryptographicHash zeros(QCryptographicHash::Sha256);
    const QByteArray block(1024 * 1024, '\0');
    for (qint64 done = 0; done < size; done += block.size())
        zeros.addData(block);
    const QByteArray sha256 = zeros.result();
    const QString url = QStringLiteral("http://127.0.0.1:%1/setup-Quorvia.exe").arg(port);
    const QString destination = target.filePath("setup-Quorvia.exe");
    for (auto _ : state) {
        using quorvia::updater::VerifiedSetup;
        quorvia::updater::FileDownloader downloader;
        downloader.setRequiredLength(size);
        downloader.setHandOver(true);
        bool matches = false;
        QObject::connect(&downloader, &quorvia::updater::FileDownloader::DowloadComplete, [&] {
            if (const auto download = downloader.takeDownload())
                matches = VerifiedSetup(*download).check(size, sha256) == VerifiedSetup::Check::Matches;
        });
        if (!downloader.DownloadFile(url, destination) || !matches) {
            state.SkipWithError("download failed");
            break;
        }
    }
    server.terminate();
    server.waitForFinished();
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_DownloadAndHashSetup)
    ->Arg(6)
    ->Arg(600)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
