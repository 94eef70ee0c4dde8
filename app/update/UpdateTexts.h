#pragma once

#include <QString>

// The texts the update window shows, exactly as the clinic sees them.

namespace quorvia::update {

using namespace Qt::StringLiterals;

inline const QString Instruction =
    u"جهت به روز رساني نرم افزار ابتدا اتصال به اينترنت را چک کنيد سپس روي دکمه آپديت کليک کنيد"_s;
inline const QString CheckCaption = u"بررسي آپديت جديد"_s;
inline const QString ExitCaption = u"خروج"_s;
inline const QString PleaseWait = u"Please wait..."_s;
inline const QString LatestOrOffline =
    u"شما آخرين ورژن نرم افزار را داريد و يا اينکه ارتباط شما با اينترنت برقرار نمي باشد "_s;

// Shown when the updater program cannot be started, so that the window does not just stay silent.
inline const QString UpdaterMissing = u"برنامه بروز رساني پيدا نشد يا اجرا نشد"_s;

// A copy installed by the system's package manager is updated by it (apt), not by the updater.
inline const QString ByPackageManager =
    u"اين نسخه با مدير بسته هاي سيستم نصب شده است؛ بروز رساني آن هم از همان راه (apt) انجام مي شود"_s;

} // namespace quorvia::update
