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

// %1: the database file another program holds (it opened it for itself alone, or is writing it).
inline const QString DatabaseInUse =
    u"فايل بانک اطلاعات «%1» در حال حاضر در اختيار برنامه ديگري است و خوانده نشد؛ به اين فايل دست زده نشد.\n"
    u"آن برنامه را ببنديد و دوباره سعي کنيد."_s;

// %1: quorvia.ini, %2: the key its [database] section gives more than once.
inline const QString SettingGivenTwice =
    u"فايل «%1» قابل استفاده نيست: کليد %2 در بخش [database] آن بيش از يک بار آمده است.\n"
    u"به بانک اطلاعات دست زده نشد و برنامه بسته مي شود."_s;

// %1: the server, %2: the table, %3: its column of another type than the program's.
inline const QString ServerColumnType =
    u"بانک اطلاعات روي سرور «%1» قابل استفاده نيست: ستون %3 در جدول %2 از نوع ديگري است.\n"
    u"به بانک اطلاعات دست زده نشد و برنامه بسته مي شود."_s;

} // namespace quorvia::startup
