#include "core/ServerFileCopy.h"

#include "core/AuditTable.h"
#include "core/OwnTables.h"
#include "core/Questionnaire.h"
#include "core/Schema.h"
#include "core/ServerSchema.h"
#include "core/SubjectCode.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QUuid>

#include <filesystem>
#include <memory>
#include <system_error>

namespace quorvia {

namespace {

using IDE = Schema::IDE;
using Answer = Schema::Answer;
using QUS = Schema::QUS;
using Theme = Schema::Theme;

// A SQLite file under a connection of its own, closed and removed with this object.
class FileConnection {
public:
    FileConnection(const QString& path, bool readOnly)
        : m_name(QStringLiteral("quorvia-copy-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        if (readOnly)
            m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_db.open();
    }
    ~FileConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;

    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << Schema::quote(name);
    return quoted.join(QStringLiteral(", "));
}

// The key column: IDE, Answer and Theme each store their ID first.
const QString& keyColumn(const TableDef& table)
{
    return table.columns.front().name;
}

QStringList withoutId(const TableDef& table)
{
    QStringList columns = table.columnNames();
    columns.removeAll(keyColumn(table));
    return columns;
}

QString marks(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("?");
    return list.join(QStringLiteral(", "));
}

bool exec(QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    *error = q.lastError().text();
    return false;
}

// Inserts rows into a table, many rows to a statement (a round trip to the server per row
// would make a large copy slow).
class BlockInsert {
public:
    BlockInsert(QSqlDatabase& db, const QString& table, const QStringList& columns)
        : m_db(db), m_table(table), m_columns(columns), m_full(db)
    {
    }

    bool add(const QVariantList& row)
    {
        m_rows << row;
        return m_rows.size() < ServerFileCopy::BlockRows || flush();
    }

    bool flush()
    {
        if (m_rows.isEmpty())
            return true;
        QSqlQuery partial(m_db);
        QSqlQuery* q = &m_full;
        if (m_rows.size() == ServerFileCopy::BlockRows) {
            if (!m_fullPrepared && !m_full.prepare(statement(m_rows.size()))) {
                m_error = m_full.lastError().text();
                return false;
            }
            m_fullPrepared = true;
        } else {
            q = &partial;
            if (!partial.prepare(statement(m_rows.size()))) {
                m_error = partial.lastError().text();
                return false;
            }
        }
        int i = 0;
        for (const QVariantList& row : std::as_const(m_rows))
            for (const QVariant& value : row)
                q->bindValue(i++, value);
        if (!q->exec()) {
            m_error = q->lastError().text();
            return false;
        }
        m_count += m_rows.size();
        m_rows.clear();
        return true;
    }

    QString error() const { return m_error; }
    qint64 count() const { return m_count; }

private:
    QString statement(qsizetype rows) const
    {
        const QString one = QLatin1Char('(') + marks(int(m_columns.size())) + QLatin1Char(')');
        QStringList all;
        for (qsizetype i = 0; i < rows; ++i)
            all << one;
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(Schema::quote(m_table), quotedList(m_columns), all.join(QStringLiteral(", ")));
    }

    QSqlDatabase& m_db;
    QString m_table;
    QStringList m_columns;
    QSqlQuery m_full;
    bool m_fullPrepared = false;
    QList<QVariantList> m_rows;
    qint64 m_count = 0;
    QString m_error;
};

// Reads a query's rows in blocks: from the server through a cursor (so that a large table is
// never held in memory whole), from a file straight through.
class BlockReader {
public:
    BlockReader(QSqlDatabase& db, const QString& select, bool server) : m_db(db), m_server(server)
    {
        if (m_server) {
            QSqlQuery declare(db);
            m_ok = declare.exec(QStringLiteral("DECLARE quorvia_copy NO SCROLL CURSOR FOR ") + select);
            if (!m_ok)
                m_error = declare.lastError().text();
        } else {
            m_query = std::make_unique<QSqlQuery>(db);
            m_query->setForwardOnly(true);
            m_ok = m_query->exec(select);
            if (!m_ok)
                m_error = m_query->lastError().text();
        }
    }
    ~BlockReader()
    {
        if (m_server && m_ok)
            QSqlQuery(m_db).exec(QStringLiteral("CLOSE quorvia_copy"));
    }

    bool isOk() const { return m_ok; }
    QString error() const { return m_error; }

    /// The next row, or false at the end (or on an error: see isOk()).
    bool next(QVariantList* row)
    {
        if (!m_ok || !advance())
            return false;
        row->clear();
        const int columns = m_query->record().count();
        for (int i = 0; i < columns; ++i)
            row->append(m_query->value(i));
        return true;
    }

private:
    QSqlDatabase& m_db;
    bool m_server;
    bool m_ok = false;
    QString m_error;
    std::unique_ptr<QSqlQuery> m_query;
    int m_inBlock = 0;

    bool failed(const QSqlQuery& query)
    {
        if (query.lastError().isValid()) {
            m_ok = false;
            m_error = query.lastError().text();
        }
        return false;
    }

    bool advance()
    {
        if (m_query && m_query->next()) {
            ++m_inBlock;
            return true;
        }
        if (!m_server)
            return failed(*m_query);
        if (m_query && (m_query->lastError().isValid() || m_inBlock < ServerFileCopy::BlockRows))
            return failed(*m_query); // a short block was the last
        m_query = std::make_unique<QSqlQuery>(m_db);
        m_query->setForwardOnly(true);
        if (!m_query->exec(QStringLiteral("FETCH %1 FROM quorvia_copy").arg(ServerFileCopy::BlockRows)))
            return failed(*m_query);
        m_inBlock = 0;
        if (!m_query->next())
            return failed(*m_query);
        ++m_inBlock;
        return true;
    }
};

// Copies the rows of `select` into `table` (`columns`), calling `between` after every block.
// Returns false with `error` set, or with report.stopped when asked to stop.
bool copyRows(BlockReader& reader, BlockInsert& insert,
              const std::function<QVariantList(QVariantList)>& shape,
              const ServerFileCopy::BetweenBlocks& between, CopyReport& report)
{
    if (!reader.isOk()) {
        report.error = reader.error();
        return false;
    }
    QVariantList row;
    qint64 read = 0;
    while (reader.next(&row)) {
        if (!insert.add(shape ? shape(row) : row)) {
            report.error = insert.error();
            return false;
        }
        if (++read % ServerFileCopy::BlockRows == 0 && between && !between()) {
            report.stopped = true;
            return false;
        }
    }
    if (!reader.isOk()) {
        report.error = reader.error();
        return false;
    }
    if (!insert.flush()) {
        report.error = insert.error();
        return false;
    }
    return true;
}

// The tables of our own that belong to the records and so travel with them: the clinic's options
// and the sheets' verification. The audit trail travels too, but is only ever added to.
const QStringList& travellingTables()
{
    static const QStringList names{QStringLiteral("ClinicOptions"), QStringLiteral("SheetVerification")};
    return names;
}

// Whether the database holds the table; a store made before the table existed does not.
bool holdsTable(QSqlDatabase& db, bool server, const QString& name, bool* holds, QString* error)
{
    QSqlQuery q(db);
    q.prepare(server ? QStringLiteral("SELECT to_regclass(?) IS NOT NULL")
                     : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                      "lower(name) = lower(?)"));
    q.addBindValue(server ? Schema::quote(name) : name);
    if (!q.exec() || !q.next()) {
        *error = q.lastError().text();
        return false;
    }
    *holds = q.value(0).toBool();
    return true;
}

// Replaces the travelling tables' rows of `to` by those of `from`. A source without a table (a
// store older than it) holds none of its rows: the copy has none either, so that no sheet of an
// old backup counts as verified.
bool copyOwnTables(QSqlDatabase& from, bool fromServer, QSqlDatabase& to, bool toServer,
                   const ServerFileCopy::BetweenBlocks& between, CopyReport& report)
{
    for (const QString& name : travellingTables()) {
        const OwnTable* table = OwnTables::find(name);
        bool inSource = false;
        bool inTarget = false;
        if (!table || !holdsTable(from, fromServer, name, &inSource, &report.error))
            return false;
        if (!toServer && !exec(to, OwnTables::fileCreateStatement(*table, true), &report.error))
            return false;
        if (!holdsTable(to, toServer, name, &inTarget, &report.error))
            return false;
        if (!inTarget)
            continue;
        if (!exec(to, QStringLiteral("DELETE FROM %1").arg(Schema::quote(name)), &report.error))
            return false;
        if (!inSource)
            continue;
        QStringList columns;
        for (const OwnColumn& column : table->columns)
            columns << column.name;
        BlockReader reader(from,
                           QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                               .arg(quotedList(columns), Schema::quote(name), Schema::quote(columns.first())),
                           fromServer);
        BlockInsert insert(to, name, columns);
        if (!copyRows(reader, insert, {}, between, report))
            return false;
    }
    return true;
}

QStringList trailColumns()
{
    QStringList columns;
    for (const OwnColumn& column : AuditTable::definition().columns)
        columns << column.name;
    return columns;
}

// Puts the server's audit trail into a new file, numbers and all.
bool copyTrailToFile(QSqlDatabase& server, QSqlDatabase& file, const ServerFileCopy::BetweenBlocks& between,
                     CopyReport& report)
{
    bool onServer = false;
    if (!exec(file, OwnTables::fileCreateStatement(AuditTable::definition(), true), &report.error) ||
        !holdsTable(server, true, AuditTable::Table, &onServer, &report.error))
        return false;
    if (!onServer)
        return true;
    const QStringList columns = trailColumns();
    BlockReader reader(
        server,
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
            .arg(quotedList(columns), Schema::quote(AuditTable::Table), Schema::quote(AuditTable::ID)),
        true);
    BlockInsert insert(file, AuditTable::Table, columns);
    return copyRows(reader, insert, {}, between, report);
}

// Adds the files' audit trail rows the server does not hold yet. The trail is never deleted, so
// a restore cannot replace it: the rows alike in every column but their number are the same
// change, kept once; the others are added, numbered anew by the server, in time order.
bool addTrailToServer(const QList<QSqlDatabase*>& files, QSqlDatabase& server,
                      const ServerFileCopy::BetweenBlocks& between, CopyReport& report)
{
    bool onServer = false;
    if (!holdsTable(server, true, AuditTable::Table, &onServer, &report.error))
        return false;
    if (!onServer)
        return true;
    const QString incoming = QStringLiteral("quorvia_trail_in");
    const QStringList columns = trailColumns();
    if (!exec(server,
              QStringLiteral("CREATE TEMP TABLE %1 (LIKE %2) ON COMMIT DROP")
                  .arg(Schema::quote(incoming), Schema::quote(AuditTable::Table)),
              &report.error))
        return false;
    for (QSqlDatabase* file : files) {
        bool inFile = false;
        if (!holdsTable(*file, false, AuditTable::Table, &inFile, &report.error))
            return false;
        if (!inFile)
            continue; // older than the trail
        BlockReader reader(
            *file,
            QStringLiteral("SELECT %1 FROM %2").arg(quotedList(columns), Schema::quote(AuditTable::Table)),
            false);
        BlockInsert insert(server, incoming, columns);
        if (!copyRows(reader, insert, {}, between, report))
            return false;
    }
    QStringList content = columns;
    content.removeAll(AuditTable::ID);
    QStringList alike;
    for (const QString& column : std::as_const(content))
        // The time is never null: plain equality lets the server match the rows by it quickly.
        alike << (column == AuditTable::At ? QStringLiteral("a.%1 = t.%1")
                                           : QStringLiteral("a.%1 IS NOT DISTINCT FROM t.%1"))
                     .arg(Schema::quote(column));
    QStringList fromIncoming;
    for (const QString& column : std::as_const(content))
        fromIncoming << QStringLiteral("t.") + Schema::quote(column);
    return exec(server,
                QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 t WHERE NOT EXISTS "
                               "(SELECT 1 FROM %1 a WHERE %5) ORDER BY t.%6, t.%7")
                    .arg(Schema::quote(AuditTable::Table), quotedList(content),
                         fromIncoming.join(QStringLiteral(", ")), Schema::quote(incoming),
                         alike.join(QStringLiteral(" AND ")), Schema::quote(AuditTable::At),
                         Schema::quote(AuditTable::ID)),
                &report.error);
}

// Codes that stand more than once in a column (the server keeps them unique); with `normalized`,
// codes that do once each is in the one form an import stores ("۱۲" and "12").
QStringList repeatedCodes(QSqlDatabase& db, const QString& table, const QString& column, bool normalized,
                          QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1")
                    .arg(Schema::quote(column), Schema::quote(table)))) {
        *error = q.lastError().text();
        return {};
    }
    QHash<QString, QStringList> byForm;
    QStringList forms; // in the order first met
    while (q.next()) {
        const QString code = q.value(0).toString();
        const QString form = normalized ? normalizeSubjectCode(code) : code;
        auto found = byForm.find(form);
        if (found == byForm.end()) {
            forms << form;
            found = byForm.insert(form, {});
        }
        found->append(code);
    }
    QStringList codes;
    for (const QString& form : std::as_const(forms))
        if (const QStringList& spellings = byForm.value(form); spellings.size() > 1)
            codes << spellings.first();
    return codes;
}

// A cell longer than MaxCellLength in a table of the file, as "table row", empty when none is.
// The lengths are measured by SQLite, one cell at a time, before any row is read into the copy.
QString overlongCell(QSqlDatabase& db, const TableDef& table, QString* error)
{
    QStringList tests;
    for (const ColumnDef& column : table.columns)
        tests << QStringLiteral("length(%1) > %2")
                     .arg(Schema::quote(column.name))
                     .arg(ServerFileCopy::MaxCellLength);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT rowid FROM %1 WHERE %2 LIMIT 1")
                    .arg(Schema::quote(table.name), tests.join(QStringLiteral(" OR "))))) {
        *error = q.lastError().text();
        return {};
    }
    return q.next() ? QStringLiteral("%1 row %2").arg(table.name, q.value(0).toString()) : QString();
}

bool cellsWithinBound(QSqlDatabase& db, const QString& path, DatabaseKind kind, QString* error)
{
    for (const TableDef* table : Schema::tables(kind)) {
        const QString where = overlongCell(db, *table, error);
        if (!error->isEmpty())
            return false;
        if (!where.isEmpty()) {
            *error = QStringLiteral("%1: %2 holds a value longer than %3 characters")
                         .arg(path, where)
                         .arg(ServerFileCopy::MaxCellLength);
            return false;
        }
    }
    return true;
}

// Every code of both tables as it was stored.
QStringList allCodes(QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
                    "SELECT %1 FROM %2 WHERE %1 IS NOT NULL UNION SELECT %3 FROM %4 WHERE %3 IS NOT NULL")
                    .arg(Schema::quote(IDE::Code), Schema::quote(IDE::Table), Schema::quote(Answer::Code),
                         Schema::quote(Answer::Table)))) {
        *error = q.lastError().text();
        return {};
    }
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString();
    return codes;
}

// The file's codes that stand for a subject the server has already, however either was typed.
QStringList takenCodes(QSqlDatabase& file, QSqlDatabase& server, QString* error)
{
    QSet<QString> onServer;
    for (const QString& code : allCodes(server, error))
        onServer.insert(normalizeSubjectCode(code));
    if (!error->isEmpty())
        return {};
    QStringList taken;
    for (const QString& code : allCodes(file, error))
        if (onServer.contains(normalizeSubjectCode(code)))
            taken << code;
    return taken;
}

// Makes the identity of a table continue after the highest row it holds now.
bool continueIdentity(QSqlDatabase& server, const QString& table, QString* error)
{
    const QString quoted = Schema::quote(table);
    return exec(server,
                QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'rowid'), "
                               "COALESCE((SELECT max(rowid) FROM %1), 0) + 1, false)")
                    .arg(quoted),
                error);
}

// The first settings row of a database, as values of `columns`.
bool firstSettingsRow(QSqlDatabase& db, const QStringList& columns, const QString& order, QVariantList* row,
                      QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 1")
                    .arg(quotedList(columns), Schema::quote(Theme::Table), order))) {
        *error = q.lastError().text();
        return false;
    }
    if (!q.next()) {
        *error = QStringLiteral("the settings row is missing");
        return false;
    }
    for (int i = 0; i < columns.size(); ++i)
        row->append(q.value(i));
    return true;
}

bool updateSettingsRow(QSqlDatabase& db, const QStringList& columns, const QVariantList& row,
                       const QString& which, QString* error)
{
    QStringList sets;
    for (const QString& c : columns)
        sets << Schema::quote(c) + QStringLiteral(" = ?");
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(Schema::quote(Theme::Table), sets.join(QStringLiteral(", ")), which));
    for (const QVariant& v : row)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

bool checkedFile(FileConnection& file, const QString& path, DatabaseKind kind, QString* error,
                 SchemaProblem* schema)
{
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("%1: no such file").arg(path);
        return false;
    }
    if (!file.db().isOpen()) {
        *error = QStringLiteral("%1: %2").arg(path, file.db().lastError().text());
        return false;
    }
    if (!Schema::check(file.db(), kind, schema)) {
        *error = path;
        return false;
    }
    return true;
}

// Copies the file's subjects, answers, question texts (and settings) into the server inside
// the transaction the caller opened.
bool fillServer(QSqlDatabase& server, QSqlDatabase& file, QSqlDatabase* settings, ServerFileCopy::Mode mode,
                const ServerFileCopy::BetweenBlocks& between, CopyReport& report)
{
    const bool replace = mode == ServerFileCopy::Mode::Replace;
    // Nobody else writes while the rows are checked and copied; a workstation that keeps a
    // transaction open makes the copy fail after a while instead of waiting for ever.
    if (!exec(server, QStringLiteral("SET LOCAL lock_timeout = '30s'"), &report.error) ||
        !exec(server,
              QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE")
                  .arg(quotedList({IDE::Table, Answer::Table, QUS::Table, Theme::Table})),
              &report.error))
        return false;
    if (!replace) {
        report.conflicts = takenCodes(file, server, &report.error);
        if (!report.error.isEmpty())
            return false;
        if (!report.conflicts.isEmpty()) {
            report.error =
                QStringLiteral("%1 code(s) of the file are taken on the server").arg(report.conflicts.size());
            return false;
        }
    } else {
        for (const QString& table : {Answer::Table, IDE::Table, QUS::Table})
            if (!exec(server, QStringLiteral("DELETE FROM %1").arg(Schema::quote(table)), &report.error))
                return false;
    }

    for (const TableDef* table : {&Schema::ide(), &Schema::answer()}) {
        const QStringList columns = withoutId(*table);
        // An import stores codes as registration does; a restore keeps the rows as they were.
        const qsizetype codeAt = columns.indexOf(table == &Schema::ide() ? IDE::Code : Answer::Code);
        BlockReader reader(
            file,
            QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                .arg(Schema::quote(keyColumn(*table)), quotedList(columns), Schema::quote(table->name)),
            false);
        // A restore keeps each row's ID (as the copied file would); an import numbers rows anew.
        BlockInsert insert(server, table->name,
                           replace ? QStringList{ServerSchema::rowIdColumn()} + columns : columns);
        const auto shape = [replace, codeAt](QVariantList row) {
            if (!replace) {
                row.removeFirst();
                if (QVariant& code = row[codeAt]; !code.isNull())
                    code = normalizeSubjectCode(code.toString());
            }
            return row;
        };
        if (!copyRows(reader, insert, shape, between, report))
            return false;
        (table == &Schema::ide() ? report.subjects : report.answers) = insert.count();
        if (replace && !continueIdentity(server, table->name, &report.error))
            return false;
    }

    // Question texts: a restore takes them all; an import takes only texts the clinic wrote,
    // never a new file's placeholders over texts the server has.
    QSqlQuery questions(file);
    questions.setForwardOnly(true);
    if (!questions.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                            .arg(quotedList({QUS::Code, QUS::QU}), Schema::quote(QUS::Table)))) {
        report.error = questions.lastError().text();
        return false;
    }
    BlockInsert addQuestion(server, QUS::Table, {QUS::Code, QUS::QU});
    QSqlQuery update(server);
    update.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                       .arg(Schema::quote(QUS::Table), Schema::quote(QUS::QU), Schema::quote(QUS::Code)));
    while (questions.next()) {
        const QVariant code = questions.value(0);
        const QVariant text = questions.value(1);
        if (replace) {
            if (!addQuestion.add({code, text})) {
                report.error = addQuestion.error();
                return false;
            }
            continue;
        }
        if (text.toString() == Schema::placeholderQuestion(code.toInt()) ||
            text.toString().trimmed().isEmpty())
            continue;
        update.addBindValue(text);
        update.addBindValue(code);
        if (!update.exec()) {
            report.error = update.lastError().text();
            return false;
        }
        if (update.numRowsAffected() == 0 && !addQuestion.add({code, text})) {
            report.error = addQuestion.error();
            return false;
        }
        ++report.questions;
    }
    if (!addQuestion.flush()) {
        report.error = addQuestion.error();
        return false;
    }
    if (replace) {
        report.questions = addQuestion.count();
        // A restore brings back the clinic's options and which sheets were verified; an import
        // adds another store's subjects and leaves this store's options alone.
        if (!copyOwnTables(file, false, server, true, between, report))
            return false;
    }

    // Both a restore and an import bring the file's trail along.
    QList<QSqlDatabase*> trailFiles{&file};
    if (settings)
        trailFiles << settings;
    if (!addTrailToServer(trailFiles, server, between, report))
        return false;

    if (settings) {
        const QStringList columns = withoutId(Schema::theme());
        QVariantList row;
        if (!firstSettingsRow(*settings, columns, Schema::quote(Theme::ID), &row, &report.error) ||
            !updateSettingsRow(
                server, columns, row,
                QStringLiteral("rowid = (SELECT min(rowid) FROM %1)").arg(Schema::quote(Theme::Table)),
                &report.error))
            return false;
        report.settings = true;
    }
    return true;
}

// Writes the server's records into a new file at `path`, inside the server transaction the
// caller opened.
bool fillMainFile(QSqlDatabase& server, QSqlDatabase& file, const ServerFileCopy::BetweenBlocks& between,
                  CopyReport& report)
{
    if (!Schema::create(file, DatabaseKind::Main, &report.error))
        return false;
    if (!file.transaction()) {
        report.error = file.lastError().text();
        return false;
    }
    bool ok = exec(file, QStringLiteral("DELETE FROM %1").arg(Schema::quote(QUS::Table)), &report.error);
    struct Part {
        QString table;
        QStringList columns;
        qint64* count;
    };
    const QList<Part> parts{
        {Schema::qus().name, Schema::qus().columnNames(), &report.questions},
        {Schema::ide().name, Schema::ide().columnNames(), &report.subjects},
        {Schema::answer().name, Schema::answer().columnNames(), &report.answers},
    };
    for (const Part& part : parts) {
        if (!ok)
            break;
        BlockReader reader(server,
                           QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                               .arg(quotedList(part.columns), Schema::quote(part.table)),
                           true);
        BlockInsert insert(file, part.table, part.columns);
        ok = copyRows(reader, insert, {}, between, report);
        *part.count = insert.count();
    }
    ok = ok && copyOwnTables(server, true, file, false, between, report) &&
         copyTrailToFile(server, file, between, report);
    if (!ok) {
        file.rollback();
        return false;
    }
    if (!file.commit()) {
        report.error = file.lastError().text();
        return false;
    }
    return true;
}

bool fillSettingsFile(QSqlDatabase& server, QSqlDatabase& file, CopyReport& report)
{
    if (!Schema::create(file, DatabaseKind::Settings, &report.error))
        return false;
    const QStringList columns = withoutId(Schema::theme());
    QVariantList row;
    if (!firstSettingsRow(server, columns, QStringLiteral("rowid"), &row, &report.error) ||
        !updateSettingsRow(file, columns, row, Schema::quote(Theme::ID) + QStringLiteral(" = 1"),
                           &report.error))
        return false;
    report.settings = true;
    return true;
}

// A new database file beside its destination, moved into place only when complete.
class PendingFile {
public:
    explicit PendingFile(const QString& destination)
        : m_destination(destination), m_temporary(destination + QStringLiteral(".XXXXXX"))
    {
    }
    bool make(QString* error)
    {
        if (!m_temporary.open()) {
            *error = QStringLiteral("%1: %2").arg(m_destination, m_temporary.errorString());
            return false;
        }
        m_temporary.close(); // the file stays, for SQLite to open by name
        return true;
    }
    QString path() const { return m_temporary.fileName(); }
    bool commit(QString* error)
    {
        std::error_code failure;
        // Replaces a file in the destination's place in one step.
        std::filesystem::rename(m_temporary.fileName().toStdString(), m_destination.toStdString(), failure);
        if (failure) {
            *error = QStringLiteral("%1: %2").arg(m_destination, QString::fromStdString(failure.message()));
            return false;
        }
        m_temporary.setAutoRemove(false);
        return true;
    }

private:
    QString m_destination;
    QTemporaryFile m_temporary;
};

void settle(QSqlDatabase& file)
{
    QSqlQuery(file).exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    QSqlQuery(file).exec(QStringLiteral("PRAGMA synchronous=FULL"));
}

} // namespace

CopyReport ServerFileCopy::toServer(QSqlDatabase& server, const QString& mainFile,
                                    const QString& settingsFile, Mode mode,
                                    const BetweenBlocks& betweenBlocks)
{
    CopyReport report;
    FileConnection file(mainFile, true);
    if (!checkedFile(file, mainFile, DatabaseKind::Main, &report.error, &report.schema) ||
        !cellsWithinBound(file.db(), mainFile, DatabaseKind::Main, &report.error))
        return report;
    std::unique_ptr<FileConnection> settings;
    if (!settingsFile.isEmpty()) {
        settings = std::make_unique<FileConnection>(settingsFile, true);
        if (!checkedFile(*settings, settingsFile, DatabaseKind::Settings, &report.error, &report.schema) ||
            !cellsWithinBound(settings->db(), settingsFile, DatabaseKind::Settings, &report.error))
            return report;
    }
    for (const auto& [table, column] :
         {std::pair{IDE::Table, IDE::Code}, std::pair{Answer::Table, Answer::Code}}) {
        for (const QString& code : repeatedCodes(file.db(), table, column, mode == Mode::Add, &report.error))
            report.duplicates << QStringLiteral("%1 (%2)").arg(code, table);
        if (!report.error.isEmpty())
            return report;
    }
    if (!report.duplicates.isEmpty()) {
        report.error =
            QStringLiteral("%1 code(s) stand more than once in the file").arg(report.duplicates.size());
        return report;
    }

    if (!server.transaction()) {
        report.error = server.lastError().text();
        return report;
    }
    if (!fillServer(server, file.db(), settings ? &settings->db() : nullptr, mode, betweenBlocks, report)) {
        server.rollback();
        report.subjects = report.answers = report.questions = 0;
        report.settings = false;
        return report;
    }
    if (!server.commit()) {
        report.error = server.lastError().text();
        server.rollback();
        report.subjects = report.answers = report.questions = 0;
        report.settings = false;
        return report;
    }
    report.ok = true;
    return report;
}

CopyReport ServerFileCopy::toFile(QSqlDatabase& server, const QString& mainFile, const QString& settingsFile,
                                  const BetweenBlocks& betweenBlocks)
{
    CopyReport report;
    PendingFile pendingMain(mainFile);
    std::unique_ptr<PendingFile> pendingSettings;
    if (!pendingMain.make(&report.error))
        return report;
    if (!settingsFile.isEmpty()) {
        pendingSettings = std::make_unique<PendingFile>(settingsFile);
        if (!pendingSettings->make(&report.error))
            return report;
    }
    // One view of the server for every table, however long the copy takes.
    if (!server.transaction()) {
        report.error = server.lastError().text();
        return report;
    }
    bool ok = exec(server, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"),
                   &report.error);
    if (ok) {
        FileConnection file(pendingMain.path(), false);
        settle(file.db());
        ok = fillMainFile(server, file.db(), betweenBlocks, report);
    }
    if (ok && pendingSettings) {
        FileConnection file(pendingSettings->path(), false);
        settle(file.db());
        ok = fillSettingsFile(server, file.db(), report);
    }
    server.rollback(); // it only read
    ok = ok && pendingMain.commit(&report.error) &&
         (!pendingSettings || pendingSettings->commit(&report.error));
    report.ok = ok;
    return report;
}

} // namespace quorvia
