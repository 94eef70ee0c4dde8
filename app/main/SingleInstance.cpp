#include "SingleInstance.h"

#include "AppDir.h"

#include <map>

namespace quorvia {

SingleInstance::SingleInstance(const QString& lockPath) : m_lock(std::make_unique<QLockFile>(lockPath))
{
    // Only a live process holds the lock; a crashed run's file is taken over at once.
    m_lock->setStaleLockTime(0);
}

bool SingleInstance::acquire()
{
    if (!m_held)
        m_held = m_lock->tryLock(0);
    return m_held;
}

bool SingleInstance::acquireForProcess()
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
