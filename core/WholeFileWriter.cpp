/*
 * Writes through a QSaveFile, so the target path changes only when its commit renames the
 * temporary file. open() must succeed before write(), copyFrom() or commit(), which otherwise
 * report failure. Bytes arrive either through the device, counted by its position, or through the
 * kernel's copy, counted in m_copied; commit() compares their sum with the size on disk. A failed
 * write or check goes through fail(), which drops the temporary file and closes the writer, so
 * later calls fail too.
 */
#include "core/WholeFileWriter.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvia {

namespace {

#ifdef Q_OS_UNIX
// The size of the open file as the file system has it.
qint64 sizeOnDisk(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 ? static_cast<qint64>(st.st_size) : -1;
}

// The rename is durable only once the folder that holds the name is on disk too.
void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

} // namespace

WholeFileWriter::WholeFileWriter(const QString& path) : m_file(path) {}

WholeFileWriter::~WholeFileWriter()
{
    cancel();
}

bool WholeFileWriter::fail(const QString& why)
{
    m_error = why;
    cancel();
    return false;
}

bool WholeFileWriter::open()
{
    m_error.clear();
    m_open = m_file.open(QIODevice::WriteOnly);
    if (!m_open)
        m_error = m_file.errorString();
    return m_open;
}

bool WholeFileWriter::write(const char* data, qint64 size)
{
    if (!m_open)
        return false;
    if (m_file.write(data, size) != size)
        return fail(m_file.errorString());
    return true;
}

qint64 WholeFileWriter::copyFrom(QFile& source, qint64 length)
{
    if (!m_open)
        return -1;
#ifdef Q_OS_LINUX
    // Position 0 means that nothing was written through the device. The kernel's copy moves only
    // the descriptors' own offsets, so pos() stays 0 and several copies can follow one another.
    if (m_file.pos() == 0 && m_file.flush()) {
        const int in = source.handle();
        const int out = m_file.handle();
        qint64 done = 0;
        while (done < length) {
            const ssize_t n =
                ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(length - done), 0);
            if (n < 0 && errno == EINTR)
                continue;
            // Only a first attempt may fall back to the buffer; once bytes have been copied, the
            // same error ends the write.
            if (n < 0 && done == 0 && m_copied == 0 &&
                (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
                break; // no kernel copy between these files: copy through a buffer below
            if (n < 0) {
                fail(QStringLiteral("the copy could not be written"));
                return -1;
            }
            if (n == 0)
                break; // the source ends here
            done += n;
        }
        if (done > 0 || length == 0) {
            m_copied += done;
            return done;
        }
    }
#endif
    if (m_copied > 0) {
        fail(QStringLiteral("a copy cannot switch to buffered writes"));
        return -1;
    }
    QByteArray block(static_cast<qsizetype>(length), Qt::Uninitialized);
    const qint64 got = source.read(block.data(), length);
    if (got < 0 || !write(block.constData(), got))
        return -1;
    return got;
}

bool WholeFileWriter::commit()
{
    if (!m_open)
        return false;
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return fail(m_file.errorString());
#ifdef Q_OS_UNIX
    const int fd = m_file.handle();
    // After a write() of 100 bytes this expects 100 + 0; after kernel copies of 300 and 200 bytes,
    // 0 + 500. A failed fstat gives -1, which never matches.
    if (sizeOnDisk(fd) != m_file.pos() + m_copied)
        return fail(QStringLiteral("the file is shorter than what was written"));
    if (::fsync(fd) != 0)
        return fail(QStringLiteral("the file could not be synced to the disk"));
#endif
    // Cleared before the outcome is known, so that the destructor's cancel() does nothing after
    // either one.
    m_open = false;
    if (!m_file.commit()) {
        m_error = m_file.errorString();
        return false;
    }
#ifdef Q_OS_UNIX
    syncFolderOf(m_file.fileName());
#endif
    return true;
}

void WholeFileWriter::cancel()
{
    if (!m_open)
        return;
    m_open = false;
    m_file.cancelWriting();
    m_file.commit(); // after cancelWriting this only removes the temporary file
}

bool WholeFileWriter::replace(const QString& path, const QByteArray& bytes, QString* error)
{
    // The chain stops at the first step that fails, and errorString() keeps that step's reason.
    WholeFileWriter writer(path);
    const bool ok = writer.open() && writer.write(bytes) && writer.commit();
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}

} // namespace quorvia
