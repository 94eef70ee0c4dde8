#pragma once

#include "core/AnswerSheet.h"
#include "core/SheetVerification.h"
#include "core/StoreResult.h"

#include <QMap>

#include <optional>

namespace quorvia {

/// Reads and stores whether a subject's sheet was verified by a second entry. A sheet is single
/// entry until verified, and again once any of its responses is changed (every store of the
/// Answer row clears the mark in its own transaction) or the subject is removed.
class SheetVerificationStore {
public:
    /// The sheet's verification; none while it is single entry. ReadFailed / InUse when the
    /// store cannot be read.
    static StoreResult<std::optional<SheetVerification>> read(const QString& storedCode);

    /// Stores the outcome of a second entry in one transaction: for each item where `first`
    /// (the sheet as loaded when the second entry began) and `second` differ, the response
    /// `chosen` for it, and the sheet's verification by `who`. Nothing is stored when:
    /// the stored sheet no longer equals `first` (Invalid, where = the first item that changed);
    /// `chosen` does not name exactly the differing items (Invalid, where = the item);
    /// the subject's Answer row is gone (Gone).
    static StoreResult<SheetVerification> verify(const AnswerSheet& first, const AnswerSheet& second,
                                                 const QMap<int, Response>& chosen, const QString& who);

    /// The name of the user the program runs as, for the verification's "who".
    static QString systemUser();
};

} // namespace quorvia
