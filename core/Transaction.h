#pragma once

#include "Database.h"

namespace quorvia {

/// One storing action as one transaction: every write made through record views of the same
/// database before commit() is stored together or not at all. Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(DatabaseKind kind);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    DatabaseKind m_kind;
    bool m_active = false;
};

} // namespace quorvia
