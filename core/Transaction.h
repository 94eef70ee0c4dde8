#pragma once

// The store's own machinery: only the core's operations use it (ARCHITECTURE.md).
#ifndef QUORVIA_CORE_INTERNALS
#error "core/Transaction.h is private to the core: read and store records through the core's operations"
#endif

#include "core/Database.h"

#include <QList>
#include <QPointer>

class QSqlDriver;

namespace quorvia {

class RecordView;

/// One storing action as one transaction: every write made through record views of the same
/// database before commit() is stored together or not at all. Rolls back unless committed.
/// A view that wrote inside the transaction keeps its changes pending until the commit
/// succeeded: after a failed commit or a rollback it still holds them, to be written again.
class Transaction {
public:
    explicit Transaction(DatabaseKind kind);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

    /// The transaction open on a connection, if any (one whose begin failed counts as open, so
    /// that nothing is written outside it).
    static Transaction* openOn(const QSqlDatabase& db);

private:
    friend class RecordView;
    void enlist(RecordView* view);
    void forget(RecordView* view);
    void end(bool committed);

    DatabaseKind m_kind;
    bool m_active = false;
    QPointer<QSqlDriver> m_driver;
    QList<RecordView*> m_views;
};

} // namespace quorvia
