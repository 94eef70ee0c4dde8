#pragma once

#include "core/Database.h"

namespace quorvia::test {

/// Opens (creating when new) the program's databases in the current application directory.
/// Every test that needs them as a starting point opens them here. The store is the one the
/// directory names: the SQLite files, or on a server run the fresh server database whose
/// quorvia.ini TestAppDir wrote (see TestStore).
DatabaseStatus openDatabases();

} // namespace quorvia::test
