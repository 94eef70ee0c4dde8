#pragma once

// The texts of the about window. The credit lines after the first and the ticker sentence are
// the maker's own words.

namespace quorvia::aboutwindow {

inline constexpr char16_t Caption[] = u"about";
inline constexpr char16_t ExitCaption[] = u"خروج";

// Credit slots 1 … 7; slots 8 … 11 stay empty.
inline constexpr char16_t ProductLabel[] = u"نام نرم افزار:";
inline constexpr char16_t ProductName[] = u"Quorvia (کوئورویا) نسخه %1.%2";
inline constexpr char16_t Purpose[] =
    u"ابزاری برای آزمون و گزارش در کلینیک‌های روان‌شناسی";
inline constexpr char16_t Messaging[] = u"کانال اطلاع‌رسانی در تلگرام: %1";
inline constexpr char16_t Contact[] =
    u"پشتیبانی و ارتباط با ما از طریق وب‌سایت";
inline constexpr char16_t WebSite[] = u"وب‌سایت: %1";
inline constexpr char16_t Shop[] = u"فروشگاه اینترنتی: %1";

// Latin, without dots: the ticker uses dots as word separators while it assembles the sentence.
inline constexpr char16_t TickerSentence[] = u"Designed and developed by the Quorvia team";

} // namespace quorvia::aboutwindow
