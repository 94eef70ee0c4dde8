#include "SingleInstance.h"

#include "AppDir.h"

#include <QDir>
#include <QFileInfo>

#include <map>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace quorvia {

SingleInstance::SingleInstance(const QString& lockPath)
    : m_path(lockPath), m_lock(std::make_unique<QLockFile>(lockPath))
{
    // Never stale by age: a running copy may run for weeks.
    m_lock->setStaleLockTime(0);
}

bool SingleInstance::heldByRunningCopy() const
{
#ifdef Q_OS_UNIX
    // A running copy keeps an exclusive lock on the open file for as long as it lives; the
    // system drops it when the process ends, however it ends. A file nobody has locked was left
    // behind, was written elsewhere, or is not a lock at all.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd); // also drops the probe's own lock
    return locked;
#else
    return true; // trust the lock's own verdict
#endif
}

SingleInstance::Outcome SingleInstance::acquire()
{
    if (m_held)
        return Outcome::Held;
    // A directory of that name can never become our lock.
    const QFileInfo info(m_path);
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

QString SingleInstance::notWritableMessage()
{
    return QStringLiteral("در پوشه برنامه «%1» نمي توان نوشت: پوشه قابل نوشتن نيست يا ديسک پر است.\n"
                          "برنامه بسته مي شود.")
        .arg(QDir::toNativeSeparators(appDir()));
}

SingleInstance::Outcome SingleInstance::acquireForProcess()
{
    // One lock per application directory for the life of the process.
    static std::map<QString, std::unique_ptr<SingleInstance>> held;
    const QString path = appFile(QStringLiteral("quorvia.lock"));
    auto it = held.find(path);
    if (it == held.end())
        it = held.emplace(path, std::make_unique<SingleInstance>(path)).first;
    return it->second->acquire();
}

} // namespace quorvia
