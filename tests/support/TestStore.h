#pragma once

#include <QString>
#include <QtTest>

namespace quorvia::test {

/// The store a test run uses. The store tests run twice: on the SQLite files of a fresh
/// application directory, and (with QUORVIA_TEST_STORE=server, set by CTest for their second
/// registration) on a fresh database of the throwaway server, named in that directory's
/// quorvia.ini as a workstation's would be. TestAppDir makes either.
class TestStore {
public:
    static bool isServer();
};

} // namespace quorvia::test

/// Skips a test function that is about the SQLite files themselves when the run is on a server.
#define QUORVIA_SKIP_ON_SERVER(why)                                                                          \
    do {                                                                                                     \
        if (quorvia::test::TestStore::isServer())                                                            \
            QSKIP(why);                                                                                      \
    } while (false)
