#pragma once

#include "core/StoreResult.h"
#include "core/SubjectRecord.h"

#include <QString>

namespace quorvia {

/// The subjects' identities in the main database: registering a new subject, reading and
/// storing its identity, the code proposed for the next one. Each operation is one transaction.
class SubjectRegistry {
public:
    /// Stores a new subject's IDE row and an empty Answer row, both or neither. `subject.code` is
    /// taken as typed: it is stored in its one form (normalizeSubjectCode), which is returned.
    /// NoCode when nothing is left of it; Duplicate when a subject already has the code, also
    /// one stored meanwhile by another workstation (a row stored before codes were normalised
    /// counts by exactly the text it was typed with); InUse or ReadFailed when the code could not
    /// be looked up (nothing is stored); WriteFailed when nothing could be stored.
    static StoreResult<QString> registerSubject(const SubjectRecord& subject);

    /// The IDE row of the subject stored with exactly this code (scores included).
    /// NotFound when there is none; ReadFailed when the table could not be read.
    static StoreResult<SubjectRecord> readIdentity(const QString& storedCode);

    /// Stores the identity columns (all but the code) of the subject as `asRead` (readIdentity)
    /// in which `wanted` differs from it, into the row of `asRead.code`; scores are not stored.
    /// Changed (detail: the columns) when another workstation changed one of those columns since
    /// `asRead` was read: nothing is stored, and a save with the row as it is now as `asRead`
    /// stores over it on purpose. Gone when the subject is no longer there (never stored anew);
    /// WriteFailed when the store refused the change.
    static StoreOutcome saveIdentity(const SubjectRecord& asRead, const SubjectRecord& wanted);

    /// The code proposed for the next subject: one more than the number the last registered
    /// subject's code begins with, or one more again when that code is taken. Empty when no
    /// subject is registered; ReadFailed when the table could not be read.
    static StoreResult<QString> proposeCode();

    /// Whether at least one subject is registered (the Answer table has a row).
    static StoreResult<bool> hasSubjects();
};

} // namespace quorvia
