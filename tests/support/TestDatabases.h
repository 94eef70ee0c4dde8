#pragma once

#include "Database.h"

namespace quorvia::test {

/// Opens (creating when new) the program's databases in the current application directory.
/// Every test that needs them as a starting point opens them here, so that the store they
/// live in is chosen in one place.
DatabaseStatus openDatabases();

} // namespace quorvia::test
