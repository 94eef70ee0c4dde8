#pragma once

#include "core/Database.h"

#include <QString>

namespace quorvia::test {

/// Makes the store refuse every insert and update of a table from now on, as a store that fails
/// half-way through an operation would: a trigger that raises an error, on either store.
/// Returns false (with a warning) when the trigger could not be made.
bool refuseWrites(DatabaseKind kind, const QString& table);

} // namespace quorvia::test
