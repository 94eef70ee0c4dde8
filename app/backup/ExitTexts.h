#pragma once

#include <QString>

// The texts of the exit confirmation, exactly as the clinic sees them.

namespace quorvia::exitwindow {

using namespace Qt::StringLiterals;

inline const QString InitialTitle = u"تهيه نسخه پشتيبان"_s;
inline const QString Question = u"آيا براي خروج از برنامه اطمينان داريد"_s;
inline const QString BlinkTitleA = u" تهيه نسخه پشتيبان"_s;
inline const QString BlinkTitleB = u"پشتيبان گيري"_s;
inline const QString ConfirmWord = u"تأيد"_s;
inline const QString CancelWord = u"انصراف"_s;

} // namespace quorvia::exitwindow
