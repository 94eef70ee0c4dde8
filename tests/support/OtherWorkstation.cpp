/*
 * Clones the settings of the program's main connection under another name and runs prepared
 * statements through it. Failures are logged as warnings and reported by isOpen() or the result of
 * exec().
 */
#include "OtherWorkstation.h"

#include "core/Database.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace quorvia::test {

OtherWorkstation::OtherWorkstation() : m_name(QStringLiteral("other-workstation"))
{
    m_db = QSqlDatabase::cloneDatabase(Database::connection(DatabaseKind::Main), m_name);
    if (!m_db.open())
        qWarning() << "the other workstation could not connect:" << m_db.lastError().text();
}

OtherWorkstation::~OtherWorkstation()
{
    m_db.close();
    // The member still refers to the connection after close(), so it is replaced by an empty
    // handle before the name is removed.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool OtherWorkstation::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(m_db);
    if (!q.prepare(sql)) {
        qWarning() << sql << q.lastError().text();
        return false;
    }
    for (const QVariant& value : values)
        q.addBindValue(value);
    if (!q.exec()) {
        qWarning() << sql << q.lastError().text();
        return false;
    }
    return true;
}

} // namespace quorvia::test
