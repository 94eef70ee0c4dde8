#pragma once

#include <QString>

#ifndef Q_OS_UNIX
#include <QLockFile>
#include <memory>
#endif

namespace quorvia {

/// Keeps a second copy of the program from running on the same application directory: a lock
/// file there, held while the process lives. Only a copy running on this computer holds it; a
/// lock left by a copy that ended, an unreadable lock and a lock written on another computer (a
/// copied folder) are taken over.
class SingleInstance {
public:
    enum class Outcome {
        Held,        // this object holds the lock
        Running,     // a copy running on this computer holds it
        NotWritable, // the lock cannot be made: the folder cannot be written (or the disk is full)
        NotALock,    // something else than a file has the lock's name (a link, a pipe); left alone
    };

    explicit SingleInstance(const QString& lockPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    /// Takes the lock if no running copy holds it.
    Outcome acquire();
    bool isHeld() const { return m_held; }

    /// The lock of this process for the current application directory, taken once: later
    /// calls in the same process (a main window created again) pass.
    static Outcome acquireForProcess();

    /// The Persian message for NotWritable, naming the application directory.
    static QString notWritableMessage();
    /// The Persian message for NotALock, naming the lock.
    static QString notALockMessage();

private:
    bool heldByRunningCopy() const;

    QString m_path;
    bool m_held = false;
#ifdef Q_OS_UNIX
    int m_fd = -1; // the open lock file while held
#else
    std::unique_ptr<QLockFile> m_lock;
#endif
};

} // namespace quorvia
