#pragma once

// The texts the update window shows, exactly as the clinic sees them.

namespace quorvia::update {

inline constexpr char16_t Instruction[] =
    u"جهت به روز رساني نرم افزار ابتدا اتصال به اينترنت را چک کنيد سپس روي دکمه آپديت کليک کنيد";
inline constexpr char16_t CheckCaption[] = u"بررسي آپديت جديد";
inline constexpr char16_t ExitCaption[] = u"خروج";
inline constexpr char16_t PleaseWait[] = u"Please wait...";
inline constexpr char16_t LatestOrOffline[] =
    u"شما آخرين ورژن نرم افزار را داريد و يا اينکه ارتباط شما با اينترنت برقرار نمي باشد ";

// Shown when the updater program cannot be started, so that the window does not just stay silent.
inline constexpr char16_t UpdaterMissing[] = u"برنامه بروز رساني پيدا نشد يا اجرا نشد";

} // namespace quorvia::update
