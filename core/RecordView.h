#pragma once

// The store's own machinery: only the core's operations use it (ARCHITECTURE.md).
#ifndef QUORVIA_CORE_INTERNALS
#error "core/RecordView.h is private to the core: read and store records through the core's operations"
#endif

#include "core/Database.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include <optional>

class QSqlQuery;

namespace quorvia {

class Transaction;

/// A window's view of one table: all rows in stored order (row id order), optionally narrowed
/// to the rows whose column equals a value, with one current row whose columns are read and set
/// by name. Changes are stored only by writeRow(); reread() drops them. Every operation reads the
/// table as it is now, so a row stored by another view is found by the next lookup. Values are
/// always bound, never spliced into SQL.
///
/// A column the table does not have is a fault in the calling code, never a value: it is
/// refused loudly (an assertion in debug builds and whenever QUORVIA_STRICT_CHECKS is set, as
/// the tests run; a logged error otherwise), reads as null, and makes the next writeRow() fail.
class RecordView {
public:
    RecordView(DatabaseKind kind, const QString& table);
    /// A view over another open connection (an exchange file, for instance).
    RecordView(const QString& connectionName, const QString& table);
    ~RecordView();
    // A view may have joined an open transaction; a copy would not be known to it.
    RecordView(const RecordView&) = delete;
    RecordView& operator=(const RecordView&) = delete;

    const QString& table() const { return m_table; }
    const QStringList& columns() const { return m_columns; }
    bool hasColumn(const QString& column) const;

    /// Number of rows in the view (narrowed by the selection, if any).
    int count() const;
    /// True when the view has no row; cheaper than count() on a large table.
    bool isEmpty() const;

    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();

    /// Narrows the view to rows whose column equals the value; the first becomes current.
    /// Returns false (and leaves no current row) when none matches or the column is unknown.
    bool selectBy(const QString& column, const QVariant& value);
    bool isSelected() const { return m_filterColumn.has_value(); }
    /// Inside a Transaction: keeps other connections from changing the rows whose column equals
    /// the value until the transaction ends, so that what is read next is what a write replaces
    /// (SELECT ... FOR UPDATE on a server; a SQLite file's transaction refuses a write over a row
    /// committed by another connection after it read, so there is nothing to do). False, with
    /// lastError(), when the lock could not be taken.
    bool lockRowsWhere(const QString& column, const QVariant& value);

    /// Starts a new, empty row; nothing is stored until writeRow().
    void addRow();
    bool isNewRow() const { return m_isNew; }

    /// Stores the changed columns of the current row (new or existing) in one statement. A stored
    /// row is found by its row number and, in a table of codes, by the code it was read with; a
    /// row no longer there is a failure (lastWriteFoundNoRow()), never another row written. Inside
    /// an open Transaction the changes stay pending until it commits: when the commit fails or
    /// the transaction is rolled back, the view is again on its row (a new row again new) with
    /// the same columns to store, as long as it did not move to another row meanwhile.
    bool writeRow();
    /// Removes the current row; the next row of the view (if any) becomes current.
    bool deleteRow();
    /// Drops unstored changes and any selection, and reads the table again from its first row.
    void reread();

    /// True while there is a current row (a stored one or a new one).
    bool hasRow() const { return m_isNew || m_rowId.has_value(); }
    std::optional<qint64> rowId() const { return m_rowId; }

    /// Column of the current row; null when there is no row or the value is empty.
    QVariant value(const QString& column) const;
    /// Column of the current row as text; empty for null.
    QString text(const QString& column) const;
    /// Sets a column of the current row; an empty text stores null. With no current row the
    /// value is dropped and writeRow() fails, so a caller only needs to check writeRow().
    void setValue(const QString& column, const QVariant& value);
    bool isModified() const { return !m_dirty.isEmpty(); }

    QString lastError() const { return m_lastError; }
    /// True when the last writeRow() failed because a unique key (a subject code on a server)
    /// was taken by a row stored meanwhile, perhaps by another workstation.
    bool lastWriteWasDuplicate() const { return m_duplicateKey; }
    /// True when the last writeRow() or deleteRow() found its row no longer there: removed
    /// meanwhile (perhaps by another workstation), or its row number now another code's.
    bool lastWriteFoundNoRow() const { return m_rowGone; }

private:
    QSqlDatabase db() const;
    /// Runs the connection's prepared statement of the text with the values; null (with the
    /// error noted) when it fails. The caller finish()es it once read.
    QSqlQuery* run(const QString& sql, const QVariantList& values) const;
    QVariantList filterValues() const;
    void readColumns();
    QString whereClause(const QString& extra) const;
    /// The condition that finds the current stored row, and its values.
    QString rowCondition(QVariantList* values) const;
    /// The column's name as the table spells it; refuses an unknown one (see above).
    std::optional<QString> knownColumn(const QString& column, const char* operation) const;
    bool load(const QString& extraCondition, const QVariantList& extraValues, bool descending);
    void clearRow();
    friend class Transaction;
    void transactionEnded(bool committed);

    std::optional<DatabaseKind> m_kind;
    QString m_connection;
    QString m_table;
    QStringList m_columns;
    QString m_selectList; // the columns, quoted, for reading a row
    std::optional<QString> m_filterColumn;
    QVariant m_filterValue;
    std::optional<qint64> m_rowId;
    bool m_isNew = false;
    QHash<QString, QVariant> m_values;
    QStringList m_dirty;
    std::optional<QString> m_refusedColumn; // set on the current row, so it cannot be stored
    mutable QString m_lastError;
    bool m_duplicateKey = false;
    bool m_rowGone = false;
    // The table's code column (a subject's or a question's), if it has one, and the value the
    // current row holds there as stored: with the row number, it names the row to write.
    QString m_codeColumn;
    QVariant m_storedCode;

    // What the view wrote inside a transaction that has not ended yet.
    struct Written {
        bool wasNew = false;
        QStringList columns;
        qint64 rowId = 0;
        QVariant storedCode; // before the transaction
    };
    std::optional<Written> m_written;
    Transaction* m_transaction = nullptr;
};

} // namespace quorvia
