#include "updater/VerifiedSetup.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvia::updater {

VerifiedSetup::VerifiedSetup(const QFile& download)
{
    if (download.handle() < 0)
        return;
    // /proc/self/fd names the open file itself, even once its name is gone. Not closed on exec:
    // the started setup inherits it, and a script's interpreter opens the script through it.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(download.handle());
    do
        m_fd = ::open(self.constData(), O_RDONLY);
    while (m_fd < 0 && errno == EINTR);
}

VerifiedSetup::~VerifiedSetup()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

VerifiedSetup::Check VerifiedSetup::check(qint64 length, const QByteArray& sha256) const
{
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))
        return Check::Unreadable;
    if (info.st_size != length)
        return Check::LengthDiffers;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(64 * 1024, Qt::Uninitialized);
    qint64 read = 0;
    for (;;) {
        const ssize_t n = ::pread(m_fd, block.data(), static_cast<size_t>(block.size()), read);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Check::Unreadable;
        if (n == 0)
            break;
        hash.addData(QByteArrayView(block.constData(), n));
        read += n;
    }
    if (read != length)
        return Check::LengthDiffers;
    return hash.result() == sha256 ? Check::Matches : Check::ContentDiffers;
}

bool VerifiedSetup::makeExecutable() const
{
    return m_fd >= 0 && ::fchmod(m_fd, S_IRUSR | S_IXUSR) == 0;
}

} // namespace quorvia::updater
