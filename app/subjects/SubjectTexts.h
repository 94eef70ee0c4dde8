#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The texts the subject directory shows, exactly as the clinic sees them.

namespace quorvia::subjects {

using namespace Qt::StringLiterals;

inline const QString WindowCaption = u"کد آزمودني"_s;
inline const QString FNameLabel = u" :نام "_s;
inline const QString LNameLabel = u" :نام خانوادگي"_s;
inline const QString GroupLabel = u" :گروه"_s;
inline const QString DeletionCaption = u"حذف کردن آزمودني"_s;
inline const QString CodeLabel = u"کد آزمودني را وارد کنيد"_s;
inline const QString DeleteCaption = u"حذف "_s;
inline const QString ExitCaption = u"خروج"_s;
inline const QString CodeMissing = u"شما بايد شماره آزمودني مورد نظر را وارد كنيد"_s;
inline const QString NoSuchSubject = u"فردي با اين کد وجود ندارد"_s;
inline const QString ConfirmDeletion = u"آيا براي حذف کردن مطمئن هستيد؟"_s;
// The subject the question is about, on a line of its own under it: %1 the name, %2 the code.
inline const QString DeletionSubject = u"آزمودني: %1   کد: %2"_s;
inline const QString MessageTitle = u"پيام"_s;
inline const QString Deleted = u"حذف با موفقيت انجام گرفت"_s;

// Column headings of the list: the caption and the search labels without their colons.
inline const QString CodeHeading = u"کد آزمودني"_s;
inline const QString FNameHeading = u"نام"_s;
inline const QString LNameHeading = u"نام خانوادگي"_s;
inline const QString GroupHeading = u"گروه"_s;

// Shown when the rows could not be removed, so that a failure is never taken for a deletion.
inline const QString DeleteFailed = u"حذف آزمودني انجام نشد"_s;

// The export of many subjects to a spreadsheet.
inline const QString ExportCaption = u"خروجي اکسل"_s;
inline const QString ExportSubjectsFrame = u"آزمودني ها"_s;
inline const QString ExportAll = u"همه آزمودني ها"_s;
inline const QString ExportGroup = u"گروه"_s;
inline const QString ExportDates = u"تاريخ ثبت از"_s;
inline const QString ExportDatesTo = u"تا"_s;
inline const QString ExportList = u"آزمودني هاي فهرست فعلي"_s;
inline const QString ExportColumnsFrame = u"ستون ها"_s;
inline const QString ExportIdentity = u"مشخصات آزمودني"_s;
inline const QString ExportScores = u"نمره طرحواره ها"_s;
inline const QString ExportResponses = u"پاسخ سوالات"_s;
inline const QString ExportFileLabel = u"فايل:"_s;
inline const QString ExportBrowse = u"انتخاب فايل"_s;
inline const QString ExportSave = u"ذخيره"_s;
inline const QString ExportCancel = u"انصراف"_s;
inline const QString ExportFilter = u"Excel (*.xlsx);;CSV (*.csv);;SPSS (*.sav);;Stata (*.dta)"_s;
inline const QString ExportNoColumns = u"حداقل يکي از ستون ها را انتخاب کنيد"_s;
inline const QString ExportBadDate = u"تاريخ را به شکل 1405/09/24 وارد کنيد"_s;
inline const QString ExportDatesReversed = u"تاريخ شروع بايد پيش از تاريخ پايان باشد"_s;
inline const QString ExportNoFile = u"نام فايل را وارد کنيد"_s;
inline const QString ExportReplace = u"اين فايل وجود دارد. جايگزين شود؟"_s;
inline const QString ExportNoSubject = u"آزمودني اي با اين انتخاب وجود ندارد"_s;
inline const QString ExportDone = u"خروجي با موفقيت ذخيره شد"_s;
inline const QString ExportCancelled = u"خروجي لغو شد و فايلي ذخيره نشد"_s;
inline const QString ExportFailed = u"ذخيره فايل خروجي انجام نشد."_s;
inline const QString ExportDiskFull =
    u"ديسک پر است: جاي خالي براي اين فايل نماند. جايي را خالي کنيد يا فايل را جاي ديگري ذخيره کنيد."_s;
inline const QString ExportNotAFile =
    u"اين نام يک فايل معمولي نيست (پوشه، دستگاه، لوله يا پيوندي به چيزي جز فايل). نام ديگري انتخاب کنيد."_s;
// %1: how many subjects, %2: their codes.
inline const QString ExportCut = u"متن %1 آزمودني از 32767 نويسه، بيشترين اندازه يک خانه اکسل، بلندتر بود و "
                                 u"کوتاه شد؛ پايان آن «[…]» است. کد آزمودني: %2"_s;

// The audit trail: who changed what, and when.
inline const QString AuditCaption = u"سابقه تغييرات"_s;
inline const QString AuditBySubject = u"آزمودني با کد"_s;
inline const QString AuditByDates = u"تغييرات از تاريخ"_s;
inline const QString AuditDatesTo = u"تا"_s;
inline const QString AuditShow = u"نمايش"_s;
inline const QString AuditExport = u"ذخيره CSV"_s;
inline const QString AuditFilter = u"CSV (*.csv)"_s;
inline const QString AuditNone = u"تغييري با اين انتخاب ثبت نشده است"_s;
inline const QString AuditReadFailed = u"سابقه تغييرات خوانده نشد. دوباره امتحان کنيد."_s;
inline const QString AuditInUse = u"پايگاه داده در حال استفاده است. کمي بعد دوباره امتحان کنيد."_s;
inline const QString AuditExportDone = u"فايل CSV با موفقيت ذخيره شد"_s;
inline const QString AuditExportFailed = u"فايل CSV ذخيره نشد؛ فايل قبلي دست نخورده ماند."_s;
inline const QString AuditNothingToExport = u"اول سابقه تغييرات را نمايش دهيد"_s;
// The columns of the list and of the CSV file.
inline const QStringList AuditHeadings = {
    u"تاريخ و ساعت"_s, u"رايانه"_s, u"کاربر"_s,      u"نقش در سرور"_s, u"کار"_s,
    u"کد آزمودني"_s,   u"مورد"_s,   u"مقدار قبلي"_s, u"مقدار جديد"_s,
};
// The CSV file also has the time in UTC, for sorting and for other programs.
inline const QString AuditUtcHeading = u"زمان (UTC)"_s;
// What each change did, in the order of AuditAction.
inline const QStringList AuditActionNames = {
    u"ثبت آزمودني"_s,  u"پاسخ ها"_s,           u"نمره ها"_s,  u"مشخصات"_s,         u"حذف آزمودني"_s,
    u"ورود پاسخ ها"_s, u"بازگرداني پشتيبان"_s, u"متن سوال"_s, u"تنظيمات کلينيک"_s,
};

// SPSS and Stata files code the education 1 … 6 by these levels (each with the other spellings
// clinics type for it) and keep the text as typed beside the code, under its own heading.
inline const QList<QStringList> ExportEducationLevels = {
    {u"زير ديپلم"_s, u"سيکل"_s},
    {u"ديپلم"_s},
    {u"فوق ديپلم"_s, u"کارداني"_s},
    {u"کارشناسي"_s, u"ليسانس"_s},
    {u"کارشناسي ارشد"_s, u"فوق ليسانس"_s, u"ارشد"_s},
    {u"دکتري"_s, u"دکترا"_s, u"دکتري تخصصي"_s, u"دکتراي تخصصي"_s},
};
inline const QString ExportEducationLevel = u"مقطع تحصيلي"_s;

// An export's column headings: the registration panel's labels without their colons, with the
// registration date also in the ordinary calendar; a response column is the prefix and the item.
inline const QStringList ExportIdentityHeadings = {
    u"کد آزمودني"_s, u"نام"_s,   u"نام خانوادگي"_s, u"سن"_s,   u"جنس"_s,  u"تاهل"_s,
    u"تحصيلات"_s,    u"تاريخ"_s, u"تاريخ ميلادي"_s, u"ساعت"_s, u"گروه"_s,
};
inline const QString ExportItemHeading = u"سوال "_s;

} // namespace quorvia::subjects
