#pragma once

#include <QString>

// The texts the answer-sheet window shows, exactly as the clinic sees them.

namespace quorvia::answersheet {

using namespace Qt::StringLiterals;

inline const QString WindowCaption = u"پاسخنامه"_s;
inline const QString Instructions =
    u"جهت گزينه کاملاً غلط عدد1 ، گزينه تقريباً غلط عدد 2 ، گزينه بيشتر درست است تا غلط عدد 3 ، گزينه اندکي "
    u"درست عدد 4 ، گزينه تقريباً درست عدد 5،  گزينه کاملاً درست عدد6 و گزينه هاي بدون پاسخ عدد 0 را وارد "
    u"نماييد"_s;
inline const QString SelectCaption = u"انتخاب آزمودني"_s;
inline const QString SaveCaption = u"ذخيره"_s;
inline const QString ExitCaption = u"خروج"_s;
inline const QString CodeMissing = u"شما بايد شماره آزمودني مورد نظر را وارد كنيد"_s;
inline const QString NoSuchSubject = u"فردي با اين مشخصات وجود ندارد"_s;
inline const QString SelectFirst =
    u"ابتدا کدآزمودني مورد نظر را وارد نموده سپس روي انتخاب آزمودني کليک كنيد"_s;
inline const QString Saved = u"تغييرات با موفقيت ذخيره گرديد"_s;
inline const QString SaveChangesQuestion = u"تغييرات ذخيره شود؟"_s;

// The blind second entry of a sheet.
inline const QString SecondEntryCaption = u"ورود دوم"_s;
inline const QString SecondEntryTitle = u"ورود دوم پاسخنامه (بدون ديدن ورود اول)"_s;
inline const QString SecondEntryInstructions =
    u"پاسخ هاي همين آزمودني را يک بار ديگر از روي برگه وارد کنيد. پاسخ هاي ورود اول ديده نمي شوند."_s;
inline const QString DifferencesInstructions =
    u"اين سوالات در دو ورود متفاوتند. براي هر کدام، با نگاه به برگه، پاسخ درست را انتخاب کنيد."_s;
inline const QString NoDifferences = u"دو ورود يکسانند. پاسخنامه تأييد شد."_s;
// %1: the item's number.
inline const QString DifferingItem = u"سوال %1"_s;
inline const QString FirstEntryChoice = u"ورود اول: %1"_s;
inline const QString SecondEntryChoice = u"ورود دوم: %1"_s;
inline const QString Unanswered = u"بي پاسخ"_s;
inline const QString StoreChoicesCaption = u"ثبت و تأييد"_s;
inline const QString Verified = u"پاسخنامه تأييد شد."_s;
inline const QString ChangedMeanwhile =
    u"پاسخنامه در اين فاصله تغيير کرده است. ورود دوم را دوباره انجام دهيد."_s;

// Shown when a row could not be stored, so that a failure is never taken for a save.
inline const QString StoreFailed = u"ذخيره اطلاعات انجام نشد"_s;

} // namespace quorvia::answersheet
