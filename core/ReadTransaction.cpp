#include "core/ReadTransaction.h"

#include "core/Transaction.h"

#include <QSqlDriver>
#include <QVariant>

namespace quorvia {

namespace {
// Noted on the connection's driver, like the open storing transaction, so that a storing
// transaction begun on the connection can end it.
constexpr char OpenReadTransaction[] = "quorvia.readtransaction";
} // namespace

ReadTransaction::ReadTransaction(DatabaseKind kind) : m_kind(kind)
{
    QSqlDatabase db = Database::connection(kind);
    QSqlDriver* driver = db.driver();
    if (!driver || db.driverName() != QLatin1String("QSQLITE") || Transaction::openOn(db) ||
        driver->property(OpenReadTransaction).isValid())
        return;
    // BEGIN takes no lock by itself; the first read takes the shared lock and keeps it. When
    // BEGIN fails the reads simply run one by one, as without this.
    m_active = db.transaction();
    if (!m_active)
        return;
    m_driver = driver;
    driver->setProperty(OpenReadTransaction, QVariant::fromValue(static_cast<void*>(this)));
}

ReadTransaction::~ReadTransaction()
{
    end();
}

void ReadTransaction::end()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_driver && m_driver->property(OpenReadTransaction).value<void*>() == this)
        m_driver->setProperty(OpenReadTransaction, QVariant());
    m_driver.clear();
    QSqlDatabase db = Database::connection(m_kind);
    // Nothing was written, so ending it can only release the lock; should COMMIT be refused,
    // ROLLBACK releases it as well.
    if (!db.commit())
        db.rollback();
}

void ReadTransaction::endOn(const QSqlDatabase& db)
{
    const QSqlDriver* driver = db.driver();
    if (!driver)
        return;
    if (auto* open = static_cast<ReadTransaction*>(driver->property(OpenReadTransaction).value<void*>()))
        open->end();
}

} // namespace quorvia
