#include "kit/CacheFile.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvia {

#ifdef Q_OS_UNIX

std::unique_ptr<QFile> CacheFile::openForReading(const QString& path, qint64 maxSize)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a device may act on it, opening a pipe waits.
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_size > maxSize)
        return nullptr;
    // A link or pipe put in its place meanwhile is not followed and not waited on either.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > maxSize) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

bool CacheFile::clearForWriting(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0 || S_ISREG(named.st_mode))
        return true; // nothing there, or a file the new one replaces
    if (S_ISDIR(named.st_mode))
        return false;
    return ::unlink(name.constData()) == 0;
}

#else

std::unique_ptr<QFile> CacheFile::openForReading(const QString& path, qint64 maxSize)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() > maxSize)
        return nullptr;
    auto file = std::make_unique<QFile>(path);
    return file->open(QIODevice::ReadOnly) ? std::move(file) : nullptr;
}

bool CacheFile::clearForWriting(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(path);
    return !info.exists() || info.isFile();
}

#endif

} // namespace quorvia
