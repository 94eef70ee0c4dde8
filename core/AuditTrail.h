#pragma once

// The store's own machinery: only the core's operations use it (ARCHITECTURE.md).
#ifndef QUORVIA_CORE_INTERNALS
#error "core/AuditTrail.h is private to the core: read and store records through the core's operations"
#endif

#include "core/AuditEntry.h"
#include "core/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace quorvia {

class RecordView;

/// The changed fields of one change, collected as an operation sets them.
class AuditChanges {
public:
    /// Keeps the columns' values of the view's current row (none for a new row) before the
    /// operation sets them...
    void before(const RecordView& view, const QStringList& columns);
    /// ... and notes each of them whose value the view now holds differs.
    void after(const RecordView& view);
    /// Notes a field that changed, however it was stored.
    void note(const QString& field, const std::optional<QString>& before,
              const std::optional<QString>& after);
    bool isEmpty() const { return m_changes.isEmpty(); }
    const QList<FieldChange>& list() const { return m_changes; }

private:
    QList<FieldChange> m_changes;
    QList<std::pair<QString, std::optional<QString>>> m_before;
};

/// Writes one row of the audit trail on the connection of `kind`, inside the transaction the
/// operation has open there, so that the row is stored with the change or not at all.
class AuditTrail {
public:
    static bool write(DatabaseKind kind, AuditAction action, const QString& code, const AuditChanges& changes,
                      QString* error);
    /// The changes as stored (JSON), and back.
    static QString encode(const QList<FieldChange>& changes);
    static QList<FieldChange> decode(const QString& text);
    /// The operating-system user this program runs as.
    static QString osUser();
};

} // namespace quorvia
