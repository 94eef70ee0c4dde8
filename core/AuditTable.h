#pragma once

// The store's own machinery: only the core's operations use it (ARCHITECTURE.md).
#ifndef QUORVIA_CORE_INTERNALS
#error "core/AuditTable.h is private to the core: read and store records through the core's operations"
#endif

#include "core/OwnTables.h"

#include <QString>

namespace quorvia {

/// The audit trail's table: one row per change of the records, never updated or deleted (a
/// trigger refuses both, on either store). On SQLite each file holds one, so that a change is
/// written with its row in one transaction; on a server the one database holds it.
struct AuditTable {
    static inline const QString Table = QStringLiteral("AuditTrail");
    static inline const QString ID = QStringLiteral("ID");
    static inline const QString At = QStringLiteral("At");                   ///< UTC, ISO 8601
    static inline const QString Workstation = QStringLiteral("Workstation"); ///< host name
    static inline const QString OsUser = QStringLiteral("OsUser");
    static inline const QString DbRole = QStringLiteral("DbRole"); ///< the server's role; empty on a file
    static inline const QString Action = QStringLiteral("Action");
    static inline const QString Code = QStringLiteral("Code");
    static inline const QString Changes = QStringLiteral("Changes"); ///< JSON: [{field, old, new}]

    static OwnTable definition();
};

} // namespace quorvia
