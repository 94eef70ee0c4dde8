#pragma once

#include <QString>

namespace quorvia {

/// The application directory: the folder of the running executable, where the databases,
/// the skin folder and the clinic logo live.
QString appDir();

/// Points the application directory elsewhere. For tests only; an empty path restores the default.
void setAppDir(const QString& path);

/// A file name inside the application directory.
QString appFile(const QString& name);

} // namespace quorvia
