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

// A lookup while another program holds the database: nothing could be read; the user may try
// again once that program let go of it.
inline const QString DatabaseInUse =
    u"بانک اطلاعات در حال حاضر در اختيار برنامه ديگري است و خوانده نشد. آن برنامه را ببنديد و دوباره سعي کنيد"_s;

// A read of the records that failed for another reason than a program holding the database (the
// server gone, the connection broken): nothing is known of the subject, which may well be there.
inline const QString DatabaseReadFailed =
    u"اطلاعات از بانک اطلاعات خوانده نشد (شايد اتصال به سرور قطع شده است). دوباره سعي کنيد و اگر باز هم "
    u"خوانده نشد به مسئول شبکه خبر دهيد"_s;

inline const QStringList MaritalStatuses = {u"مجرد"_s, u"متأهل"_s, u"مطلقه"_s, u"بيوه"_s};
inline const QStringList Genders = {u"مرد"_s, u"زن"_s};
// Education as clinics type it most, on either keyboard.
inline const QStringList CommonEducation = {
    u"زير ديپلم"_s,     u"ديپلم"_s, u"فوق ديپلم"_s,    u"کارداني"_s,    u"کارشناسي"_s,     u"کارشناسي ارشد"_s,
    u"کارشناسی ارشد"_s, u"دکتري"_s, u"دکترای تخصصی"_s, u"فوق لیسانس"_s, u"كارشناسي ارشد"_s};

} // namespace quorvia::kit
