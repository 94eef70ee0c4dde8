#pragma once

#include <QString>

// The texts of the about window. The credit lines after the first and the ticker sentence are
// the maker's own words.

namespace quorvia::aboutwindow {

using namespace Qt::StringLiterals;

inline const QString Caption = u"about"_s;
inline const QString ExitCaption = u"خروج"_s;

// Credit slots 1 … 7; slots 8 … 11 stay empty.
inline const QString ProductLabel = u"نام نرم افزار:"_s;
inline const QString ProductName = u"Quorvia (کوئورویا) نسخه %1.%2"_s;
inline const QString Purpose =
    u"ابزاری برای آزمون و گزارش در کلینیک‌های روان‌شناسی"_s;
inline const QString Messaging = u"کانال اطلاع‌رسانی در تلگرام: %1"_s;
inline const QString Contact = u"پشتیبانی و ارتباط با ما از طریق وب‌سایت"_s;
inline const QString WebSite = u"وب‌سایت: %1"_s;
inline const QString Shop = u"فروشگاه اینترنتی: %1"_s;

// Latin, without dots: the ticker uses dots as word separators while it assembles the sentence.
inline const QString TickerSentence = u"Designed and developed by the Quorvia team"_s;

} // namespace quorvia::aboutwindow
