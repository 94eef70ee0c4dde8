#pragma once

#include "core/Database.h"
#include "core/JetImport.h"

namespace quorvia {

/// An old installation's databases (Jet files under this program's database names) in the
/// application directory, and moving them over to this program's own databases.
class OldInstallation {
public:
    /// True when either database file of the application directory is a Jet 3 / Jet 4.0 file.
    static bool present();

    /// Builds the new database of every Jet file under a temporary name, then keeps each old file
    /// under a new name beside it and puts the new one in its place. When anything fails before
    /// that point, the old files are as they were and no new database is left behind.
    static ImportReport move();

    /// Removes what a move stopped part-way (the program killed) leaves beside the databases: the
    /// half-built new databases with their journals and a half-made copy of an old file. The old
    /// files themselves are never touched: they are replaced only once their copy is whole.
    static void removeLeftovers();

    /// The temporary name a new database is built under.
    static QString buildPath(DatabaseKind kind);
    /// The temporary name an old file is copied under before it takes its kept name.
    static QString keepingPath(DatabaseKind kind);
    /// The name an old file is kept under: "quorvia-old.adz", or with a number when taken.
    static QString keptPath(DatabaseKind kind);
};

} // namespace quorvia
