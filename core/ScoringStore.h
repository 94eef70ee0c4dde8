#pragma once

#include "core/ResponseCheck.h"
#include "core/ScaleScores.h"
#include "core/StoreResult.h"
#include "core/SubjectRecord.h"

#include <QString>

#include <optional>

namespace quorvia {

/// A subject's IDE row as it was read: which stored row, and what it held.
struct SubjectRow {
    qint64 rowId = 0;
    SubjectRecord record;
};

/// A subject picked for scoring: its code as stored, the scores of its answer sheet, how the sheet
/// was answered, and its IDE row. Without an IDE row (an Answer row of its own) the scores have
/// nowhere to be stored.
struct ScoringSubject {
    QString code;
    ScaleScores scores;
    ResponseCheck check;
    std::optional<SubjectRow> row;
};

/// Where the scoring window reads a subject's answers and stores its scores.
class ScoringStore {
public:
    /// Scores the Answer row of a code as stored (the first in stored order) and reads the
    /// subject's IDE row. NotFound when the code has no Answer row; InUse or ReadFailed when it
    /// could not be read; an IDE row that cannot be read counts as none.
    static StoreResult<ScoringSubject> load(const QString& code);

    /// Stores, in one transaction, the columns in which `wanted` (identity and scores) differs
    /// from the row as it was read, into that same row. With no difference nothing is done.
    /// Gone when the row was removed meanwhile or its row number now holds another code;
    /// Changed (detail: the columns) when another workstation changed a column this store
    /// changes since the row was read, and nothing is stored; WriteFailed when the store refused the change
    /// (nothing of it was stored).
    static StoreOutcome store(const SubjectRow& asRead, const SubjectRecord& wanted);

    /// Whether the code still has an Answer row (looked up afresh). ReadFailed when the table
    /// could not be read.
    static StoreResult<bool> hasAnswerRow(const QString& code);
};

} // namespace quorvia
