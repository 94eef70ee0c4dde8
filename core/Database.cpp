#include "Database.h"

#include "AppDir.h"
#include "Schema.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace quorvia {

namespace {

DatabaseStatus failure(const QString& path, const QString& reason)
{
    DatabaseStatus status;
    status.ok = false;
    status.file = path;
    status.message = QStringLiteral("فايل بانک اطلاعات «%1» قابل استفاده نيست: %2.\n"
                                    "به اين فايل دست زده نشد و برنامه بسته مي شود.")
                         .arg(path, reason);
    return status;
}

void drop(const QString& name)
{
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

QString Database::fileName(DatabaseKind kind)
{
    return kind == DatabaseKind::Main ? QStringLiteral("quorvia.adz") : QStringLiteral("quorvia2.adz");
}

QString Database::path(DatabaseKind kind)
{
    return appFile(fileName(kind));
}

QString Database::connectionName(DatabaseKind kind)
{
    return kind == DatabaseKind::Main ? QStringLiteral("quorvia-main") : QStringLiteral("quorvia-settings");
}

DatabaseStatus Database::openAll()
{
    DatabaseStatus status = open(DatabaseKind::Main);
    if (!status.ok)
        return status;
    return open(DatabaseKind::Settings);
}

DatabaseStatus Database::open(DatabaseKind kind)
{
    const QString name = connectionName(kind);
    const QString file = path(kind);
    drop(name);

    const QFileInfo info(file);
    const bool existed = info.exists();
    if (existed && !info.isFile())
        return failure(file, QStringLiteral("اين يک فايل نيست"));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QString reason = db.lastError().text();
        db = QSqlDatabase();
        drop(name);
        return failure(file, reason);
    }

    QString problem;
    if (!existed) {
        if (!Schema::create(db, kind, &problem)) {
            db = QSqlDatabase();
            drop(name);
            QFile::remove(file); // only what this call created
            return failure(file, problem);
        }
    } else if (!Schema::check(db, kind, &problem)) {
        db = QSqlDatabase();
        drop(name);
        return failure(file, problem);
    }

    // One file per database (a byte copy of a closed file is a full backup). With this journal
    // only EXTRA syncs the directory after the journal is deleted, so a commit survives a power cut.
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=EXTRA"));
    if (existed)
        Schema::ensureIndexes(db, kind);
    return {};
}

QSqlDatabase Database::connection(DatabaseKind kind)
{
    const QString name = connectionName(kind);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && db.databaseName() == path(kind))
            return db;
    }
    open(kind);
    return QSqlDatabase::database(name, false);
}

void Database::close(DatabaseKind kind)
{
    drop(connectionName(kind));
}

void Database::closeAll()
{
    close(DatabaseKind::Main);
    close(DatabaseKind::Settings);
}

} // namespace quorvia
