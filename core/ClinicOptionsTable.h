#pragma once

// The store's own machinery: only the core's operations use it (ARCHITECTURE.md).
#ifndef QUORVIA_CORE_INTERNALS
#error                                                                                                       \
    "core/ClinicOptionsTable.h is private to the core: read and store records through the core's operations"
#endif

#include "core/OwnTables.h"

#include <QString>

namespace quorvia {

/// The clinic's options: one row per option that was ever set, a key and its value as text.
struct ClinicOptionsTable {
    static inline const QString Table = QStringLiteral("ClinicOptions");
    static inline const QString Key = QStringLiteral("Key");
    static inline const QString Value = QStringLiteral("Value");

    static inline const QString VerificationRequired = QStringLiteral("VerificationRequired");

    static OwnTable definition();
};

} // namespace quorvia
