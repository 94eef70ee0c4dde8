#pragma once

#include <QString>

// The texts the scoring window shows, exactly as the clinic sees them.

namespace quorvia::scoring {

using namespace Qt::StringLiterals;

inline const QString WindowCaption = u"کليد گذاري"_s;
inline const QString PrintCaption = u"پرينت"_s;
inline const QString ChartCaption = u"رسم نمودار "_s;
inline const QString SelectCaption = u"انتخاب آزمودني"_s;
inline const QString ExitCaption = u" خروج"_s;
inline const QString SaveChangesCaption = u"ذخيره تغييرات"_s;

inline const QString CodeLabel = u":کدآزمودني"_s;
inline const QString FNameLabel = u" :نام"_s;
inline const QString LNameLabel = u" :نام خانوادگي"_s;
inline const QString JensLabel = u" :جنس"_s;
inline const QString SenLabel = u" :سن"_s;
inline const QString TaaholLabel = u" :وضعيت تاهل"_s;
inline const QString TahsilLabel = u" :ميزان تحصيلات"_s;
inline const QString DateLabel = u" :تاريخ"_s;
inline const QString TimeLabel = u" :ساعت"_s;

inline const QString CodePrompt = u" كدآزمودني مورد نظر را وارد كنيد "_s;
inline const QString CodePromptTitle = u" کد آزمودني را وارد کنيد"_s;
inline const QString CodeMissing = u"شما بايد شماره آزمودني مورد نظر را وارد كنيد"_s;
inline const QString NoSuchSubject = u"فردي با اين مشخصات وجود ندارد"_s;
// Followed by a blank line and the unanswered item numbers.
inline const QString Unanswered = u"شما به سوالات زير پاسخ نداده ايد"_s;
// The chart's note: followed by CR LF and the items answered 5 or 6.
inline const QString HighResponsesNote = u"سوالات با نمره 5 يا 6 : "_s;

// How the sheet was answered, shown beside the scores.
inline const QString UnansweredCountLabel = u"سوالات بي پاسخ: "_s;
inline const QString LongestRunLabel = u"بيشترين پاسخ يکسان پشت سر هم: "_s;
// %1 answers %2 in a row from item %3.
inline const QString LongestRunValue = u"%1 بار پاسخ %2 از سوال %3"_s;
// The sheet is not fit to score: the heading, then each rule it breaks on a line of its own.
inline const QString NotFitHeading = u"هشدار: اين پاسخنامه براي نمره گذاري مناسب نيست."_s;
// %1: the most unanswered items the clinic's settings allow.
inline const QString TooManyUnansweredRule = u"بيش از %1 سوال بي پاسخ مانده است."_s;
// %1: the run of identical answers the clinic's settings do not allow.
inline const QString RunTooLongRule = u"%1 سوال يا بيشتر پشت سر هم يک پاسخ دارند."_s;

// The clinic requires sheets verified by a second entry before they are scored.
inline const QString VerificationRequired =
    u"اين پاسخنامه هنوز با ورود دوم تأييد نشده است و تنظيمات درمانگاه نمره گذاري آن را پيش از تأييد اجازه نمي دهد. ورود دوم پاسخنامه باز شود؟"_s;
inline const QString OpenSecondEntry = u"باز کردن ورود دوم"_s;
inline const QString NotNow = u"انصراف"_s;
// The clinic's options or the sheet's verification could not be read: nothing is scored.
inline const QString VerificationUnread =
    u"معلوم نشد که اين پاسخنامه تأييد شده است يا نه، پس نمره گذاري نشد. دوباره سعي کنيد"_s;

// Shown when a row could not be stored, so that a failure is never taken for a save.
inline const QString StoreFailed = u"ذخيره اطلاعات انجام نشد"_s;

} // namespace quorvia::scoring
