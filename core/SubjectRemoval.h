#pragma once

#include "core/StoreResult.h"

#include <QString>

namespace quorvia {

/// Deletes a subject: its IDE row together with its Answer row, or nothing at all.
class SubjectRemoval {
public:
    /// Deletes the first IDE row with the code and the first Answer row with it (a subject
    /// without one loses only its IDE row), in one transaction: when any step fails, both rows
    /// stay as they were. Gone when no IDE row holds the code (deleted meanwhile, perhaps by
    /// another workstation); ReadFailed when the store could not be read; WriteFailed when it
    /// refused a step or the commit.
    static StoreOutcome remove(const QString& storedCode);
};

} // namespace quorvia
