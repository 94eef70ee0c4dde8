#pragma once

#include "core/Questionnaire.h"
#include "core/Response.h"
#include "core/StoreResult.h"

#include <QString>

#include <array>

namespace quorvia {

/// Puts the responses of an exchange sheet (read and checked from a file) into a subject's
/// answer sheet. Codes are as stored (SubjectLookup::Result::code), not as typed.
class ExchangeSheetImport {
public:
    using Responses = std::array<Response, ItemCount>;

    /// Whether the subject's Answer row holds anything in an item's column, which an import
    /// would replace; false when there is no such row. ReadFailed when the store could not be read.
    static StoreResult<bool> hasStoredAnswers(const QString& storedCode);

    /// Stores the 75 responses in the subject's Answer row, in one transaction. Gone when that
    /// row is no longer there (it is not made again); WriteFailed when the store refused the
    /// change.
    static StoreOutcome store(const QString& storedCode, const Responses& responses);
};

} // namespace quorvia
