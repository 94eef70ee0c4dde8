/*
 * Builds the SQL for a fixed list of tables and creates whatever is missing, in a SQLite file or
 * on a PostgreSQL server. The definitions come from one static list, which inFile() narrows to the
 * tables of one kind of database file. Both ensure functions first read the catalogue, collect
 * CREATE statements for what is not there, and open a transaction only when that list has entries.
 * The server path looks a second time under a lock before it creates anything. Within a table,
 * CREATE TABLE comes before the indexes and triggers, which need it.
 */
#include "core/OwnTables.h"

#include "core/AuditTable.h"
#include "core/ClinicOptionsTable.h"
#include "core/Schema.h"
#include "core/SheetVerificationRows.h"
#include "core/StatementBatch.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace quorvia {

namespace {

QString typeWord(OwnObject::Type type)
{
    return type == OwnObject::Type::Index ? QStringLiteral("INDEX") : QStringLiteral("TRIGGER");
}

bool inFileKind(const OwnTable& table, DatabaseKind kind)
{
    return std::find(table.files.begin(), table.files.end(), kind) != table.files.end();
}

bool run(QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

// Whether the server holds the object, in the schema the program's tables are in.
bool serverHas(QSqlDatabase& db, const QString& sql, const QStringList& values, bool* readable)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QString& value : values)
        q.addBindValue(value);
    *readable = q.exec();
    // False also stands for a query that failed, so callers look at readable before they take the
    // object as missing.
    return *readable && q.next();
}

} // namespace

const std::vector<OwnTable>& OwnTables::all()
{
    // Built on the first call and not changed after, so the pointers that inFile() and find() hand
    // out stay valid while the program runs.
    static const std::vector<OwnTable> tables{AuditTable::definition(), SheetVerificationRows::definition(),
                                              ClinicOptionsTable::definition()};
    return tables;
}

std::vector<const OwnTable*> OwnTables::inFile(DatabaseKind kind)
{
    std::vector<const OwnTable*> found;
    for (const OwnTable& table : all())
        if (inFileKind(table, kind))
            found.push_back(&table);
    return found;
}

// Compares the name with its case, unlike the lower-cased names of fileObjects() and
// fileTableNames(); null when no table matches.
const OwnTable* OwnTables::find(const QString& name)
{
    for (const OwnTable& table : all())
        if (table.name == name)
            return &table;
    return nullptr;
}

QString OwnTables::fileCreateStatement(const OwnTable& table, bool ifNotExists)
{
    QStringList columns;
    for (const OwnColumn& c : table.columns)
        columns << Schema::quote(c.name) + QLatin1Char(' ') + c.fileType;
    return QStringLiteral("CREATE TABLE %1%2 (%3)")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), Schema::quote(table.name),
             columns.join(QStringLiteral(", ")));
}

QString OwnTables::serverCreateStatement(const OwnTable& table)
{
    QStringList columns;
    for (const OwnColumn& c : table.columns)
        columns << Schema::quote(c.name) + QLatin1Char(' ') + c.serverType;
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(Schema::quote(table.name), columns.join(QStringLiteral(", ")));
}

// One arg() call with several values fills all places in a single pass, so a "%1" inside a trigger
// body would stay as written.
QString OwnTables::fileObjectStatement(const OwnObject& object, bool ifNotExists)
{
    // As SQLite keeps it: the statement as written, without IF NOT EXISTS.
    return QStringLiteral("CREATE %1 %2%3 %4")
        .arg(typeWord(object.type), ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(),
             Schema::quote(object.name), object.fileBody);
}

// Maps the lower-cased object name to the text expected in sqlite_master. An object with an empty
// fileBody is left out, as ensureInFile() does too.
QHash<QString, QString> OwnTables::fileObjects(DatabaseKind kind)
{
    QHash<QString, QString> objects;
    for (const OwnTable* table : inFile(kind))
        for (const OwnObject& object : table->objects)
            if (!object.fileBody.isEmpty())
                objects.insert(object.name.toLower(), fileObjectStatement(object, false));
    return objects;
}

QStringList OwnTables::fileTableNames(DatabaseKind kind)
{
    QStringList names;
    for (const OwnTable* table : inFile(kind))
        names << table->name.toLower();
    return names;
}

// A kind without tables succeeds without a read. On failure error and busy are filled in, and
// either may be null; on success they are left as they were.
bool OwnTables::ensureInFile(QSqlDatabase& db, DatabaseKind kind, QString* error, bool* busy)
{
    const std::vector<const OwnTable*> tables = inFile(kind);
    if (tables.empty())
        return true;
    const auto failed = [&](const QSqlError& why) {
        if (error)
            *error = why.text();
        if (busy)
            *busy = Database::isBusy(db, why);
        return false;
    };
    // Most starts find everything there: one read, and no write lock is taken.
    QSqlQuery present(db);
    if (!present.exec(QStringLiteral("SELECT lower(name), sql FROM sqlite_master WHERE type IN ('table', "
                                     "'index', 'trigger')")))
        return failed(present.lastError());
    QHash<QString, QString> found;
    while (present.next())
        found.insert(present.value(0).toString(), present.value(1).toString());
    // Ends the read before the batch opens its transaction, so that no open SELECT still holds the
    // file.
    present.finish();
    QStringList statements;
    for (const OwnTable* table : tables) {
        // A table counts as present by its name alone; its columns are not compared.
        if (!found.contains(table->name.toLower()))
            statements << fileCreateStatement(*table, false);
        // Objects are compared by their whole text. A name that is not in the file gives an empty
        // string, which differs from any statement, so this one test also covers the missing ones.
        for (const OwnObject& object : table->objects)
            if (!object.fileBody.isEmpty() &&
                found.value(object.name.toLower()) != fileObjectStatement(object, false))
                statements << fileObjectStatement(object, true);
    }
    if (statements.isEmpty())
        return true;
    if (const std::optional<QSqlError> why = runInOneTransaction(db, statements))
        return failed(*why);
    return true;
}

bool OwnTables::ensureOnServer(QSqlDatabase& db, QString* error)
{
    // pg_class lists indexes as well as tables, so this query serves both.
    const QString tableSql = QStringLiteral("SELECT 1 FROM pg_class WHERE relname = ? "
                                            "AND relnamespace = current_schema()::regnamespace");
    // Trigger names are unique only within a table, so the table is part of the search.
    // to_regclass gives null for a table that does not exist yet, which matches no row instead of
    // raising an error.
    const QString triggerSql =
        QStringLiteral("SELECT 1 FROM pg_trigger WHERE tgname = ? AND tgrelid = "
                       "to_regclass(quote_ident(current_schema()) || '.' || quote_ident(?))");
    const QString functionSql = QStringLiteral("SELECT 1 FROM pg_proc WHERE proname = ? "
                                               "AND pronamespace = current_schema()::regnamespace");
    // The statements that make what is missing; none when the server could not be read.
    const auto missing = [&](QStringList* statements) {
        bool readable = true;
        for (const OwnTable& table : all()) {
            if (!serverHas(db, tableSql, {table.name}, &readable) && readable)
                *statements << serverCreateStatement(table);
            for (const OwnObject& object : table.objects) {
                bool there = object.type == OwnObject::Type::Index
                                 ? serverHas(db, tableSql, {object.name}, &readable)
                                 : serverHas(db, triggerSql, {object.name, table.name}, &readable);
                // A trigger counts as present only when the function named with it exists too.
                if (readable && there && !object.serverFunction.isEmpty())
                    there = serverHas(db, functionSql, {object.serverFunction}, &readable);
                if (readable && !there)
                    *statements << object.serverStatements;
            }
            if (!readable) {
                if (error)
                    *error = db.lastError().text();
                return false;
            }
        }
        return true;
    };
    // Most starts find everything there: reads only, no lock.
    QStringList statements;
    if (!missing(&statements))
        return false;
    if (statements.isEmpty())
        return true;
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    // Workstations started together would make the same tables at once, and the server refuses
    // the second of two equal names: one makes them while the others wait, then they look again.
    statements.clear();
    // The lock belongs to the transaction, so commit or rollback releases it. When another
    // workstation has made everything in the meantime, the second look leaves the list empty and
    // the transaction commits without a change.
    if (!run(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('quorvia own tables'))"), error) ||
        !missing(&statements)) {
        db.rollback();
        return false;
    }
    // PostgreSQL undoes CREATE statements on rollback, so a failure half-way leaves none of the
    // new objects behind.
    for (const QString& statement : std::as_const(statements)) {
        if (!run(db, statement, error)) {
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

} // namespace quorvia
