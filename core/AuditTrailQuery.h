#pragma once

#include "core/AuditEntry.h"
#include "core/StoreResult.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace quorvia {

/// Reads the audit trail: one subject's rows, or the rows of a time span, oldest first.
class AuditTrailQuery {
public:
    struct Filter {
        QString code;   ///< empty: every subject
        QDateTime from; ///< invalid: from the first row
        QDateTime to;   ///< invalid: to the last row (exclusive)
    };
    /// The program's trail, from the store it keeps its records in.
    static StoreResult<QList<AuditEntry>> read(const Filter& filter);
    /// The trail of one database the caller opened (the administrator's tool on a server).
    static StoreResult<QList<AuditEntry>> read(const QSqlDatabase& db, const Filter& filter);
};

} // namespace quorvia
