#pragma once

#include "core/SubjectLookup.h"

class QWidget;

namespace quorvia {

/// When another program holds the database (a copy of it opened in a database tool, an exclusive
/// lock), or the read itself failed (the server gone), a lookup finds nothing though the subject
/// may well be there: the user is told so (and, for a held database, asked whether to try
/// again), never told that there is no such subject.
class StoreInUse {
public:
    /// Says that the database is in use; true when the user asks to try again.
    static bool askRetry(QWidget* parent);
    /// Says that the records could not be read.
    static void tellReadFailed(QWidget* parent);

    /// Runs the lookup, again for as long as the database is in use and the user asks to try
    /// again. An outcome for which told() holds has been said to the user: nothing more is to be
    /// said.
    template <typename Lookup> static SubjectLookup::Result find(QWidget* parent, Lookup lookup)
    {
        for (;;) {
            SubjectLookup::Result found = lookup();
            if (found.outcome == SubjectLookup::Outcome::ReadFailed)
                tellReadFailed(parent);
            if (found.outcome != SubjectLookup::Outcome::InUse || !askRetry(parent))
                return found;
        }
    }

    /// Whether find() ended on a failure it told the user of.
    static bool told(const SubjectLookup::Result& found)
    {
        return found.outcome == SubjectLookup::Outcome::InUse ||
               found.outcome == SubjectLookup::Outcome::ReadFailed;
    }
};

} // namespace quorvia
