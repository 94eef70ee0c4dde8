#include "Schema.h"

#include "Questionnaire.h"

#include <QSqlError>
#include <QSqlQuery>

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

} // namespace

QStringList TableDef::columnNames() const
{
    QStringList names;
    for (const ColumnDef& c : columns)
        names << c.name;
    return names;
}

const TableDef& Schema::ide()
{
    static const TableDef table = [] {
        TableDef t{QStringLiteral("IDE"), {}};
        t.columns.push_back({QStringLiteral("ID"), QStringLiteral("INTEGER PRIMARY KEY")});
        for (const char* name :
             {"Code", "FName", "LName", "Sen", "Jens", "Taahol", "Tahsil", "Date", "Time", "Group"})
            t.columns.push_back({QString::fromLatin1(name), QStringLiteral("TEXT")});
        for (const ScaleInfo& s : ScaleTable())
            t.columns.push_back({s.scoreColumn.toString(), QStringLiteral("INTEGER")});
        return t;
    }();
    return table;
}

const TableDef& Schema::answer()
{
    static const TableDef table = [] {
        TableDef t{QStringLiteral("Answer"), {}};
        t.columns.push_back({QStringLiteral("ID"), QStringLiteral("INTEGER PRIMARY KEY")});
        t.columns.push_back({QStringLiteral("Code"), QStringLiteral("TEXT")});
        for (int i = 1; i <= ItemCount; ++i)
            t.columns.push_back({QString::number(i), QStringLiteral("TEXT")});
        return t;
    }();
    return table;
}

const TableDef& Schema::qus()
{
    static const TableDef table{QStringLiteral("QUS"),
                                {{QStringLiteral("code"), QStringLiteral("INTEGER")},
                                 {QStringLiteral("QU"), QStringLiteral("TEXT")}}};
    return table;
}

const TableDef& Schema::theme()
{
    static const TableDef table = [] {
        TableDef t{QStringLiteral("Theme"), {}};
        t.columns.push_back({QStringLiteral("ID"), QStringLiteral("INTEGER PRIMARY KEY")});
        t.columns.push_back({QStringLiteral("TH"), QStringLiteral("INTEGER")});
        t.columns.push_back({QStringLiteral("Check1"), QStringLiteral("INTEGER")});
        for (const char* name : {"Name", "Adress", "T1", "T2", "T3", "T4", "T5", "T6"})
            t.columns.push_back({QString::fromLatin1(name), QStringLiteral("TEXT")});
        return t;
    }();
    return table;
}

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
        {QStringLiteral("IDE_Code"), QStringLiteral("IDE"), QStringLiteral("Code")},
        {QStringLiteral("IDE_FName"), QStringLiteral("IDE"), QStringLiteral("FName")},
        {QStringLiteral("IDE_LName"), QStringLiteral("IDE"), QStringLiteral("LName")},
        {QStringLiteral("IDE_Group"), QStringLiteral("IDE"), QStringLiteral("Group")},
        {QStringLiteral("Answer_Code"), QStringLiteral("Answer"), QStringLiteral("Code")},
        {QStringLiteral("QUS_code"), QStringLiteral("QUS"), QStringLiteral("code")},
    };
}

QString Schema::quote(const QString& identifier)
{
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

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
    for (const TableDef* table : tables(kind))
        ok = ok && exec(db, createStatement(*table), error);
    for (const IndexDef& index : indexes(kind))
        ok = ok && exec(db,
                        QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                            .arg(quote(index.name), quote(index.table), quote(index.column)),
                        error);
    if (ok && kind == DatabaseKind::Main) {
        QSqlQuery insert(db);
        ok = insert.prepare(QStringLiteral("INSERT INTO \"QUS\" (\"code\", \"QU\") VALUES (?, ?)"));
        for (int item = 1; ok && item <= ItemCount; ++item) {
            insert.bindValue(0, item);
            insert.bindValue(1, placeholderQuestion(item));
            ok = insert.exec();
        }
        if (!ok && error)
            *error = insert.lastError().text();
    }
    if (ok && kind == DatabaseKind::Settings)
        ok = exec(db, QStringLiteral("INSERT INTO \"Theme\" (\"ID\", \"TH\", \"Check1\") VALUES (1, 1, 0)"),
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

bool Schema::check(QSqlDatabase& db, DatabaseKind kind, QString* problem)
{
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        if (problem)
            *problem = QStringLiteral("اين فايل بانک اطلاعات نيست");
        return false;
    }
    for (const TableDef* table : tables(kind)) {
        // A view of that name reads like the table but takes no writes (or never ends).
        QSqlQuery type(db);
        type.prepare(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE"));
        type.addBindValue(table->name);
        if (type.exec() && type.next() && type.value(0).toString() != QLatin1String("table")) {
            if (problem)
                *problem = QStringLiteral("%1 در آن يک جدول نيست").arg(table->name);
            return false;
        }
        QSqlQuery info(db);
        if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quote(table->name)))) {
            if (problem)
                *problem = QStringLiteral("اين فايل بانک اطلاعات نيست");
            return false;
        }
        QStringList present;
        while (info.next())
            present << info.value(1).toString().toLower();
        if (present.isEmpty()) {
            if (problem)
                *problem = QStringLiteral("جدول %1 در آن نيست").arg(table->name);
            return false;
        }
        for (const ColumnDef& c : table->columns) {
            if (!present.contains(c.name.toLower())) {
                if (problem)
                    *problem = QStringLiteral("ستون %1 در جدول %2 نيست").arg(c.name, table->name);
                return false;
            }
        }
    }
    if (kind == DatabaseKind::Settings) {
        // The settings are one row that is only ever updated; without it nothing could be kept.
        QSqlQuery rows(db);
        if (!rows.exec(QStringLiteral("SELECT count(*) FROM \"Theme\"")) || !rows.next() ||
            rows.value(0).toLongLong() < 1) {
            if (problem)
                *problem = QStringLiteral("رديف تنظيمات در جدول Theme نيست");
            return false;
        }
    }
    return true;
}

bool Schema::ensureIndexes(QSqlDatabase& db, DatabaseKind kind)
{
    bool ok = true;
    for (const IndexDef& index : indexes(kind))
        ok = exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                          .arg(quote(index.name), quote(index.table), quote(index.column))) &&
             ok;
    return ok;
}

} // namespace quorvia
