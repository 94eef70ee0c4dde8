#include "Transaction.h"

namespace quorvia {

Transaction::Transaction(DatabaseKind kind) : m_kind(kind)
{
    m_active = Database::connection(kind).transaction();
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    QSqlDatabase db = Database::connection(m_kind);
    if (db.commit())
        return true;
    db.rollback();
    return false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    Database::connection(m_kind).rollback();
}

} // namespace quorvia
