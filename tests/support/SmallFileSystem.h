#pragma once

#include <QString>
#include <QTemporaryDir>

namespace quorvia::test {

/// A small file system of its own (a tmpfs mounted on a temporary folder), to be filled up so
/// that writes fail as on a full disk. Mounting needs root; where it cannot be mounted,
/// isMounted() is false and whyNot() says why, for the test to skip with.
class SmallFileSystem {
public:
    explicit SmallFileSystem(qint64 bytes = 2 * 1024 * 1024);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool isMounted() const { return m_mounted; }
    QString whyNot() const { return m_whyNot; }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const;

    /// Takes up all the space left but `leave` bytes with one filler file.
    bool fill(qint64 leave = 0);
    /// Frees the space the filler took.
    void drain();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_whyNot;
};

} // namespace quorvia::test
