#pragma once

// The store's own machinery: only the core's operations use it (ARCHITECTURE.md).
#ifndef QUORVIA_CORE_INTERNALS
#error "core/StatementBatch.h is private to the core: read and store records through the core's operations"
#endif

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

#include <optional>

namespace quorvia {

/// Runs the statements in order in one transaction of the connection: all of them, or none when
/// one fails. Returns the error that stopped them; none when all were committed.
std::optional<QSqlError> runInOneTransaction(QSqlDatabase& db, const QStringList& statements);

} // namespace quorvia
