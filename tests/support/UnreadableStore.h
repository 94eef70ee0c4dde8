#pragma once

#include <QString>

namespace quorvia::test {

/// Makes the program's records unreadable without their being held by another program: reads
/// then fail outright, not busy. On a file the subject and answer tables are renamed away; on a
/// server the server ends the program's own connection, as when the server goes away.
class UnreadableStore {
public:
    /// False, with the reason in `problem`, when the store could not be made unreadable.
    static bool make(QString* problem);
};

} // namespace quorvia::test
