/*
 * Encrypts or decrypts a backup file while the window stays responsive, and puts a failure into
 * the user's words. Both directions hand their work to one helper that sets the cursor, runs the
 * work and translates its result. The function called between blocks processes waiting events,
 * then asks the caller whether to go on. Slots of the window can therefore run before these calls
 * return.
 */
#include "backup/EncryptedCopy.h"

#include "backup/BackupTexts.h"

#include <QApplication>
#include <QElapsedTimer>

#include <memory>

namespace quorvia {

namespace {

using Failure = EncryptedBackup::Failure;

// Events are processed every few milliseconds, not after every block.
constexpr qint64 YieldEveryMs = 5;

// The key takes about a second to make, with the window unable to answer: the cursor says so.
template <typename Work> bool run(const Work& work, QString* error)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Failure failure = work();
    QApplication::restoreOverrideCursor();
    if (failure == Failure::None)
        return true;
    // The caller may pass null for the reason; on success the text is left as it was.
    if (error)
        *error = EncryptedCopy::failureText(failure);
    return false;
}

EncryptedBackup::BetweenBlocks breathing(const EncryptedCopy::BetweenBlocks& betweenBlocks)
{
    // The first block comes after the key, which held the window for a while: events then too.
    auto sinceYield = std::make_shared<QElapsedTimer>();
    // The returned function can be copied, so the timer is shared: its copies go on measuring the
    // same interval.
    return [sinceYield, betweenBlocks] {
        // With blocks of 2 ms, the checks at 2 and 4 ms pass by and the one at 6 ms processes
        // events.
        if (!sinceYield->isValid() || sinceYield->hasExpired(YieldEveryMs)) {
            QCoreApplication::processEvents();
            sinceYield->restart();
        }
        // Asked at each block, after the events, so a close request just processed stops the work
        // at once. Without a caller's function the work goes on.
        return !betweenBlocks || betweenBlocks();
    };
}

} // namespace

bool EncryptedCopy::encrypt(const QString& source, const QString& destination, const QString& passphrase,
                            QString* error, const BetweenBlocks& betweenBlocks,
                            const EncryptedBackup::KeyCost& cost)
{
    return run(
        [&] {
            return EncryptedBackup::encrypt(source, destination, passphrase, breathing(betweenBlocks), cost);
        },
        error);
}

bool EncryptedCopy::decrypt(const QString& source, const QString& destination, const QString& passphrase,
                            QString* error, const BetweenBlocks& betweenBlocks)
{
    return run(
        [&] { return EncryptedBackup::decrypt(source, destination, passphrase, breathing(betweenBlocks)); },
        error);
}

QString EncryptedCopy::failureText(EncryptedBackup::Failure failure)
{
    using namespace backup;
    switch (failure) {
    case Failure::None:
        return {};
    case Failure::SourceUnreadable:
        return SourceUnreadable;
    case Failure::SourceChanged:
        return SourceChanged;
    case Failure::NotEnoughSpace:
        return NotEnoughSpace;
    case Failure::DestinationUnwritable:
        return DestinationUnwritable;
    case Failure::DestinationIncomplete:
        return DestinationIncomplete;
    case Failure::Stopped:
        return CopyStopped;
    case Failure::OutOfMemory:
        return KeyOutOfMemory;
    case Failure::NotEncrypted:
        return NotAnEncryptedBackup;
    case Failure::NewerFormat:
        return NewerEncryptedBackup;
    case Failure::BadHeader:
        return DamagedEncryptedHeader;
    case Failure::WrongPassphrase:
        return WrongPassphrase;
    case Failure::Damaged:
        return DamagedEncryptedBackup;
    case Failure::CryptoUnavailable:
        return CryptoUnavailable;
    }
    // Reached only by a value outside the cases above, so that a failure never comes without a
    // reason.
    return DamagedEncryptedBackup;
}

} // namespace quorvia
