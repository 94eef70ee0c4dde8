#pragma once

#include "TestServer.h"

#include <QSqlDatabase>
#include <QString>

namespace quorvia::test {

/// A fresh, empty database of its own on the throwaway test server, for one test case; dropped
/// (with any connection still open to it) when this goes out of scope. Tests that run at the
/// same time never share one.
class ServerDatabase {
public:
    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    /// Whether the database was made; otherwise problem() says why (use QUORVIA_REQUIRE_SERVER).
    bool isReady() const { return m_ready; }
    QString problem() const { return m_problem; }

    const ServerAddress& address() const { return m_address; }
    QString name() const { return m_name; }

    /// A new open connection to the database under `connectionName` (remove it when done).
    QSqlDatabase connect(const QString& connectionName) const;

    /// Writes `quorvia.ini` into an application directory so that the program keeps its records
    /// in this database.
    bool writeStoreFile(const QString& appDir) const;

private:
    /// Runs one statement on the cluster's maintenance database.
    bool administer(const QString& sql, QString* error) const;

    ServerAddress m_address;
    QString m_name;
    QString m_problem;
    bool m_ready = false;
};

} // namespace quorvia::test
