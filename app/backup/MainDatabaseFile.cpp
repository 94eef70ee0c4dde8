#include "backup/MainDatabaseFile.h"

#include "backup/BackupTexts.h"
#include "core/MainDatabaseShape.h"
#include "kit/DatabaseProblemText.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

namespace quorvia {

namespace {

const QString CheckConnection = QStringLiteral("quorvia-restore-check");

bool refuse(QString* problem, const QString& why)
{
    if (problem)
        *problem = why;
    return false;
}

// A database file is whole when it is exactly as long as its header says: page size times page
// count. A copy cut short (even by a few bytes) or with bytes added fails this at once.
bool wholeByHeader(const QString& path, QString* problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(problem, backup::SourceUnreadable);
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return refuse(problem, backup::NotADatabaseFile);
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    const quint16 rawPageSize = qFromBigEndian<quint16>(bytes + 16);
    const qint64 pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    const quint32 changeCounter = qFromBigEndian<quint32>(bytes + 24);
    const qint64 pageCount = qFromBigEndian<quint32>(bytes + 28);
    const quint32 validFor = qFromBigEndian<quint32>(bytes + 92);
    // The page count in the header is only meaningful when it was written with the last change.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || pageCount == 0 || validFor != changeCounter)
        return refuse(problem, backup::DamagedDatabase);
    if (file.size() != pageSize * pageCount)
        return refuse(problem, backup::IncompleteDatabase);
    return true;
}

bool intact(QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next())
        return false;
    return q.value(0).toString() == QLatin1String("ok") && !q.next();
}

// Views or other objects under a table's name do not hold rows that can be restored.
bool realTables(QSqlDatabase& db, QString* problem)
{
    for (const QString& table : MainDatabaseShape::tableNames()) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE"));
        q.addBindValue(table);
        if (!q.exec() || !q.next() || q.value(0).toString() != QLatin1String("table"))
            return refuse(problem, backup::NotATable.arg(table));
    }
    return true;
}

} // namespace

bool MainDatabaseFile::check(const QString& path, QString* problem)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return refuse(problem, backup::NotAFile);
    if (!wholeByHeader(info.absoluteFilePath(), problem))
        return false;
    bool ok = false;
    {
        // Its own read-only connection: the program's connections and the file stay as they are.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), CheckConnection);
        db.setDatabaseName(info.absoluteFilePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            refuse(problem, backup::SourceUnreadable);
        } else if (SchemaProblem schema; !MainDatabaseShape::check(db, &schema)) {
            refuse(problem, DatabaseProblemText::schema(schema));
        } else if (realTables(db, problem)) {
            ok = intact(db);
            if (!ok)
                refuse(problem, backup::DamagedDatabase);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(CheckConnection);
    return ok;
}

} // namespace quorvia
