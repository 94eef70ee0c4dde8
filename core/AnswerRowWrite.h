#pragma once

// The store's own machinery: only the core's operations use it (ARCHITECTURE.md).
#ifndef QUORVIA_CORE_INTERNALS
#error "core/AnswerRowWrite.h is private to the core: read and store records through the core's operations"
#endif

#include "core/Response.h"
#include "core/StoreResult.h"

#include <QList>
#include <QString>

#include <utility>

namespace quorvia {

/// Writes the items into the subject's Answer row inside the transaction the caller holds,
/// adding the row when the subject has none; clears the sheet's verification when any stored
/// value changed. Gone when no row of the subject is left.
StoreOutcome writeAnswerItems(const QString& code, const QList<std::pair<int, Response>>& items);

} // namespace quorvia
