#include "core/Database.h"

#include "core/AppDir.h"
#include "core/NewFileMode.h"
#include "core/OwnTables.h"
#include "core/Schema.h"
#include "core/ServerSchema.h"
#include "core/StoreSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

namespace quorvia {

namespace {

DatabaseStatus failure(const QString& path, DatabaseStatus::Cause cause, const QString& detail = {})
{
    DatabaseStatus status;
    status.ok = false;
    status.problem = DatabaseStatus::Problem::Unusable;
    status.cause = cause;
    status.file = path;
    status.detail = detail;
    return status;
}

DatabaseStatus schemaFailure(const QString& path, const SchemaProblem& problem)
{
    DatabaseStatus status = failure(path, DatabaseStatus::Cause::Schema);
    status.schema = problem;
    return status;
}

DatabaseStatus serverFailure(const StoreSettings& settings, DatabaseStatus::Cause cause,
                             const QString& detail = {})
{
    DatabaseStatus status = failure(StoreSettings::path(), cause, detail);
    status.server = settings.serverName();
    return status;
}

DatabaseStatus inUse(const QString& path)
{
    DatabaseStatus status;
    status.ok = false;
    status.problem = DatabaseStatus::Problem::InUse;
    status.file = path;
    return status;
}

DatabaseStatus repeatedSetting(const QString& key)
{
    DatabaseStatus status;
    status.ok = false;
    status.problem = DatabaseStatus::Problem::DuplicateSetting;
    status.file = StoreSettings::path();
    status.details = QStringList{key};
    return status;
}

DatabaseStatus settingsFailure(const StoreSettings& settings)
{
    DatabaseStatus status =
        failure(StoreSettings::path(), DatabaseStatus::Cause::Settings, settings.problemValue());
    status.settingsProblem = settings.problem();
    return status;
}

// Loads Qt's SQLite driver before its first use with the driver's own libraries searched first for
// the symbols it needs. Loaded the usual way, each of the few thousand symbols of the driver and of
// SQLite is looked up through every library the program has loaded (about 65, the C library among
// the last): 1-2 ms of every start. Qt then finds the driver loaded. Where this cannot be done
// (no application object, no driver file, a sanitizer that forbids it) Qt loads it as usual.
void loadSqliteDriver()
{
#if !defined(__SANITIZE_ADDRESS__)
    QCoreApplication* app = QCoreApplication::instance();
    const QString name = QStringLiteral("quorvia.sqliteDriver");
    if (!app || app->findChild<QPluginLoader*>(name, Qt::FindDirectChildrenOnly))
        return;
    for (const QString& dir : QCoreApplication::libraryPaths()) {
        const QString file = dir + QStringLiteral("/sqldrivers/libqsqlite.so");
        if (!QFileInfo::exists(file))
            continue;
        auto* loader = new QPluginLoader(file, app);
        loader->setObjectName(name);
        loader->setLoadHints(QLibrary::DeepBindHint);
        loader->load();
        return;
    }
#endif
}

// The property on a connection's driver that names the application directory it was opened for.
constexpr char OpenedFor[] = "quorvia.appdir";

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

// A file that holds nothing: what a start killed while creating it left (before databases were
// made under a name of their own). Replacing it loses nothing.
bool isEmptyFile(const QFileInfo& info)
{
    return info.isFile() && info.size() == 0;
}

// Makes the database under a temporary name beside its place, fills it and moves it into place
// complete, so that no start ever finds a half-made database. A file already in place is never
// replaced, except an empty one.
bool createFile(DatabaseKind kind, const QString& file, DatabaseStatus* problem)
{
    // Named so that what a killed start leaves is known for ours (Database::removeUnfinished).
    QTemporaryFile temporary(file + QStringLiteral(".new-XXXXXX"));
    if (!temporary.open()) {
        *problem = failure(file, DatabaseStatus::Cause::EngineError, temporary.errorString());
        return false;
    }
    temporary.close(); // the file stays, for the database engine to open by name
    const QString name = Database::connectionName(kind) + QStringLiteral("-new");
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(temporary.fileName());
        QString error;
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery pragma(db);
            pragma.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
            made = Schema::create(db, kind, &error);
        }
        if (!made)
            *problem = failure(file, DatabaseStatus::Cause::EngineError, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!made)
        return false; // the temporary file goes with its object

    // The temporary file is the owner's alone; the database is as any new file of the user.
    if (!temporary.setPermissions(newFilePermissions())) {
        *problem = failure(file, DatabaseStatus::Cause::EngineError, temporary.errorString());
        return false;
    }
    if (isEmptyFile(QFileInfo(file)))
        QFile::remove(file);
    // Never over a file that is there now: a rename that would replace one fails.
    if (!QFile::rename(temporary.fileName(), file)) {
        *problem = failure(file, DatabaseStatus::Cause::NotPlaced);
        return false;
    }
    temporary.setAutoRemove(false);
    return true;
}

} // namespace

QString Database::fileName(DatabaseKind kind)
{
    return kind == DatabaseKind::Main ? QStringLiteral("quorvia.adz") : QStringLiteral("quorvia2.adz");
}

QString Database::path(DatabaseKind kind)
{
    return dataFile(fileName(kind));
}

QString Database::connectionName(DatabaseKind kind)
{
    return kind == DatabaseKind::Main ? QStringLiteral("quorvia-main") : QStringLiteral("quorvia-settings");
}

DatabaseStatus Database::openAll()
{
    const StoreSettings settings = StoreSettings::read();
    if (!settings.isValid() || settings.isServer()) {
        // Both kinds live in the one server database; nothing is created there.
        for (const DatabaseKind kind : {DatabaseKind::Main, DatabaseKind::Settings}) {
            const DatabaseStatus status = open(kind);
            if (!status.ok) {
                closeAll();
                return status;
            }
        }
        return {};
    }
    // Every file that is there is checked before any missing one is created: a wrong file stops
    // the start with nothing made beside it.
    const DatabaseKind kinds[] = {DatabaseKind::Main, DatabaseKind::Settings};
    for (const bool existing : {true, false}) {
        for (const DatabaseKind kind : kinds) {
            const QFileInfo info(path(kind));
            const bool present = info.exists() && !isEmptyFile(info);
            if (present != existing)
                continue;
            const DatabaseStatus status = open(kind);
            if (!status.ok)
                return status;
        }
    }
    return {};
}

DatabaseStatus Database::open(DatabaseKind kind)
{
    const QString name = connectionName(kind);
    drop(name);
    const StoreSettings settings = StoreSettings::read();
    if (!settings.isValid())
        return settings.repeatedKey().isEmpty() ? settingsFailure(settings)
                                                : repeatedSetting(settings.repeatedKey());
    if (settings.isServer())
        return openServer(kind, settings);

    const QString file = path(kind);
    loadSqliteDriver();

    QFileInfo info(file);
    if (info.exists() && !info.isFile())
        return failure(file, DatabaseStatus::Cause::NotAFile);
    if (!info.exists() || isEmptyFile(info)) {
        DatabaseStatus problem;
        if (!createFile(kind, file, &problem))
            return problem;
        info.refresh();
    }
    // Writes to a file that cannot be written would be lost one by one; refuse it at once.
    if (!info.isWritable())
        return failure(file, DatabaseStatus::Cause::ReadOnly);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QString reason = db.lastError().text();
        db = QSqlDatabase();
        drop(name);
        return failure(file, DatabaseStatus::Cause::EngineError, reason);
    }

    SchemaProblem schema;
    bool busy = false;
    if (!Schema::check(db, kind, &schema, &busy)) {
        db = QSqlDatabase();
        drop(name);
        return busy ? inUse(file) : schemaFailure(file, schema);
    }

    // One file per database (a byte copy of a closed file is a full backup). With this journal
    // only EXTRA syncs the directory after the journal is deleted, so a commit survives a power cut.
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=EXTRA"));
    // A file made or changed elsewhere (a restored backup) may carry triggers or views that would
    // rewrite or hide records: they go before anything is read or stored.
    QString problem;
    if (!Schema::dropForeignObjects(db, kind, &problem, &busy)) {
        db = QSqlDatabase();
        drop(name);
        return busy ? inUse(file) : failure(file, DatabaseStatus::Cause::EngineError, problem);
    }
    // An older file (a restored backup too) gets the tables of our own it lacks.
    if (!OwnTables::ensureInFile(db, kind, &problem, &busy)) {
        db = QSqlDatabase();
        drop(name);
        return busy ? inUse(file) : failure(file, DatabaseStatus::Cause::EngineError, problem);
    }
    Schema::ensureIndexes(db, kind);
    db.driver()->setProperty(OpenedFor, appDir());
    return {};
}

DatabaseStatus Database::openServer(DatabaseKind kind, const StoreSettings& settings)
{
    const QString name = connectionName(kind);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    if (!db.isValid()) {
        db = QSqlDatabase();
        drop(name);
        return serverFailure(settings, DatabaseStatus::Cause::NoServerDriver);
    }
    db.setHostName(settings.host());
    db.setPort(settings.port());
    db.setDatabaseName(settings.name());
    db.setUserName(settings.user());
    db.setConnectOptions(settings.connectOptions());
    if (!db.open()) {
        // libpq says whether the server was not reached or refused the login, in its own words.
        QString reason = db.lastError().databaseText().trimmed();
        if (reason.isEmpty())
            reason = db.lastError().text();
        db = QSqlDatabase();
        drop(name);
        return serverFailure(settings, DatabaseStatus::Cause::NoConnection, reason);
    }
    SchemaProblem problem;
    ServerSchema::ColumnMismatch mismatch;
    if (!ServerSchema::check(db, &problem, &mismatch)) {
        db = QSqlDatabase();
        drop(name);
        if (problem.kind != SchemaProblem::Kind::None) {
            DatabaseStatus status = serverFailure(settings, DatabaseStatus::Cause::Schema);
            status.schema = problem;
            return status;
        }
        DatabaseStatus status;
        status.ok = false;
        status.problem = DatabaseStatus::Problem::ColumnType;
        status.file = StoreSettings::path();
        status.details = QStringList{settings.serverName(), mismatch.table, mismatch.column};
        return status;
    }
    // Both kinds share the one database: the tables of our own are made once, by the first.
    QString error;
    if (kind == DatabaseKind::Main && !OwnTables::ensureOnServer(db, &error)) {
        db = QSqlDatabase();
        drop(name);
        return serverFailure(settings, DatabaseStatus::Cause::EngineError, error);
    }
    db.driver()->setProperty(OpenedFor, appDir());
    return {};
}

QSqlDatabase Database::connection(DatabaseKind kind)
{
    const QString name = connectionName(kind);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && db.driver()->property(OpenedFor).toString() == appDir())
            return db;
    }
    open(kind);
    return QSqlDatabase::database(name, false);
}

bool Database::isBusy(const QSqlDatabase& db, const QSqlError& error)
{
    if (db.driverName() == QLatin1String("QPSQL"))
        return error.nativeErrorCode() == QLatin1String("55P03"); // lock_not_available
    // SQLite's extended codes keep the primary one in their low byte.
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    constexpr int Busy = 5;
    constexpr int Locked = 6;
    return number && ((code & 0xff) == Busy || (code & 0xff) == Locked);
}

bool Database::isServer()
{
    return connection(DatabaseKind::Main).driverName() == QLatin1String("QPSQL");
}

void Database::removeUnfinished()
{
    for (const DatabaseKind kind : {DatabaseKind::Main, DatabaseKind::Settings}) {
        const QFileInfo file(path(kind));
        QDir dir = file.dir();
        const QString name = QRegularExpression::escape(file.fileName());
        // The names createFile gives its files, and the names it gave them before: six letters
        // or digits after the database's name, as a copy the clinic keeps may be named too
        // ("quorvia.adz.backup"). Such a file is only taken for a half-made database when a
        // write into it was cut short (its journal is there) or nothing was written into it.
        const QRegularExpression ours(
            QRegularExpression::anchoredPattern(name + QStringLiteral("\\.new-[A-Za-z0-9]{6}(-journal)?")));
        const QRegularExpression before(
            QRegularExpression::anchoredPattern(name + QStringLiteral("\\.[A-Za-z0-9]{6}(-journal)?")));
        const QStringList left = dir.entryList({file.fileName() + QStringLiteral(".*")},
                                               QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QString& entry : left) {
            const bool journal = entry.endsWith(QLatin1String("-journal"));
            const QString made = journal ? entry.chopped(8) : entry;
            const bool unfinished = ours.match(entry).hasMatch() ||
                                    (before.match(entry).hasMatch() &&
                                     (journal || left.contains(made + QStringLiteral("-journal")) ||
                                      QFileInfo(dir.filePath(entry)).size() == 0));
            if (unfinished)
                dir.remove(entry);
        }
    }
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
