#pragma once

#include <QString>

namespace quorvia {

/// Where a backup may be written. Never over the program's own files (its databases, their
/// journals, the logo, the skins, the program itself: any file of the application directory or
/// its skin folder but an earlier backup), reached directly, through a link or as a second name
/// of the same file; and never over anything that is not a regular file (a device, a pipe, a
/// folder).
class BackupDestination {
public:
    /// True when a backup may go to `path`; otherwise `problem` says why, in the user's words.
    static bool check(const QString& path, QString* problem = nullptr);
};

} // namespace quorvia
