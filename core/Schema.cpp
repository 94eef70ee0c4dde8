/*
 * Holds the layout of the main and settings databases as data and derives from it the SQL that
 * creates, checks and tidies a SQLite file. Column names feed the table definitions, and these
 * feed both create and check, so a column added to a definition is made in new files and demanded
 * of old ones. Definitions are built on first use and shared by reference from then on. The
 * removal of foreign objects compares stored SQL with text generated here, which ties the wording
 * of those statements to existing files.
 */
#include "core/Schema.h"

#include "core/OwnTables.h"
#include "core/Questionnaire.h"
#include "core/StatementBatch.h"
#include "core/StatementCache.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <array>

namespace quorvia {

namespace {

bool exec(QSqlDatabase& db, const QString& sql, QString* error = nullptr)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

QString createStatement(const TableDef& table)
{
    QStringList cols;
    for (const ColumnDef& c : table.columns)
        cols << Schema::quote(c.name) + QLatin1Char(' ') + c.type;
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(Schema::quote(table.name), cols.join(QStringLiteral(", ")));
}

// dropForeignObjects compares this text, without IF NOT EXISTS, with what SQLite stored. A change
// of even one space here would make the lookup indexes in existing files read as foreign and be
// dropped.
QString createIndexStatement(const IndexDef& index, bool ifNotExists)
{
    return QStringLiteral("CREATE INDEX %1%2 ON %3 (%4)")
        .arg(ifNotExists ? QStringLiteral("IF NOT EXISTS ") : QString(), Schema::quote(index.name),
             Schema::quote(index.table), Schema::quote(index.column));
}

} // namespace

QStringList TableDef::columnNames() const
{
    QStringList names;
    for (const ColumnDef& c : columns)
        names << c.name;
    return names;
}

const QStringList& Schema::IDE::identity()
{
    static const QStringList names{Code, FName, LName, Sen, Jens, Taahol, Tahsil, Date, Time, Group};
    return names;
}

// Names are placed by each scale's own index, so the order of the scale table does not matter. A
// number out of range, such as -1 or 15, gives a reference to a static empty string, which stays
// valid like the others.
const QString& Schema::IDE::score(int scale)
{
    static const std::array<QString, ScaleCount> names = [] {
        std::array<QString, ScaleCount> n;
        for (const ScaleInfo& s : ScaleTable())
            n[s.index] = s.scoreColumn.toString();
        return n;
    }();
    static const QString none;
    return scale >= 0 && scale < ScaleCount ? names[scale] : none;
}

const QString& Schema::Answer::item(int item)
{
    static const std::array<QString, ItemCount> names = [] {
        std::array<QString, ItemCount> n;
        for (int i = 1; i <= ItemCount; ++i)
            n[i - 1] = QString::number(i);
        return n;
    }();
    static const QString none;
    return item >= 1 && item <= ItemCount ? names[item - 1] : none;
}

const QString& Schema::Theme::contact(int index)
{
    static const std::array<QString, ContactCount> names = [] {
        std::array<QString, ContactCount> n;
        for (int i = 0; i < ContactCount; ++i)
            n[i] = QStringLiteral("T%1").arg(i + 1);
        return n;
    }();
    static const QString none;
    return index >= 0 && index < ContactCount ? names[index] : none;
}

// One key, ten identity and fifteen score columns, 26 in all. ID has to stay first, because the
// server copy takes the first column of this table as its key.
const TableDef& Schema::ide()
{
    static const TableDef table = [] {
        TableDef t{IDE::Table, {}};
        t.columns.push_back({IDE::ID, QStringLiteral("INTEGER PRIMARY KEY")});
        for (const QString& name : IDE::identity())
            t.columns.push_back({name, QStringLiteral("TEXT")});
        for (int k = 0; k < ScaleCount; ++k)
            t.columns.push_back({IDE::score(k), QStringLiteral("INTEGER")});
        return t;
    }();
    return table;
}

const TableDef& Schema::answer()
{
    static const TableDef table = [] {
        TableDef t{Answer::Table, {}};
        t.columns.push_back({Answer::ID, QStringLiteral("INTEGER PRIMARY KEY")});
        t.columns.push_back({Answer::Code, QStringLiteral("TEXT")});
        for (int i = 1; i <= ItemCount; ++i)
            t.columns.push_back({Answer::item(i), QStringLiteral("TEXT")});
        return t;
    }();
    return table;
}

const TableDef& Schema::qus()
{
    static const TableDef table{QUS::Table,
                                {{QUS::Code, QStringLiteral("INTEGER")}, {QUS::QU, QStringLiteral("TEXT")}}};
    return table;
}

const TableDef& Schema::theme()
{
    static const TableDef table = [] {
        TableDef t{Theme::Table, {}};
        t.columns.push_back({Theme::ID, QStringLiteral("INTEGER PRIMARY KEY")});
        t.columns.push_back({Theme::TH, QStringLiteral("INTEGER")});
        t.columns.push_back({Theme::Check1, QStringLiteral("INTEGER")});
        t.columns.push_back({Theme::Name, QStringLiteral("TEXT")});
        t.columns.push_back({Theme::Adress, QStringLiteral("TEXT")});
        for (int i = 0; i < Theme::ContactCount; ++i)
            t.columns.push_back({Theme::contact(i), QStringLiteral("TEXT")});
        return t;
    }();
    return table;
}

// The pointers lead to function statics and stay valid for the program's run. check walks them in
// this order, so of several missing tables the first listed is the one reported.
std::vector<const TableDef*> Schema::tables(DatabaseKind kind)
{
    if (kind == DatabaseKind::Settings)
        return {&theme()};
    return {&ide(), &answer(), &qus()};
}

std::vector<IndexDef> Schema::indexes(DatabaseKind kind)
{
    if (kind == DatabaseKind::Settings)
        return {};
    return {
        {QStringLiteral("IDE_Code"), IDE::Table, IDE::Code},
        {QStringLiteral("IDE_FName"), IDE::Table, IDE::FName},
        {QStringLiteral("IDE_LName"), IDE::Table, IDE::LName},
        {QStringLiteral("IDE_Group"), IDE::Table, IDE::Group},
        {QStringLiteral("Answer_Code"), Answer::Table, Answer::Code},
        {QStringLiteral("QUS_code"), QUS::Table, QUS::Code},
    };
}

QString Schema::quote(const QString& identifier)
{
    QString escaped = identifier;
    // A quote inside a name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// An import into the server recognises untouched questions by comparing them with this text, so a
// reworded placeholder would make those in older files pass for texts the clinic wrote.
QString Schema::placeholderQuestion(int item)
{
    return QStringLiteral("سؤال %1: متن اين سؤال هنوز وارد نشده است؛ آن را در «ويرايش سوالات» وارد کنيد.")
        .arg(item);
}

bool Schema::create(QSqlDatabase& db, DatabaseKind kind, QString* error)
{
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    bool ok = true;
    // Once a statement fails, the short circuit skips the remaining ones, so `error` keeps the
    // text of the first failure.
    for (const TableDef* table : tables(kind))
        ok = ok && exec(db, createStatement(*table), error);
    for (const IndexDef& index : indexes(kind))
        ok = ok && exec(db, createIndexStatement(index, false), error);
    if (ok && kind == DatabaseKind::Main) {
        QSqlQuery insert(db);
        ok = insert.prepare(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                .arg(quote(QUS::Table), quote(QUS::Code), quote(QUS::QU)));
        for (int item = 1; ok && item <= ItemCount; ++item) {
            insert.bindValue(0, item);
            insert.bindValue(1, placeholderQuestion(item));
            ok = insert.exec();
        }
        if (!ok && error)
            *error = insert.lastError().text();
    }
    // Writes ID 1, TH 1 and Check1 0 and leaves the text columns null. check demands a row here,
    // and copying settings from the server updates the one with ID 1.
    if (ok && kind == DatabaseKind::Settings)
        ok = exec(db,
                  QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (1, 1, 0)")
                      .arg(quote(Theme::Table), quote(Theme::ID), quote(Theme::TH), quote(Theme::Check1)),
                  error);
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

// Reads the whole layout into a hash first, then compares it with the definitions and stops at the
// first mismatch. Extra tables and columns pass. On success the columns found are handed to
// StatementCache, and `problem` and `busy` are left as they were.
bool Schema::check(QSqlDatabase& db, DatabaseKind kind, SchemaProblem* problem, bool* busy)
{
    // Every object of the file with its columns in stored order, in one statement (one per table
    // was a noticeable part of every start).
    QSqlQuery objects(db);
    // The left join keeps objects that have no columns to list, such as triggers, as one row with
    // a null column name. An empty file yields no rows at all and so fails below as a missing
    // table.
    if (!objects.exec(QStringLiteral("SELECT m.name, m.type, c.name FROM sqlite_master AS m "
                                     "LEFT JOIN pragma_table_info(m.name) AS c ORDER BY m.rowid, c.cid"))) {
        // A file another program holds is not known to be anything yet.
        if (busy)
            *busy = Database::isBusy(db, objects.lastError());
        if (problem)
            *problem = {SchemaProblem::Kind::NotADatabase, {}, {}};
        return false;
    }
    struct Found {
        bool table = false;
        bool other = false;  // a view of the name reads like the table but takes no writes
        QStringList columns; // as the file names them, in stored order
    };
    QHash<QString, Found> found; // by name in lower case: names are matched without case
    while (objects.next()) {
        Found& f = found[objects.value(0).toString().toLower()];
        if (objects.value(1).toString() != QLatin1String("table")) {
            f.other = true;
            continue;
        }
        f.table = true;
        if (!objects.value(2).isNull())
            f.columns << objects.value(2).toString();
    }
    for (const TableDef* table : tables(kind)) {
        const Found f = found.value(table->name.toLower());
        // A trigger may share a table's name, so both flags can be set; the table then counts, and
        // NotATable is left for names with no table behind them.
        if (!f.table && f.other) {
            if (problem)
                *problem = {SchemaProblem::Kind::NotATable, table->name, {}};
            return false;
        }
        // A name that was not found gives a default Found, so the empty column list covers that
        // case as well.
        if (f.columns.isEmpty()) {
            if (problem)
                *problem = {SchemaProblem::Kind::TableMissing, table->name, {}};
            return false;
        }
        for (const ColumnDef& c : table->columns) {
            if (!f.columns.contains(c.name, Qt::CaseInsensitive)) {
                if (problem)
                    *problem = {SchemaProblem::Kind::ColumnMissing, table->name, c.name};
                return false;
            }
        }
    }
    // The views of the windows read the same column lists next; they take them from here.
    for (const TableDef* table : tables(kind))
        StatementCache::keepColumns(db, quote(table->name), found.value(table->name.toLower()).columns);
    if (kind == DatabaseKind::Settings) {
        // The settings are one row that is only ever updated; without it nothing could be kept.
        QSqlQuery rows(db);
        if (!rows.exec(QStringLiteral("SELECT count(*) FROM %1").arg(quote(Theme::Table))) || !rows.next() ||
            rows.value(0).toLongLong() < 1) {
            if (busy)
                *busy = Database::isBusy(db, rows.lastError());
            if (problem)
                *problem = {SchemaProblem::Kind::SettingsRowMissing, Theme::Table, {}};
            return false;
        }
    }
    return true;
}

bool Schema::ensureIndexes(QSqlDatabase& db, DatabaseKind kind)
{
    bool ok = true;
    // exec stands before `ok` so that one index that cannot be made does not keep the rest from
    // being tried.
    for (const IndexDef& index : indexes(kind))
        ok = exec(db, createIndexStatement(index, true)) && ok;
    return ok;
}

// Collects the DROP statements from sqlite_master first and runs them together afterwards. It has
// to come before ensureIndexes to be of use to it, since IF NOT EXISTS there accepts a foreign
// index that holds one of the lookup names.
bool Schema::dropForeignObjects(QSqlDatabase& db, DatabaseKind kind, QString* error, bool* busy)
{
    const auto failed = [&](const QSqlError& why) {
        if (error)
            *error = why.text();
        if (busy)
            *busy = Database::isBusy(db, why);
        return false;
    };
    // SQLite keeps each object's statement as it was made (without IF NOT EXISTS): an index of
    // ours reads exactly as we make it; anything else under one of its names is another's.
    QHash<QString, QString> ours; // by name in lower case
    for (const IndexDef& index : indexes(kind))
        ours.insert(index.name.toLower(), createIndexStatement(index, false));
    ours.insert(OwnTables::fileObjects(kind));
    QSet<QString> tableNames;
    for (const TableDef* table : tables(kind))
        tableNames.insert(table->name.toLower());
    // Added as they come, while the lookup below uses lower case, so OwnTables has to supply these
    // names in lower case.
    for (const QString& table : OwnTables::fileTableNames(kind))
        tableNames.insert(table);

    QSqlQuery objects(db);
    // The escape makes the underscore literal, as LIKE would otherwise match any character there.
    // Statistics tables come back with type table, the one way a table gets into this list.
    if (!objects.exec(
            QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                           "WHERE type IN ('trigger', 'view', 'index') OR name LIKE 'sqlite\\_stat%' "
                           "ESCAPE '\\'")))
        return failed(objects.lastError());
    QStringList drops;
    while (objects.next()) {
        const QString type = objects.value(0).toString();
        const QString name = objects.value(1).toString();
        if (type == QLatin1String("trigger") && ours.value(name.toLower()) == objects.value(3).toString())
            continue; // one of our own tables' triggers, as we make it
        if (type == QLatin1String("index")) {
            // Indexes a table's own constraints make have no statement and go with the table;
            // another's index on another's table touches nothing of ours.
            const auto own = ours.constFind(name.toLower());
            // Under one of our names the stored text decides: an index called IDE_Code but made on
            // LName is dropped. Under another name the table decides: the index goes if it is on
            // one of our tables and stays elsewhere.
            const bool keep =
                objects.value(3).isNull() ||
                (own != ours.constEnd() ? *own == objects.value(3).toString()
                                        : !tableNames.contains(objects.value(2).toString().toLower()));
            if (keep)
                continue;
        }
        // The type doubles as the SQL keyword, as in DROP TABLE IF EXISTS "sqlite_stat1". IF
        // EXISTS matters because dropping a view takes its triggers along, and their own DROP may
        // come later in the list.
        drops << QStringLiteral("DROP %1 IF EXISTS %2").arg(type.toUpper(), quote(name));
    }
    // SQLite refuses to drop a table or index while a SELECT on the connection is still open, so
    // the cursor is closed before the drops run.
    objects.finish();
    if (drops.isEmpty())
        return true;
    qWarning("%s: removing objects this program did not make: %s", qPrintable(db.databaseName()),
             qPrintable(drops.join(QStringLiteral("; "))));
    if (const std::optional<QSqlError> why = runInOneTransaction(db, drops))
        return failed(*why);
    return true;
}

} // namespace quorvia
