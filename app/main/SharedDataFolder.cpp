#include "main/SharedDataFolder.h"

#include "core/AppDir.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace quorvia {

void SharedDataFolder::apply()
{
#ifdef Q_OS_UNIX
    struct stat folder {};
    if (::stat(QFile::encodeName(dataDir()).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode) ||
        (folder.st_mode & S_ISGID) == 0)
        return;
    // The databases, their journals, the logo, the skin choice, the backups' folder: each made
    // by whichever member of staff gets there first.
    const mode_t current = ::umask(0);
    ::umask(current & ~S_IWGRP);
#endif
}

} // namespace quorvia
