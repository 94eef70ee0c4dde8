/*
 * Gives one test its own PostgreSQL database for as long as the object lives. The constructor
 * reads the cluster's address and sends CREATE DATABASE through administer(), which opens a
 * short-lived connection to the "postgres" database; the destructor sends the DROP the same way.
 * connect() and writeStoreFile() work from the address and name stored by the constructor, so they
 * are of use only once isReady() is true.
 */
#include "ServerDatabase.h"

#include <QDir>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace quorvia::test {

namespace {

// The result of open() is not passed on, so a caller must ask isOpen() on the connection it gets.
QSqlDatabase openTo(const ServerAddress& address, const QString& database, const QString& connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setUserName(address.user);
    db.setDatabaseName(database);
    db.open();
    return db;
}

// Id128 gives 32 hex digits without braces or hyphens: "quorvia_test_" plus 32 makes 45
// characters, within PostgreSQL's limit of 63 bytes for a name.
QString uniqueName(const char* prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace

ServerDatabase::ServerDatabase()
{
    const std::optional<ServerAddress> address = TestServer::address(&m_problem);
    if (!address)
        return;
    m_address = *address;
    m_name = uniqueName("quorvia_test_");
    QString error;
    if (!administer(QStringLiteral("CREATE DATABASE \"%1\"").arg(m_name), &error)) {
        m_problem = QStringLiteral("the test server at %1 (port %2) did not make a database: %3")
                        .arg(m_address.host)
                        .arg(m_address.port)
                        .arg(error);
        return;
    }
    m_ready = true;
}

ServerDatabase::~ServerDatabase()
{
    if (m_ready) {
        QString error;
        administer(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_name), &error);
    }
}

QSqlDatabase ServerDatabase::connect(const QString& connectionName) const
{
    return openTo(m_address, m_name, connectionName);
}

bool ServerDatabase::writeStoreFile(const QString& appDir) const
{
    QSettings ini(QDir(appDir).filePath(QStringLiteral("quorvia.ini")), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("database"));
    ini.setValue(QStringLiteral("driver"), QStringLiteral("postgresql"));
    ini.setValue(QStringLiteral("host"), m_address.host);
    ini.setValue(QStringLiteral("port"), m_address.port);
    ini.setValue(QStringLiteral("name"), m_name);
    ini.setValue(QStringLiteral("user"), m_address.user);
    ini.endGroup();
    // Writes the file now, so that status() below already covers a failed write.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

bool ServerDatabase::administer(const QString& sql, QString* error) const
{
    const QString connectionName = uniqueName("quorvia-test-admin-");
    bool done = false;
    {
        // The inner block destroys the query and the connection object before removeDatabase(),
        // which needs the connection to be out of use.
        QSqlDatabase db = openTo(m_address, QStringLiteral("postgres"), connectionName);
        if (!db.isOpen()) {
            *error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            done = query.exec(sql);
            if (!done)
                *error = query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    return done;
}

} // namespace quorvia::test
