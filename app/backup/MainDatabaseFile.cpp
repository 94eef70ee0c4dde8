#include "MainDatabaseFile.h"

#include "BackupTexts.h"
#include "Schema.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace quorvia {

namespace {

const QString CheckConnection = QStringLiteral("quorvia-restore-check");

bool intact(QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA quick_check")) && q.next() &&
           q.value(0).toString() == QLatin1String("ok");
}

} // namespace

bool MainDatabaseFile::check(const QString& path, QString* problem)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (problem)
            *problem = QStringLiteral("اين يک فايل نيست");
        return false;
    }
    bool ok = false;
    {
        // Its own read-only connection: the program's connections and the file stay as they are.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), CheckConnection);
        db.setDatabaseName(info.absoluteFilePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            if (problem)
                *problem = db.lastError().text();
        } else if (Schema::check(db, DatabaseKind::Main, problem)) {
            ok = intact(db);
            if (!ok && problem)
                *problem = QString::fromUtf16(backup::DamagedDatabase);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(CheckConnection);
    return ok;
}

} // namespace quorvia
