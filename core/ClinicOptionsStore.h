#pragma once

#include "core/ClinicOptions.h"
#include "core/StoreResult.h"

namespace quorvia {

/// Reads and stores the clinic's options, one key and value per row of a table of our own in the
/// main database (the server's, or the main file). An option without a row has its default.
class ClinicOptionsStore {
public:
    /// The options as stored. ReadFailed / InUse when the store cannot be read.
    static StoreResult<ClinicOptions> read();

    /// Stores the options that differ from what is stored, with their row of the audit trail, in
    /// one transaction. WriteFailed / InUse when the store refused it.
    static StoreOutcome save(const ClinicOptions& options);
};

} // namespace quorvia
