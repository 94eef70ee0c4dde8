#pragma once

#include "core/SubjectLookup.h"

class QWidget;

namespace quorvia {

/// When another program holds the database (a copy of it opened in a database tool, an exclusive
/// lock), a lookup finds nothing though the subject may well be there: the user is told so and
/// asked whether to try again, never told that there is no such subject.
class StoreInUse {
public:
    /// Says that the database is in use; true when the user asks to try again.
    static bool askRetry(QWidget* parent);

    /// Runs the lookup, again for as long as the database is in use and the user asks to try
    /// again. An InUse outcome returned means the user gave up: nothing more is to be said.
    template <typename Lookup> static SubjectLookup::Result find(QWidget* parent, Lookup lookup)
    {
        for (;;) {
            SubjectLookup::Result found = lookup();
            if (found.outcome != SubjectLookup::Outcome::InUse || !askRetry(parent))
                return found;
        }
    }
};

} // namespace quorvia
