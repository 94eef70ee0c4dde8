#pragma once

#include <QString>

namespace quorvia {

/// Finds a registered subject by a code as the user typed it. The code is normalised first
/// (normalizeSubjectCode); a row stored before codes were normalised is still found by exactly
/// the text it was stored with.
class SubjectLookup {
public:
    /// The row whose existence makes the subject known to the calling window.
    enum class Needs { AnswerRow, SubjectRow };
    enum class Outcome {
        Found,
        NoCode,     // nothing left of the typed code
        NotFound,   // no row of the needed table holds the code
        InUse,      // another program holds the database: nothing could be looked up; try again
        ReadFailed, // the read itself failed (the server gone, a broken connection): nothing is known
    };

    struct Result {
        Outcome outcome = Outcome::NotFound;
        /// The code as stored in the row found; use it for every further lookup.
        QString code;
        bool hasSubjectRow = false;
        bool hasAnswerRow = false;
        bool found() const { return outcome == Outcome::Found; }
    };

    /// Looks the code up in the main database; only reads (AnswerSheetStore gives a subject its
    /// missing Answer row).
    static Result find(const QString& typed, Needs needs);
};

} // namespace quorvia
