#pragma once

#include <QString>

namespace quorvia {

/// The application directory: the folder of the running executable, which holds the programs,
/// the skin files and quorvia.ini.
QString appDir();

/// Points the application directory elsewhere. For tests only; an empty path restores the default.
void setAppDir(const QString& path);

/// A file name inside the application directory.
QString appFile(const QString& name);

/// The data folder: where the databases, the clinic logo, the skin choice, the caches and the
/// lock live. The application directory, unless its quorvia.ini names another as `[data] folder=`
/// (a system package names /var/lib/quorvia); a relative name is taken from the application
/// directory.
QString dataDir();

/// A file name inside the data folder.
QString dataFile(const QString& name);

} // namespace quorvia
