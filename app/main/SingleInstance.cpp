#include "main/SingleInstance.h"

#include "core/AppDir.h"
#include "main/MainWindowTexts.h"
#include "main/StartupTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <map>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvia {

#ifdef Q_OS_UNIX

// A running copy keeps the system's exclusive lock on the open file for as long as it lives; the
// system drops it when the process ends, however it ends. So the file's contents never decide
// anything and nothing of it needs to reach the disk before the program goes on.

SingleInstance::SingleInstance(const QString& lockPath) : m_path(lockPath) {}

SingleInstance::~SingleInstance()
{
    if (m_fd < 0)
        return;
    // Removed while still locked: a copy that opened the file meanwhile finds it gone once it
    // gets the lock, and starts again on a new file.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

bool SingleInstance::heldByRunningCopy() const
{
    // A file nobody has locked was left behind, was written elsewhere, or is not a lock at all.
    const int fd =
        ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd); // also drops the probe's own lock
    return locked;
}

SingleInstance::Outcome SingleInstance::acquire()
{
    if (m_held)
        return Outcome::Held;
    const QByteArray name = QFile::encodeName(m_path);
    struct stat named {};
    if (::lstat(name.constData(), &named) == 0 && !S_ISREG(named.st_mode)) {
        // A directory of that name can never become our lock; anything else that is not a file
        // (a link, a pipe, a device) is not opened at all: opening a device may act on it.
        return S_ISDIR(named.st_mode) ? Outcome::NotWritable : Outcome::NotALock;
    }

    for (int attempt = 0; attempt < 3; ++attempt) {
        // Never through a link (the lock is emptied and written: a link would empty its target),
        // and never waiting on a pipe.
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0 && errno == ELOOP)
            return Outcome::NotALock;
        if (fd < 0) {
            // A lock that cannot be opened for writing is taken over like any other left-behind
            // file, unless a running copy holds it.
            if ((errno != EACCES && errno != EPERM) || !QFileInfo::exists(m_path))
                return Outcome::NotWritable;
            if (heldByRunningCopy())
                return Outcome::Running;
            if (!QFile::remove(m_path))
                return Outcome::NotWritable;
            continue;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return Outcome::NotALock; // a pipe, a device or a socket of that name
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            return busy ? Outcome::Running : Outcome::NotWritable; // a file system without locks
        }
        // The copy that held it may have removed the file between our open and our lock.
        if (::lstat(name.constData(), &named) != 0 || opened.st_dev != named.st_dev ||
            opened.st_ino != named.st_ino) {
            ::close(fd);
            continue;
        }
        // Who holds it, for a person looking at the folder; writing it also finds a full disk.
        const QByteArray holder = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                  QCoreApplication::applicationName().toUtf8() + '\n' +
                                  QSysInfo::machineHostName().toUtf8() + '\n';
        if (::ftruncate(fd, 0) != 0 || ::write(fd, holder.constData(), holder.size()) != holder.size()) {
            ::unlink(name.constData());
            ::close(fd);
            return Outcome::NotWritable;
        }
        m_fd = fd;
        m_held = true;
        return Outcome::Held;
    }
    return Outcome::Running; // another copy took it between our attempts
}

#else

SingleInstance::SingleInstance(const QString& lockPath)
    : m_path(lockPath), m_lock(std::make_unique<QLockFile>(lockPath))
{
    // Never stale by age: a running copy may run for weeks.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::heldByRunningCopy() const
{
    return true; // trust the lock's own verdict
}

SingleInstance::Outcome SingleInstance::acquire()
{
    if (m_held)
        return Outcome::Held;
    // A directory of that name can never become our lock.
    const QFileInfo info(m_path);
    if (info.isSymLink())
        return Outcome::NotALock;
    if (info.exists() && !info.isFile())
        return Outcome::NotWritable;

    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_lock->tryLock(0)) {
            m_held = true;
            return Outcome::Held;
        }
        if (m_lock->error() != QLockFile::LockFailedError)
            return Outcome::NotWritable; // could not be created or written
        if (heldByRunningCopy())
            return Outcome::Running;
        if (!QFile::remove(m_path))
            return Outcome::NotWritable;
    }
    return Outcome::Running; // another copy took it between our attempts
}

#endif

QString SingleInstance::notWritableMessage()
{
    return mainwindow::FolderNotWritable.arg(QDir::toNativeSeparators(dataDir()));
}

QString SingleInstance::notALockMessage()
{
    return startup::LockNotAFile.arg(QDir::toNativeSeparators(dataFile(QStringLiteral("quorvia.lock"))));
}

SingleInstance::Outcome SingleInstance::acquireForProcess()
{
    // One lock per data folder for the life of the process.
    static std::map<QString, std::unique_ptr<SingleInstance>> held;
    const QString path = dataFile(QStringLiteral("quorvia.lock"));
    auto it = held.find(path);
    if (it == held.end())
        it = held.emplace(path, std::make_unique<SingleInstance>(path)).first;
    return it->second->acquire();
}

} // namespace quorvia
