#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace quorvia {

/// Keeps a second copy of the program from running on the same application directory: a lock
/// file there, held while the process lives. A lock left behind by a crashed run is stale and
/// does not block the next start.
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockPath);

    /// True when this object holds the lock (taking it if it is free).
    bool acquire();
    bool isHeld() const { return m_held; }

    /// The lock of this process for the current application directory, taken once: later
    /// calls in the same process (a main window created again) pass.
    static bool acquireForProcess();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace quorvia
