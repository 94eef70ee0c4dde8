#pragma once

#include <QFile>
#include <QString>

#include <memory>

namespace quorvia {

/// A file the program keeps only to spare itself work at start-up (it can always be made again),
/// in a folder others may write: read only when it is a regular file of a sane size, never
/// through a link and never waiting on a pipe; written only as a new file of the program's own.
class CacheFile {
public:
    /// The file open for reading; null when the name holds anything but a regular file (a link,
    /// a pipe, a device) or a file longer than `maxSize` bytes.
    static std::unique_ptr<QFile> openForReading(const QString& path, qint64 maxSize);

    /// Clears the way for a new file under the name (as QSaveFile writes it): a link, pipe,
    /// device node or socket of that name is removed, what it pointed to left alone. False when
    /// the name holds a folder or what is there cannot be removed.
    static bool clearForWriting(const QString& path);
};

} // namespace quorvia
