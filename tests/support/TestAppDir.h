#pragma once

#include <QTemporaryDir>

#include <memory>

namespace quorvia::test {

class ServerDatabase;

/// A fresh, empty application directory for one test case; the previous one is restored
/// (and its database connections closed) when this goes out of scope. On a server run (see
/// TestStore) the directory's quorvia.ini names a fresh server database with the program's
/// tables and first rows, dropped with the directory.
class TestAppDir {
public:
    TestAppDir();
    ~TestAppDir();
    TestAppDir(const TestAppDir&) = delete;
    TestAppDir& operator=(const TestAppDir&) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const;

    /// The server database of a server run; null on the SQLite files.
    const ServerDatabase* server() const { return m_server.get(); }

private:
    void prepareServer();

    QTemporaryDir m_dir;
    std::unique_ptr<ServerDatabase> m_server;
};

} // namespace quorvia::test
