#pragma once

#include "core/Database.h"
#include "core/SchemaProblem.h"

namespace quorvia::test {

/// Opens (creating when new) the program's databases in the current application directory.
/// Every test that needs them as a starting point opens them here. The store is the one the
/// directory names: the SQLite files, or on a server run the fresh server database whose
/// quorvia.ini TestAppDir wrote (see TestStore).
DatabaseStatus openDatabases();

/// What is wrong, for a failed test's own message (the windows word it for the user).
QString describe(const DatabaseStatus& status);
QString describe(const SchemaProblem& problem);

} // namespace quorvia::test
