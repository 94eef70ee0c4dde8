/*
 * Takes an exclusive SQLite transaction on a connection of its own and keeps it until release() or
 * destruction. The random connection name lets several holders exist at once.
 */
#include "HeldDatabaseFile.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <utility>

namespace quorvia::test {

HeldDatabaseFile::HeldDatabaseFile(const QString& file)
    : m_connection(QStringLiteral("held-") + QUuid::createUuid().toString(QUuid::Id128))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(file);
    m_holds = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
}

HeldDatabaseFile::~HeldDatabaseFile()
{
    release();
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void HeldDatabaseFile::release()
{
    // Clearing the flag while reading it means the destructor sends no second ROLLBACK after an
    // explicit release().
    if (std::exchange(m_holds, false))
        QSqlQuery(QSqlDatabase::database(m_connection, false)).exec(QStringLiteral("ROLLBACK"));
}

} // namespace quorvia::test
