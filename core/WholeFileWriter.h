#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

namespace quorvia {

/// Writes a file that replaces an earlier one only once the new one is whole. The bytes go to a
/// temporary file beside it; commit() flushes them, checks that the device reported no error and
/// that every byte written is in the file, syncs it to the disk, and only then puts it in place.
/// On any failure (a full disk, a write error, cancel) the earlier file stays exactly as it was.
/// QSaveFile alone is not enough: its commit can report success after a flush that failed.
class WholeFileWriter {
public:
    explicit WholeFileWriter(const QString& path);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    bool open();
    /// The device to write to, for writers that take one (pictures, for instance).
    QIODevice* device() { return &m_file; }
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    /// Copies up to `length` bytes from the source's file position into the new file, through the
    /// kernel's copy where it can (no bytes pass through the program). Returns the bytes copied
    /// (fewer at the source's end), or -1 on an error. Not to be mixed with write().
    qint64 copyFrom(QFile& source, qint64 length);

    /// Puts the new file in place; false (and the earlier file untouched) when it is not whole.
    bool commit();
    /// Drops what was written; the earlier file stays.
    void cancel();

    /// Why the last step failed, for logs and tests; windows say it in their own words.
    QString errorString() const { return m_error; }

    /// The whole file in one call.
    static bool replace(const QString& path, const QByteArray& bytes, QString* error = nullptr);

private:
    bool fail(const QString& why);

    QSaveFile m_file;
    bool m_open = false;
    qint64 m_copied = 0; // bytes put in by copyFrom(), beside the device's own position
    QString m_error;
};

} // namespace quorvia
