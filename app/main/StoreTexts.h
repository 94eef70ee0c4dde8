#pragma once

#include <QString>

// What the main window's panels say when something could not be stored. The user's entries stay
// on screen, so that they can be stored again.

namespace quorvia::storetexts {

using namespace Qt::StringLiterals;

inline const QString StoreFailed = u"ذخيره اطلاعات انجام نشد"_s;
inline const QString ThemeNotStored =
    u"ذخيره اطلاعات انجام نشد: شماره تم ذخيره نشد و برنامه بار ديگر با تم قبلي باز مي شود"_s;
inline const QString VerificationOptionNotStored =
    u"ذخيره اطلاعات انجام نشد: تنظيم تأييد پاسخنامه پيش از نمره گذاري تغيير نكرد"_s;
inline const QString VerificationOptionUnread = u"تنظيم تأييد پاسخنامه پيش از نمره گذاري خوانده نشد"_s;
inline const QString LogoFlagNotStored = u"ذخيره اطلاعات انجام نشد: وضعيت نمايش آرم تغيير نكرد"_s;

} // namespace quorvia::storetexts
