// An encrypted backup of a 200 MB database file against the plain backup copy of the same file
// in the same run, in pairs as bench_backup judges its goal (the disk's speed drifts within
// seconds). Two figures: the whole encrypted backup as the window makes it, the key made from the
// passphrase at the standard cost (about half a second here, whatever the file's size), and the
// blocks alone, the key made at Argon2id's smallest cost. Each copy starts from a flushed machine.
#include "BackupCopy.h"
#include "EncryptedBackup.h"
#include "PairedTimes.h"
#include "RatioReporter.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace quorvia;

namespace {

constexpr qint64 DatabaseBytes = 200LL * 1024 * 1024;
const QString Passphrase = QStringLiteral("کليد پشتيبان مطب ۱۴۰۳");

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
        // Varied bytes, as bench_backup uses.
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

void encryptedPairs(benchmark::State& state, const EncryptedBackup::KeyCost& cost)
{
    const Fixture& f = Fixture::instance();
    const QString plainCopy = f.dir.filePath(QStringLiteral("plain.mdbB"));
    const QString encrypted = f.dir.filePath(QStringLiteral("encrypted.mdbB"));
    bench::PairedTimes::measure(
        state, [&] { return BackupCopy::copy(f.source, plainCopy); },
        [&] {
            return EncryptedBackup::encrypt(f.source, encrypted, Passphrase, {}, cost) ==
                   EncryptedBackup::Failure::None;
        },
        "ms", 1e3, [] { ::sync(); });
    state.SetBytesProcessed(state.iterations() * DatabaseBytes);
    QFile::remove(plainCopy);
    QFile::remove(encrypted);
}

void BM_EncryptedBackupPairs(benchmark::State& state)
{
    encryptedPairs(state, EncryptedBackup::KeyCost::standard());
}
BENCHMARK(BM_EncryptedBackupPairs)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EncryptedBlocksPairs(benchmark::State& state)
{
    encryptedPairs(state, {1, 8});
}
BENCHMARK(BM_EncryptedBlocksPairs)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Decrypting the backup, as a restore does first, for its time (no goal).
void BM_DecryptBackup(benchmark::State& state)
{
    const Fixture& f = Fixture::instance();
    const QString encrypted = f.dir.filePath(QStringLiteral("to-restore.mdbB"));
    const QString plain = f.dir.filePath(QStringLiteral("restored.adz"));
    if (EncryptedBackup::encrypt(f.source, encrypted, Passphrase) != EncryptedBackup::Failure::None) {
        state.SkipWithError("the backup could not be made");
        return;
    }
    for (auto _ : state) {
        if (EncryptedBackup::decrypt(encrypted, plain, Passphrase) != EncryptedBackup::Failure::None) {
            state.SkipWithError("the backup could not be decrypted");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * DatabaseBytes);
    QFile::remove(encrypted);
    QFile::remove(plain);
}
BENCHMARK(BM_DecryptBackup)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::RatioReporter reporter;
    using Goal = bench::RatioReporter::Goal;
    // The goal is the encryption's throughput. Making the key is a fixed cost of its own (chosen to
    // take about a second on a clinic's PC, against guessing), the same for 1 MB as for 1 GB; the
    // whole backup's ratio, key included, is in the table above.
    reporter.compareRatio("encrypted backup of a 200 MB database (the blocks)", "BM_EncryptedBlocksPairs",
                          "ratio", Goal::ThroughputAtLeast, 0.5);
    bench::runWith(reporter, argc, argv);
    return 0;
}
