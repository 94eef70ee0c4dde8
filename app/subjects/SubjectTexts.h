#pragma once

// The texts the subject directory shows, exactly as the clinic sees them.

namespace quorvia::subjects {

inline constexpr char16_t WindowCaption[] = u"کد آزمودني";
inline constexpr char16_t FNameLabel[] = u" :نام ";
inline constexpr char16_t LNameLabel[] = u" :نام خانوادگي";
inline constexpr char16_t GroupLabel[] = u" :گروه";
inline constexpr char16_t DeletionCaption[] = u"حذف کردن آزمودني";
inline constexpr char16_t CodeLabel[] = u"کد آزمودني را وارد کنيد";
inline constexpr char16_t DeleteCaption[] = u"حذف ";
inline constexpr char16_t ExitCaption[] = u"خروج";
inline constexpr char16_t CodeMissing[] = u"شما بايد شماره آزمودني مورد نظر را وارد كنيد";
inline constexpr char16_t NoSuchSubject[] = u"فردي با اين کد وجود ندارد";
inline constexpr char16_t ConfirmDeletion[] = u"آيا براي حذف کردن مطمئن هستيد؟";
inline constexpr char16_t MessageTitle[] = u"پيام";
inline constexpr char16_t Deleted[] = u"حذف با موفقيت انجام گرفت";

// Column headings of the list: the caption and the search labels without their colons.
inline constexpr char16_t CodeHeading[] = u"کد آزمودني";
inline constexpr char16_t FNameHeading[] = u"نام";
inline constexpr char16_t LNameHeading[] = u"نام خانوادگي";
inline constexpr char16_t GroupHeading[] = u"گروه";

// Shown when the rows could not be removed, so that a failure is never taken for a deletion.
inline constexpr char16_t DeleteFailed[] = u"حذف آزمودني انجام نشد";

// The export of many subjects to a spreadsheet.
inline constexpr char16_t ExportCaption[] = u"خروجي اکسل";
inline constexpr char16_t ExportSubjectsFrame[] = u"آزمودني ها";
inline constexpr char16_t ExportAll[] = u"همه آزمودني ها";
inline constexpr char16_t ExportGroup[] = u"گروه";
inline constexpr char16_t ExportDates[] = u"تاريخ ثبت از";
inline constexpr char16_t ExportDatesTo[] = u"تا";
inline constexpr char16_t ExportList[] = u"آزمودني هاي فهرست فعلي";
inline constexpr char16_t ExportColumnsFrame[] = u"ستون ها";
inline constexpr char16_t ExportIdentity[] = u"مشخصات آزمودني";
inline constexpr char16_t ExportScores[] = u"نمره طرحواره ها";
inline constexpr char16_t ExportResponses[] = u"پاسخ سوالات";
inline constexpr char16_t ExportFileLabel[] = u"فايل:";
inline constexpr char16_t ExportBrowse[] = u"انتخاب فايل";
inline constexpr char16_t ExportSave[] = u"ذخيره";
inline constexpr char16_t ExportCancel[] = u"انصراف";
inline constexpr char16_t ExportFilter[] = u"Excel (*.xlsx);;CSV (*.csv)";
inline constexpr char16_t ExportNoColumns[] = u"حداقل يکي از ستون ها را انتخاب کنيد";
inline constexpr char16_t ExportBadDate[] = u"تاريخ را به شکل 1405/09/24 وارد کنيد";
inline constexpr char16_t ExportDatesReversed[] = u"تاريخ شروع بايد پيش از تاريخ پايان باشد";
inline constexpr char16_t ExportNoFile[] = u"نام فايل را وارد کنيد";
inline constexpr char16_t ExportReplace[] = u"اين فايل وجود دارد. جايگزين شود؟";
inline constexpr char16_t ExportNoSubject[] = u"آزمودني اي با اين انتخاب وجود ندارد";
inline constexpr char16_t ExportDone[] = u"خروجي با موفقيت ذخيره شد";
inline constexpr char16_t ExportCancelled[] = u"خروجي لغو شد و فايلي ذخيره نشد";
inline constexpr char16_t ExportFailed[] = u"ذخيره فايل خروجي انجام نشد.";

} // namespace quorvia::subjects
