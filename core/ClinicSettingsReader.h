#pragma once

#include "core/ClinicSettings.h"
#include "core/StoreResult.h"

#include <optional>

namespace quorvia {

/// Reads the clinic settings row for the windows and reports that print it.
class ClinicSettingsReader {
public:
    /// The settings row as stored now; none when the table has no row. ReadFailed when the table
    /// could not be read.
    static StoreResult<std::optional<ClinicSettings>> read();
};

} // namespace quorvia
