/*
 * Starts a PostgreSQL cluster through a script, fills a new database with a copy of a main file,
 * and writes the ini file that leads the application to it. The constructor goes step by step and
 * stops at the first problem it records, which is what isReady() reports on. The settings file
 * named by m_info links the steps: the script gets its path, and the connection details are read
 * from it.
 */
#include "BenchServer.h"

#include "core/ServerFileCopy.h"
#include "core/ServerSchema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace quorvia::bench {

namespace {

const QString Connection = QStringLiteral("quorvia-bench-admin");
const QString DatabaseName = QStringLiteral("clinic");

QSqlDatabase openTo(const QSettings& info, const QString& database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), Connection);
    db.setHostName(info.value(QStringLiteral("host")).toString());
    db.setPort(info.value(QStringLiteral("port")).toInt());
    db.setUserName(info.value(QStringLiteral("user")).toString());
    db.setDatabaseName(database);
    db.open();
    return db;
}

} // namespace

// m_info is built from m_work, so m_work must stay declared before it in the class.
BenchServer::BenchServer(const QString& mainFile) : m_info(m_work.filePath(QStringLiteral("pg-cluster.ini")))
{
    if (!cluster(QStringLiteral("start")))
        return;
    // Set before anything else can fail, so that the destructor stops the cluster after an early
    // return too.
    m_started = true;
    const QSettings info(m_info, QSettings::IniFormat);
    {
        // A new database has to be created from a connection to an existing one.
        QSqlDatabase admin = openTo(info, QStringLiteral("postgres"));
        QSqlQuery q(admin);
        if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(DatabaseName)))
            m_problem = q.lastError().text();
    }
    // The block above has ended, so no handle or query still uses the connection when it is
    // removed; its name is then free for the second openTo().
    QSqlDatabase::removeDatabase(Connection);
    if (!m_problem.isEmpty())
        return;
    {
        QSqlDatabase db = openTo(info, DatabaseName);
        CopyReport report;
        if (!ServerSchema::create(db, &m_problem))
            return;
        report = ServerFileCopy::toServer(db, mainFile, QString(), ServerFileCopy::Mode::Add);
        if (!report.ok)
            m_problem = report.error;
        // Fresh statistics, as a server that has run a while would have them.
        QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
    }
    QSqlDatabase::removeDatabase(Connection);
    if (!m_problem.isEmpty())
        return;

    QSettings ini(QDir(m_appDir.path()).filePath(QStringLiteral("quorvia.ini")), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("database"));
    ini.setValue(QStringLiteral("driver"), QStringLiteral("postgresql"));
    ini.setValue(QStringLiteral("host"), info.value(QStringLiteral("host")));
    ini.setValue(QStringLiteral("port"), info.value(QStringLiteral("port")));
    ini.setValue(QStringLiteral("name"), DatabaseName);
    ini.setValue(QStringLiteral("user"), info.value(QStringLiteral("user")));
    ini.endGroup();
    ini.sync();
}

BenchServer::~BenchServer()
{
    // Runs before m_work is destroyed, so the file the script is given still exists.
    if (m_started)
        cluster(QStringLiteral("stop"));
}

bool BenchServer::cluster(const QString& action)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(QStringLiteral(QUORVIA_SOURCE_DIR "/scripts/pg-cluster"), {action, m_info});
    // The wait lasts up to two minutes and also fails if the script never started; the exit code
    // means something only after a normal exit.
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0) {
        m_problem = QStringLiteral("scripts/pg-cluster %1 failed").arg(action);
        return false;
    }
    return true;
}

} // namespace quorvia::bench
