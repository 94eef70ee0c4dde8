/*
 * Words the dialogs of OldInstallationMove::offer: one question, then either Done or Failed, each
 * completed with text taken from the import report.
 */
#pragma once

#include <QString>

// What start-up says when it finds an old installation's databases.

namespace quorvia::oldinstall {

using namespace Qt::StringLiterals;

inline const QString Title = u"Quorvia"_s;
inline const QString Question =
    u"در پوشه برنامه بانک هاي اطلاعات نسخه قديمي برنامه (اکسس) هست.\n"
    u"آيا ميخواهيد اطلاعات قبلي (آزمودني ها، پاسخ ها، متن سؤال ها و مشخصات کلينيک) به نسخه جديد منتقل شود؟\n"
    u"فايل هاي قديمي با نام تازه در همين پوشه نگه داشته مي شوند.\n"
    u"اگر «خير» را بزنيد، به هيچ فايلي دست زده نمي شود و برنامه بسته مي شود."_s;
inline const QString Done = u"اطلاعات قبلي به نسخه جديد منتقل شد."_s;
// Ends with a line break because the problem is appended directly; Done has none, as its caller
// adds the blank line.
inline const QString Failed =
    u"انتقال اطلاعات قبلي انجام نشد و به فايل هاي قديمي دست زده نشد. برنامه بسته مي شود.\n"_s;

} // namespace quorvia::oldinstall
