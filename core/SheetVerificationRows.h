#pragma once

// The store's own machinery: only the core's operations use it (ARCHITECTURE.md).
#ifndef QUORVIA_CORE_INTERNALS
#error                                                                                                       \
    "core/SheetVerificationRows.h is private to the core: read and store records through the core's operations"
#endif

#include "core/OwnTables.h"
#include "core/SheetVerification.h"
#include "core/StoreResult.h"

#include <optional>

#include <QSqlDatabase>

namespace quorvia {

/// The rows of the verification table, one per verified sheet, on the main database's
/// connection (inside whatever transaction is open there).
class SheetVerificationRows {
public:
    static inline const QString Table = QStringLiteral("SheetVerification");
    static inline const QString Code = QStringLiteral("Code");
    static inline const QString VerifiedBy = QStringLiteral("VerifiedBy");
    static inline const QString VerifiedAt = QStringLiteral("VerifiedAt");
    static inline const QString Differing = QStringLiteral("Differing");

    /// The table, for the start-up migration: in the main file, beside the Answer rows it marks.
    static OwnTable definition();

    /// The row of the code, if any; a Failure when it could not be read.
    static StoreResult<std::optional<SheetVerification>> read(const QSqlDatabase& db, const QString& code);
    /// Removes the row of the code (nothing to do when there is none).
    static StoreOutcome clear(const QSqlDatabase& db, const QString& code);
    /// Replaces the row of the verification's code.
    static StoreOutcome write(const QSqlDatabase& db, const SheetVerification& verification);
};

} // namespace quorvia
