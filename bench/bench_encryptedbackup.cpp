// An encrypted backup of a 200 MB database file against the plain backup copy of the same file
// in the same run, in pairs as bench_backup judges its goal (the disk's speed drifts within
// seconds). Two figures: the whole encrypted backup as the window makes it, the key made from the
// passphrase at the standard cost (about half a second here, whatever the file's size), and the
// blocks alone, the key made at Argon2id's smallest cost. Each copy starts from a flushed machine.
#include "PairedTimes.h"
#include "RatioReporter.h"
#include "VariedFile.h"
#include "backup/BackupCopy.h"
#include "core/EncryptedBackup.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace quorvia;

namespace {

constexpr qint64 DatabaseBytes = bench::VariedFile::Bytes;
const QString Passphrase = QStringLiteral("کليد پشتيبان مطب ۱۴۰۳");

void encryptedPairs(benchmark::State& state, const EncryptedBackup::KeyCost& cost)
{
    const bench::VariedFile& f = bench::VariedFile::ofTwoHundredMB();
    const QString plainCopy = f.beside(QStringLiteral("plain.mdbB"));
    const QString encrypted = f.beside(QStringLiteral("encrypted.mdbB"));
    bench::PairedTimes::measure(
        state, [&] { return BackupCopy::copy(f.path(), plainCopy); },
        [&] {
            return EncryptedBackup::encrypt(f.path(), encrypted, Passphrase, {}, cost) ==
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
    const bench::VariedFile& f = bench::VariedFile::ofTwoHundredMB();
    const QString encrypted = f.beside(QStringLiteral("to-restore.mdbB"));
    const QString plain = f.beside(QStringLiteral("restored.adz"));
    if (EncryptedBackup::encrypt(f.path(), encrypted, Passphrase) != EncryptedBackup::Failure::None) {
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
