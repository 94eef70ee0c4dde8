#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quorvia {

/// What a change of the records did.
enum class AuditAction {
    Register,
    Answers,
    Scores,
    Identity,
    Delete,
    Import,
    Restore,
    QuestionText,
    ClinicSettings
};

/// One field of a change: its value before and after (none: there was no value, or no row).
struct FieldChange {
    QString field;
    std::optional<QString> before;
    std::optional<QString> after;
    bool operator==(const FieldChange&) const = default;
};

/// One row of the audit trail: one change of the records.
struct AuditEntry {
    QDateTime at; ///< UTC
    QString workstation;
    QString osUser;
    QString dbRole; ///< the server's role; empty on a file
    AuditAction action = AuditAction::Register;
    QString code; ///< the subject's code; empty for what is no subject's (settings)
    /// The fields it changed; a restore names its backup file as the field "backup".
    QList<FieldChange> changes;

    /// The action's name as stored ("register", "answers", ...); for files and the log.
    static QString actionName(AuditAction action);
    static std::optional<AuditAction> actionFromName(const QString& name);
};

} // namespace quorvia
