#pragma once

#include <QString>

namespace quorvia {

/// Tells whether a file is a usable main database of this program (a database file, intact,
/// with every table and column), without changing it. A restore checks its source with this
/// before anything is replaced.
class MainDatabaseFile {
public:
    /// True when the file can stand in for the main database; otherwise `problem` says why.
    static bool check(const QString& path, QString* problem = nullptr);
};

} // namespace quorvia
