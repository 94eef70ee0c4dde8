#include "core/Transaction.h"

#include "core/ReadTransaction.h"
#include "core/RecordView.h"

#include <QSqlDriver>

namespace quorvia {

namespace {
// The transaction open on a connection is noted on the connection's driver, so that record
// views writing through that connection find it.
constexpr char OpenTransaction[] = "quorvia.transaction";
} // namespace

Transaction::Transaction(DatabaseKind kind) : m_kind(kind)
{
    QSqlDatabase db = Database::connection(kind);
    // Lookups made just before the store may still hold their read transaction; SQLite would
    // refuse to begin another inside it.
    ReadTransaction::endOn(db);
    if (QSqlDriver* driver = db.driver(); driver && !openOn(db)) {
        m_driver = driver;
        driver->setProperty(OpenTransaction, QVariant::fromValue(static_cast<void*>(this)));
    }
    m_active = db.transaction();
}

Transaction::~Transaction()
{
    rollback();
    end(false);
}

Transaction* Transaction::openOn(const QSqlDatabase& db)
{
    const QSqlDriver* driver = db.driver();
    if (!driver)
        return nullptr;
    return static_cast<Transaction*>(driver->property(OpenTransaction).value<void*>());
}

bool Transaction::commit()
{
    if (!m_active) {
        end(false);
        return false;
    }
    m_active = false;
    QSqlDatabase db = Database::connection(m_kind);
    const bool committed = db.commit();
    if (!committed)
        db.rollback();
    end(committed);
    return committed;
}

void Transaction::rollback()
{
    if (m_active) {
        m_active = false;
        Database::connection(m_kind).rollback();
    }
    end(false);
}

void Transaction::end(bool committed)
{
    const QList<RecordView*> views = std::exchange(m_views, {});
    for (RecordView* view : views)
        view->transactionEnded(committed);
    if (m_driver && m_driver->property(OpenTransaction).value<void*>() == this)
        m_driver->setProperty(OpenTransaction, QVariant());
    m_driver.clear();
}

void Transaction::enlist(RecordView* view)
{
    if (!m_views.contains(view))
        m_views.append(view);
}

void Transaction::forget(RecordView* view)
{
    m_views.removeAll(view);
}

} // namespace quorvia
