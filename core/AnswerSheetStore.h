#pragma once

#include "core/AnswerSheet.h"
#include "core/StoreResult.h"

#include <QList>
#include <QString>

namespace quorvia {

/// Reads and stores a subject's answer sheet (its Answer row) in the main database, each call
/// one transaction. Codes are as stored (SubjectLookup::Result::code), not as typed. A subject is
/// known while an IDE row or an Answer row holds its code.
class AnswerSheetStore {
public:
    /// The sheet of the code. A subject without an Answer row loads as all unanswered, and so
    /// does a stored value that is no response (it is left as stored until that item is saved).
    /// NotFound when no subject has the code; InUse or ReadFailed when the store cannot be read.
    static StoreResult<AnswerSheet> load(const QString& storedCode);

    /// Stores all 75 responses of the sheet: an unanswered one as null, unless the column already
    /// holds an empty text. `asRead` is the sheet as loaded (see below).
    static StoreOutcome save(const AnswerSheet& asRead, const AnswerSheet& sheet);
    /// Stores only the listed items (1 … 75) of the sheet; the other columns keep what they hold.
    /// A sheet is one sitting's answers: it is stored only while the subject's stored sheet is
    /// still `asRead` (the sheet as loaded, or as last saved), every item of it, so that two
    /// workstations' answers never end up mixed. Changed (detail: the items) when another
    /// workstation stored something else meanwhile: nothing is stored, and a save with the
    /// sheet as it is now as `asRead` stores over it on purpose. A registered subject without an
    /// Answer row gets one. Gone when no row of the subject is left (it was deleted meanwhile;
    /// never stored anew); Invalid (where = the item) for an item out of range.
    static StoreOutcome save(const AnswerSheet& asRead, const AnswerSheet& sheet, const QList<int>& items);

    /// Gives a subject that has no Answer row one holding only its code; Done at once when it has
    /// one. NotFound when no subject has the code.
    static StoreOutcome addMissingRow(const QString& storedCode);
};

} // namespace quorvia
