#include "backup/BackupCopy.h"

#include "backup/BackupTexts.h"
#include "core/WholeFileWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace quorvia {

namespace {

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// Free bytes where the destination goes; -1 when that cannot be told (the open then decides).
qint64 freeBytesFor(const QString& destination)
{
    const QStorageInfo storage(QFileInfo(destination).absolutePath());
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

// Events are processed every few milliseconds, not after every block.
constexpr qint64 YieldEveryMs = 5;

} // namespace

bool BackupCopy::copy(const QString& source, const QString& destination, QString* error,
                      const BetweenBlocks& betweenBlocks)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(error, backup::SourceUnreadable);
    const qint64 length = in.size();

    // The new copy sits beside the old file until it is complete, so it needs the whole length.
    const qint64 available = freeBytesFor(destination);
    if (available >= 0 && available < length)
        return fail(error, backup::NotEnoughSpace);

    WholeFileWriter out(destination);
    if (!out.open())
        return fail(error, backup::DestinationUnwritable);

    QElapsedTimer sinceYield;
    sinceYield.start();
    for (qint64 done = 0; done < length;) {
        const qint64 want = std::min(BlockSize, length - done);
        // The kernel copies the block where it can; the one sync is at commit().
        const qint64 got = out.copyFrom(in, want);
        if (got < 0)
            return fail(error, backup::DestinationIncomplete);
        if (got != want)
            return fail(error, backup::SourceChanged);
        done += got;
        // Events wait at most a few milliseconds, so the window stays responsive.
        if (done == length || sinceYield.hasExpired(YieldEveryMs)) {
            QCoreApplication::processEvents();
            sinceYield.restart();
        }

        if (betweenBlocks && !betweenBlocks())
            return fail(error, backup::CopyStopped);
    }
    if (!out.commit())
        return fail(error, backup::DestinationIncomplete);
    return true;
}

} // namespace quorvia
