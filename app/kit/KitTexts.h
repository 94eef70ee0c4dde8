#pragma once

#include <QString>
#include <QStringList>

// The texts the shared window pieces show, exactly as the clinic sees them.

namespace quorvia::kit {

using namespace Qt::StringLiterals;

// The title of the program's ordinary messages.
inline const QString MessageTitle = u"پيام"_s;

// A typed, pasted or dropped text longer than its box takes; %1: how many characters it takes.
inline const QString TextTooLong =
    u"اين خانه بيش از %1 نويسه نمي پذيرد؛ متن وارد نشد و آنچه در خانه بود ماند."_s;

// A change to a subject that was deleted since it was shown (from another window, or on another
// workstation): stored nowhere, kept on screen.
inline const QString SubjectDeletedMeanwhile =
    u"اين آزمودني در اين فاصله (از پنجره ديگر يا رايانه ديگري) حذف شده است و تغييرات ذخيره نشد"_s;

// A save refused because another workstation changed the subject since the window read it:
// nothing was stored; the fields that differ follow, then the choice.
inline const QString ChangedMeanwhile =
    u"از وقتي اين پنجره اطلاعات اين آزمودني را خواند، اين اطلاعات در جاي ديگري (پنجره يا رايانه ديگري) تغيير کرده است و چيزي ذخيره نشد."_s;
inline const QString ChangedFieldsHeading = u"موارد تغيير کرده (ثبت شده در بانک / وارد شده در اين پنجره):"_s;
// %1: the field, %2: as stored now, %3: as on screen.
inline const QString ChangedFieldLine = u"%1: «%2» / «%3»"_s;
inline const QString ChangedWhatNow =
    u"مي توانيد اطلاعات ثبت شده را دوباره بخوانيد (آنچه وارد کرده ايد کنار گذاشته مي شود) يا اطلاعات خود را به جاي آن ذخيره کنيد."_s;
inline const QString ReloadCaption = u"خواندن دوباره"_s;
inline const QString StoreMineCaption = u"ذخيره اطلاعات من"_s;
inline const QString KeepCaption = u"انصراف"_s;
inline const QString EmptyValue = u"خالي"_s;
inline const QString FieldFirstName = u"نام"_s;
inline const QString FieldLastName = u"نام خانوادگي"_s;
inline const QString FieldAge = u"سن"_s;
inline const QString FieldGender = u"جنس"_s;
inline const QString FieldMarital = u"وضعيت تأهل"_s;
inline const QString FieldEducation = u"تحصيلات"_s;
inline const QString FieldDate = u"تاريخ"_s;
inline const QString FieldTime = u"ساعت"_s;
inline const QString FieldGroup = u"گروه"_s;
// %1: the scale's caption.
inline const QString FieldScore = u"نمره %1"_s;
// %1: the item's number.
inline const QString FieldItem = u"سؤال %1"_s;

// A lookup while another program holds the database: nothing could be read; the user may try
// again once that program let go of it.
inline const QString DatabaseInUse =
    u"بانک اطلاعات در حال حاضر در اختيار برنامه ديگري است و خوانده نشد. آن برنامه را ببنديد و دوباره سعي کنيد"_s;

// A read of the records that failed for another reason than a program holding the database (the
// server gone, the connection broken): nothing is known of the subject, which may well be there.
inline const QString DatabaseReadFailed =
    u"اطلاعات از بانک اطلاعات خوانده نشد (شايد اتصال به سرور قطع شده است). دوباره سعي کنيد و اگر باز هم "
    u"خوانده نشد به مسئول شبکه خبر دهيد"_s;
// Whether a subject's sheet was typed a second time and the two entries agreed.
// %1: who verified it, %2: the solar date and time.
inline const QString SheetVerified = u"پاسخنامه با ورود دوم تأييد شده است (%1، %2)"_s;
inline const QString SheetSingleEntry = u"پاسخنامه يک بار وارد شده و با ورود دوم تأييد نشده است"_s;
inline const QString SheetVerificationUnread = u"تأييد پاسخنامه خوانده نشد"_s;

inline const QStringList MaritalStatuses = {u"مجرد"_s, u"متأهل"_s, u"مطلقه"_s, u"بيوه"_s};
inline const QStringList Genders = {u"مرد"_s, u"زن"_s};
// Education as clinics type it most, on either keyboard.
inline const QStringList CommonEducation = {
    u"زير ديپلم"_s,     u"ديپلم"_s, u"فوق ديپلم"_s,    u"کارداني"_s,    u"کارشناسي"_s,     u"کارشناسي ارشد"_s,
    u"کارشناسی ارشد"_s, u"دکتري"_s, u"دکترای تخصصی"_s, u"فوق لیسانس"_s, u"كارشناسي ارشد"_s};

} // namespace quorvia::kit
