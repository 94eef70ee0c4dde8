/*
 * Points the program at a fresh temporary directory for the object's lifetime. The constructor
 * closes open databases before it switches the directory; on a server run prepareServer() then
 * makes a database, creates the schema in it and writes the settings file that names it.
 */
#include "TestAppDir.h"

#include "ServerDatabase.h"
#include "TestStore.h"
#include "core/AppDir.h"
#include "core/Database.h"
#include "core/ServerSchema.h"
#include "core/StoreSettings.h"

#include <QDir>
#include <QFile>
#include <QSqlError>

namespace quorvia::test {

TestAppDir::TestAppDir()
{
    Database::closeAll();
    setAppDir(m_dir.path());
    if (TestStore::isServer())
        prepareServer();
}

TestAppDir::~TestAppDir()
{
    // Must come first: after this body m_server drops its database and then m_dir deletes the
    // folder, and the program should hold neither open.
    Database::closeAll();
    setAppDir(QString());
}

QString TestAppDir::file(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

void TestAppDir::prepareServer()
{
    // A run that asked for the server must never quietly fall back to the files.
    m_server = std::make_unique<ServerDatabase>();
    if (!m_server->isReady())
        qFatal("server store asked for, but %s", qPrintable(m_server->problem()));
    const QString connection = QStringLiteral("quorvia-test-schema");
    {
        // The block ends the life of this connection object before removeDatabase() is called on
        // its name.
        QSqlDatabase db = m_server->connect(connection);
        QString error;
        if (!db.isOpen() || !ServerSchema::create(db, &error))
            qFatal("the test server database was not made: %s %s", qPrintable(db.lastError().text()),
                   qPrintable(error));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);

    const ServerAddress& address = m_server->address();
    QFile ini(file(StoreSettings::fileName()));
    if (!ini.open(QIODevice::WriteOnly))
        qFatal("%s not written", qPrintable(ini.fileName()));
    // Name and user go in through one arg() call, which fills %3 and %4 in a single pass.
    ini.write(QStringLiteral("[database]\ndriver=postgresql\nhost=%1\nport=%2\nname=%3\nuser=%4\n")
                  .arg(address.host)
                  .arg(address.port)
                  .arg(m_server->name(), address.user)
                  .toUtf8());
}

} // namespace quorvia::test
