#pragma once

#include <QString>

// What the start before the main window says about the files of the application directory and
// the databases, when it cannot go on with them as they are.

namespace quorvia::startup {

using namespace Qt::StringLiterals;

// %1: the lock's path. Something else than a file of its own (a link, a pipe) has its name.
inline const QString LockNotAFile =
    u"«%1» فايل قفل برنامه نيست (پيوند به فايل ديگري است يا اصلاً فايل نيست) و برنامه به آن دست نمي زند.\n"
    u"آن را از پوشه برنامه برداريد و برنامه را دوباره اجرا کنيد. برنامه بسته مي شود."_s;

} // namespace quorvia::startup
