/*
 * Presents a table one row at a time, identified by rowid, and writes changes back. Rows are read
 * by load(); the move functions and selectBy() only choose its condition and direction. setValue()
 * changes the row in memory and notes the column in m_dirty, from which writeRow() builds an
 * INSERT or UPDATE. Inside a storing Transaction a written view enlists itself, and
 * transactionEnded() makes its changes pending again after a rollback. Statements come from a
 * cache and are finished before a public function returns, so that none stays open on the
 * connection.
 */
#include "core/RecordView.h"

#include "core/Schema.h"
#include "core/StatementCache.h"
#include "core/Transaction.h"

#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace quorvia {

namespace {

bool isRowIdentity(const QString& column)
{
    return column.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0;
}

// A write refused because its key is taken: on a server, a code another workstation stored first.
bool isDuplicateKey(const QSqlError& error)
{
    static const QStringList codes{QStringLiteral("23505"), // PostgreSQL unique_violation
                                   QStringLiteral("2067"),  // SQLITE_CONSTRAINT_UNIQUE
                                   QStringLiteral("1555")}; // SQLITE_CONSTRAINT_PRIMARYKEY
    return codes.contains(error.nativeErrorCode());
}

Q_LOGGING_CATEGORY(lcRecordView, "quorvia.recordview")

bool strictChecks()
{
#ifndef QT_NO_DEBUG
    return true;
#else
    return qEnvironmentVariableIsSet("QUORVIA_STRICT_CHECKS");
#endif
}

// NULL and empty text become the same null value, so clearing a field stores NULL, and setting
// empty text over NULL is no change. Numbers, 0 included, pass through as they are.
QVariant normalized(const QVariant& value)
{
    if (value.isNull())
        return QVariant();
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return QVariant();
    return value;
}

} // namespace

RecordView::RecordView(DatabaseKind kind, const QString& table)
    : m_kind(kind), m_connection(Database::connectionName(kind)), m_table(table)
{
    // Must come first: load() needs the select list and the name of the code column.
    readColumns();
    moveFirst();
}

RecordView::RecordView(const QString& connectionName, const QString& table)
    : m_connection(connectionName), m_table(table)
{
    readColumns();
    moveFirst();
}

void RecordView::readColumns()
{
    // The quoted name finds the table on either store (a server folds unquoted names to lower
    // case). The server's row identity is a column of its own there; it is not one of the table's.
    for (const QString& column : StatementCache::columns(db(), Schema::quote(m_table))) {
        if (isRowIdentity(column))
            continue;
        m_columns << column;
        // Stays empty for a table without such a column; rowCondition() then relies on the rowid
        // alone.
        if (column.compare(Schema::IDE::Code, Qt::CaseInsensitive) == 0)
            m_codeColumn = column;
    }
    QStringList quoted;
    for (const QString& column : std::as_const(m_columns))
        quoted << Schema::quote(column);
    // Same order as m_columns, because load() assigns the results by position.
    m_selectList = quoted.join(QStringLiteral(", "));
}

RecordView::~RecordView()
{
    // The transaction was given a pointer to this view, so a view destroyed first must withdraw
    // it, or transactionEnded() would be called on a dead object.
    if (m_transaction)
        m_transaction->forget(this);
}

QSqlDatabase RecordView::db() const
{
    if (m_kind)
        return Database::connection(*m_kind);
    // false means that a closed connection is not opened here.
    return QSqlDatabase::database(m_connection, false);
}

bool RecordView::hasColumn(const QString& column) const
{
    return m_columns.contains(column, Qt::CaseInsensitive);
}

std::optional<QString> RecordView::knownColumn(const QString& column, const char* operation) const
{
    // m_values is searched too, because for a table that could not be described the column names
    // are known only from the loaded row.
    if (m_values.contains(column) || m_columns.contains(column))
        return column;
    for (const QString& c : m_columns)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    if (m_columns.isEmpty()) {
        // The table itself could not be read; that failure is reported where it is used.
        m_lastError = QStringLiteral("%1: table %2 could not be read").arg(QLatin1String(operation), m_table);
        return std::nullopt;
    }
    const QByteArray message = QStringLiteral("%1: table %2 has no column \"%3\"")
                                   .arg(QLatin1String(operation), m_table, column)
                                   .toUtf8();
    // With strict checks a wrong column name ends the program; otherwise it is logged and the
    // caller sees an empty result.
    if (strictChecks())
        qFatal("RecordView::%s", message.constData());
    qCCritical(lcRecordView, "RecordView::%s", message.constData());
    m_lastError = QString::fromUtf8(message);
    return std::nullopt;
}

QString RecordView::whereClause(const QString& extra) const
{
    QStringList conditions;
    // The filter's mark comes before the extra condition's, so callers bind filterValues() first.
    // With a filter on column a and "rowid > ?", the clause reads WHERE a = ? AND rowid > ?.
    if (m_filterColumn)
        conditions << Schema::quote(*m_filterColumn) + QStringLiteral(" = ?");
    if (!extra.isEmpty())
        conditions << extra;
    return conditions.isEmpty() ? QString()
                                : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

QSqlQuery* RecordView::run(const QString& sql, const QVariantList& values) const
{
    // The query stays the cache's property: the caller must finish() it but not delete it. values
    // must match the marks in number and order.
    QSqlQuery* q = StatementCache::prepared(db(), sql, &m_lastError);
    if (!q)
        return nullptr;
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values[i]);
    if (!q->exec()) {
        m_lastError = q->lastError().text();
        q->finish();
        return nullptr;
    }
    return q;
}

QVariantList RecordView::filterValues() const
{
    return m_filterColumn ? QVariantList{m_filterValue} : QVariantList{};
}

int RecordView::count() const
{
    QSqlQuery* q =
        run(QStringLiteral("SELECT count(*) FROM %1%2").arg(Schema::quote(m_table), whereClause(QString())),
            filterValues());
    // A failed query reads as 0 just like an empty table; only m_lastError tells them apart.
    if (!q)
        return 0;
    const auto finish = qScopeGuard([q] { q->finish(); });
    if (!q->next()) {
        m_lastError = q->lastError().text();
        return 0;
    }
    return q->value(0).toInt();
}

bool RecordView::isEmpty() const
{
    // Stops at the first matching row, where count() would visit all of them. A failed query reads
    // as empty.
    QSqlQuery* q =
        run(QStringLiteral("SELECT 1 FROM %1%2 LIMIT 1").arg(Schema::quote(m_table), whereClause(QString())),
            filterValues());
    if (!q)
        return true;
    const auto finish = qScopeGuard([q] { q->finish(); });
    return !q->next();
}

QString RecordView::rowCondition(QVariantList* values) const
{
    *values << *m_rowId;
    // The rowid is combined with the code the row was read with, so a statement misses a row whose
    // code has changed meanwhile, or a different record that took over the rowid.
    if (m_codeColumn.isEmpty())
        return QStringLiteral("rowid = ?");
    // In SQL "= NULL" matches nothing, so a missing code needs its own condition and binds no
    // second value.
    if (m_storedCode.isNull())
        return QStringLiteral("rowid = ? AND %1 IS NULL").arg(Schema::quote(m_codeColumn));
    *values << m_storedCode;
    return QStringLiteral("rowid = ? AND %1 = ?").arg(Schema::quote(m_codeColumn));
}

// Drops unsaved changes with the row. The filter stays for the next load, and m_written stays
// because transactionEnded() still needs it.
void RecordView::clearRow()
{
    m_storedCode = QVariant();
    m_rowId.reset();
    m_isNew = false;
    m_values.clear();
    m_dirty.clear();
    m_refusedColumn.reset();
}

bool RecordView::load(const QString& extraCondition, const QVariantList& extraValues, bool descending)
{
    // Done before the query, so a failure or an empty result leaves the view without a row instead
    // of with the old one.
    clearRow();
    // The columns are named, in the order the view knows them, so that a row is read without
    // asking the driver for the result's description each time (a field object per column).
    // Only a table that could not be described is read as `*`, naming its columns from the result.
    const bool named = !m_columns.isEmpty();
    // LIMIT 1 with the order gives the nearest row in the chosen direction. The filter's values
    // are bound before the extra ones, as whereClause() places them.
    QSqlQuery* q = run(QStringLiteral("SELECT rowid, %1 FROM %2%3 ORDER BY rowid %4 LIMIT 1")
                           .arg(named ? m_selectList : QStringLiteral("*"), Schema::quote(m_table),
                                whereClause(extraCondition),
                                descending ? QStringLiteral("DESC") : QStringLiteral("ASC")),
                       filterValues() + extraValues);
    if (!q)
        return false;
    const auto finish = qScopeGuard([q] { q->finish(); });
    if (!q->next())
        return false;
    m_rowId = q->value(0).toLongLong();
    if (named) {
        m_values.reserve(m_columns.size());
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            // Position 0 is the rowid, so column i is at i + 1.
            const QVariant value = q->value(int(i) + 1);
            // Kept as read, before normalized(), because rowCondition() must match what the table
            // holds: an empty text there is not NULL.
            if (m_columns[i] == m_codeColumn)
                m_storedCode = value;
            m_values.insert(m_columns[i], normalized(value));
        }
        return true;
    }
    const QSqlRecord record = q->record();
    for (int i = 1; i < record.count(); ++i) {
        // On a server `*` also returns the rowid column, which is not one of the table's own.
        if (isRowIdentity(record.fieldName(i)))
            continue;
        if (record.fieldName(i) == m_codeColumn)
            m_storedCode = record.value(i);
        m_values.insert(record.fieldName(i), normalized(record.value(i)));
    }
    return true;
}

bool RecordView::moveFirst()
{
    return load(QString(), {}, false);
}

bool RecordView::moveLast()
{
    return load(QString(), {}, true);
}

bool RecordView::moveNext()
{
    if (!m_rowId)
        return false;
    // Copied because load() clears m_rowId. With rowids 3, 7 and 9, moving on from 7 gives 9;
    // moving on from 9 returns false and leaves no row.
    const qint64 from = *m_rowId;
    if (load(QStringLiteral("rowid > ?"), {from}, false))
        return true;
    return false;
}

bool RecordView::movePrevious()
{
    if (!m_rowId)
        return false;
    const qint64 from = *m_rowId;
    // Descending order finds the nearest row below: with rowids 3, 7 and 9, going back from 9
    // gives 7, not 3.
    return load(QStringLiteral("rowid < ?"), {from}, true);
}

bool RecordView::selectBy(const QString& column, const QVariant& value)
{
    // The table's own spelling of the name: a server matches quoted names by case.
    const std::optional<QString> name = knownColumn(column, "selectBy");
    if (!name) {
        // The old filter goes as well, so later moves do not silently run on the previous
        // selection.
        m_filterColumn.reset();
        clearRow();
        return false;
    }
    // Stays in force for later moves, count() and isEmpty() until another selectBy() or reread().
    m_filterColumn = *name;
    m_filterValue = value;
    return moveFirst();
}

bool RecordView::lockRowsWhere(const QString& column, const QVariant& value)
{
    const std::optional<QString> name = knownColumn(column, "lockRowsWhere");
    if (!name)
        return false;
    const QSqlDriver* driver = db().driver();
    // Row locks are requested from PostgreSQL only; elsewhere there is nothing to do, which counts
    // as success.
    if (!driver || driver->dbmsType() != QSqlDriver::PostgreSQL)
        return true;
    QSqlQuery* q = run(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? FOR UPDATE")
                           .arg(Schema::quote(m_table), Schema::quote(*name)),
                       {value});
    if (!q)
        return false;
    // Ending the statement keeps the locks: PostgreSQL holds them until the transaction ends, so
    // this only helps inside one.
    q->finish();
    return true;
}

void RecordView::addRow()
{
    clearRow();
    // Nothing reaches the table until writeRow().
    m_isNew = true;
}

bool RecordView::writeRow()
{
    if (!hasRow())
        return false;
    // A value that setValue() could not place blocks the write until the row is cleared, so the
    // row is not stored without it.
    if (m_refusedColumn) {
        m_lastError =
            QStringLiteral("writeRow: table %1 has no column \"%2\"").arg(m_table, *m_refusedColumn);
        return false;
    }
    Transaction* transaction = Transaction::openOn(db());
    if (transaction && !transaction->isActive()) {
        // Written outside the transaction, the row would be stored while the action fails.
        m_lastError = QStringLiteral("the transaction could not begin");
        return false;
    }
    m_duplicateKey = false;
    m_rowGone = false;
    QStringList quoted;
    for (const QString& c : m_dirty)
        quoted << Schema::quote(c);
    QString sql;
    if (m_isNew) {
        // The new row's identity comes back from the insert itself, the same way on both stores.
        if (quoted.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING rowid").arg(Schema::quote(m_table));
        } else {
            QStringList marks;
            for (int i = 0; i < quoted.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING rowid")
                      .arg(Schema::quote(m_table), quoted.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")));
        }
    } else {
        // An existing row without changes succeeds without a statement and does not enlist the
        // view.
        if (quoted.isEmpty())
            return true;
    }
    QVariantList values;
    for (const QString& c : m_dirty)
        values << m_values.value(c);
    if (!m_isNew) {
        QStringList sets;
        for (const QString& c : quoted)
            sets << c + QStringLiteral(" = ?");
        // rowCondition() appends its values behind those of the SET list, matching the order of
        // the marks: two changed columns bind as first, second, rowid, code.
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(Schema::quote(m_table), sets.join(QStringLiteral(", ")), rowCondition(&values));
    }
    QSqlQuery* q = StatementCache::prepared(db(), sql, &m_lastError);
    if (!q)
        return false;
    // The statement ends before this returns, so that a commit never waits for it.
    const auto finish = qScopeGuard([q] { q->finish(); });
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values[i]);
    // An insert must also deliver the row of its RETURNING clause, or the new rowid would be
    // unknown.
    if (!q->exec() || (m_isNew && !q->next())) {
        m_lastError = q->lastError().text();
        m_duplicateKey = isDuplicateKey(q->lastError());
        return false;
    }
    // The statement ran but matched nothing: the row was deleted, or its code changed, since it
    // was read.
    if (!m_isNew && q->numRowsAffected() != 1) {
        m_rowGone = true;
        m_lastError =
            QStringLiteral("writeRow: row %1 of table %2 is no longer there").arg(*m_rowId).arg(m_table);
        return false;
    }
    std::optional<qint64> insertedRow;
    if (m_isNew)
        insertedRow = q->value(0).toLongLong();
    if (transaction) {
        // Only the first write in a transaction records whether the row was new and which code it
        // had, since a rollback returns to that state. Later writes just add their columns.
        if (!m_written)
            m_written = Written{m_isNew, {}, 0, m_storedCode};
        for (const QString& c : std::as_const(m_dirty))
            if (!m_written->columns.contains(c))
                m_written->columns << c;
        m_transaction = transaction;
        transaction->enlist(this);
    }
    if (m_isNew) {
        m_rowId = insertedRow;
        m_isNew = false;
    }
    if (m_written)
        m_written->rowId = *m_rowId;
    // The next UPDATE or DELETE must look for the code just stored, not the one read earlier.
    if (!m_codeColumn.isEmpty() && m_dirty.contains(m_codeColumn))
        m_storedCode = m_values.value(m_codeColumn);
    m_dirty.clear();
    return true;
}

void RecordView::transactionEnded(bool committed)
{
    m_transaction = nullptr;
    // Emptied on every path, so the next transaction starts its own record.
    const std::optional<Written> written = std::exchange(m_written, std::nullopt);
    if (committed || !written || m_rowId != written->rowId || m_isNew)
        return; // stored, or the view has moved on to another row
    // The rollback brought the old code back into the table, so rowCondition() must search for
    // that one again.
    m_storedCode = written->storedCode;
    if (written->wasNew) {
        m_rowId.reset();
        // The inserted row is gone with the rollback; the next writeRow() has to insert it anew.
        m_isNew = true;
    }
    // The values are still in m_values; marking their columns again lets a retry write them all.
    for (const QString& c : written->columns)
        if (!m_dirty.contains(c))
            m_dirty << c;
}

bool RecordView::deleteRow()
{
    if (m_isNew) {
        // A row not yet inserted exists only in memory, so clearing it is enough.
        clearRow();
        return true;
    }
    if (!m_rowId)
        return false;
    // Copied because load() below clears m_rowId, and the search for the following row starts from
    // it.
    const qint64 removed = *m_rowId;
    m_rowGone = false;
    QVariantList values;
    const QString condition = rowCondition(&values);
    QSqlQuery* q =
        run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Schema::quote(m_table), condition), values);
    if (!q)
        return false;
    const bool found = q->numRowsAffected() == 1;
    q->finish();
    if (!found) {
        m_rowGone = true;
        m_lastError =
            QStringLiteral("deleteRow: row %1 of table %2 is no longer there").arg(removed).arg(m_table);
        return false;
    }
    // Moves on to the following row. The result is ignored: having no further row is no failure of
    // the deletion.
    load(QStringLiteral("rowid > ?"), {removed}, false);
    return true;
}

void RecordView::reread()
{
    // Drops the filter and goes to the table's first row, so neither the current position nor
    // unsaved changes survive.
    m_filterColumn.reset();
    m_filterValue = QVariant();
    moveFirst();
}

QVariant RecordView::value(const QString& column) const
{
    const std::optional<QString> name = knownColumn(column, "value");
    return name ? m_values.value(*name) : QVariant();
}

QString RecordView::text(const QString& column) const
{
    return value(column).toString();
}

void RecordView::setValue(const QString& column, const QVariant& value)
{
    const std::optional<QString> name = knownColumn(column, "setValue");
    if (!name) {
        // Remembered so that writeRow() refuses the row; without a row there is nothing to write
        // and nothing to remember.
        if (hasRow())
            m_refusedColumn = column;
        return;
    }
    if (!hasRow())
        return;
    const QVariant v = normalized(value);
    const QVariant old = m_values.value(*name);
    // Compared as text, so the number 5 and the text "5" count as equal, while null equals only
    // null.
    const bool same = old.isNull() == v.isNull() && (v.isNull() || old.toString() == v.toString());
    m_values.insert(*name, v);
    // In a new row even an unchanged value is listed, so that a null set on purpose is inserted
    // instead of the column's default. A column already listed stays so when its old value
    // returns.
    if ((!same || m_isNew) && !m_dirty.contains(*name))
        m_dirty << *name;
}

} // namespace quorvia
