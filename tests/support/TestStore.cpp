/*
 * Chooses the server store only when QUORVIA_TEST_STORE is exactly "server".
 */
#include "TestStore.h"

namespace quorvia::test {

bool TestStore::isServer()
{
    return qgetenv("QUORVIA_TEST_STORE") == "server";
}

} // namespace quorvia::test
