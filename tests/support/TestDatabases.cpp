#include "TestDatabases.h"

namespace quorvia::test {

DatabaseStatus openDatabases()
{
    return Database::openAll();
}

} // namespace quorvia::test
