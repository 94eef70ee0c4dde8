#pragma once

#include "core/RecordView.h"

#include <QString>

namespace quorvia {

/// Removes subjects: the IDE row of a code together with its Answer row, or nothing at all.
class SubjectDeletion {
public:
    enum class Result { Deleted, NotFound, Failed };

    SubjectDeletion();

    /// Deletes the first IDE row with the code and the first Answer row with it (a subject
    /// without one loses only its IDE row), in one transaction: when any step fails, both rows
    /// stay as they were.
    Result remove(const QString& code);

    /// The first and last name of the subject with the code, for the question before deleting;
    /// empty when there is no such row.
    QString nameOf(const QString& code);

    QString lastError() const { return m_lastError; }

private:
    RecordView m_ide;
    RecordView m_answer;
    QString m_lastError;
};

} // namespace quorvia
