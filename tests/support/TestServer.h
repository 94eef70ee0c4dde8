#pragma once

#include <QString>

#include <optional>

namespace quorvia::test {

/// Where the throwaway PostgreSQL cluster of this test run listens.
struct ServerAddress {
    QString host; // the folder of its Unix socket
    int port = 0;
    QString user;
};

/// The throwaway cluster that `scripts/pg-cluster` started for the test run (a CTest fixture),
/// as it wrote its address into the build tree.
class TestServer {
public:
    /// The cluster's address, or nothing with the reason in `why` (no cluster was started).
    static std::optional<ServerAddress> address(QString* why);

    /// The file the fixture writes the address to.
    static QString infoFile();

    /// Whether a test without a server fails instead of skipping: in CI (CI=true) the server
    /// tests must run.
    static bool required();
};

} // namespace quorvia::test

/// Skips the test function (fails it in CI) when `serverDatabase` could not be made.
#define QUORVIA_REQUIRE_SERVER(serverDatabase)                                                               \
    do {                                                                                                     \
        if (!(serverDatabase).isReady()) {                                                                   \
            if (quorvia::test::TestServer::required())                                                       \
                QFAIL(qPrintable((serverDatabase).problem()));                                               \
            QSKIP(qPrintable((serverDatabase).problem()));                                                   \
        }                                                                                                    \
    } while (false)
