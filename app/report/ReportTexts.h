#pragma once

// The fixed texts of the printed reports, exactly as the clinic sees them.

namespace quorvia::reporttexts {

// Score sheet.
inline constexpr char16_t ScoreSheetTitle[] = u"گزارش نتيجه تست رويکرد طرحواره - محور يانگ فرم 75 سوالي";
inline constexpr char16_t FirstNameCaption[] = u"نام ";
inline constexpr char16_t LastNameCaption[] = u"نام خانوادگي";
inline constexpr char16_t AgeCaption[] = u"سن";
inline constexpr char16_t EducationCaption[] = u"ميزان تحصيلات";
inline constexpr char16_t DateCaption[] = u"تاريخ";
inline constexpr char16_t AddressPrefix[] = u"آدرس: ";
// Shown when the sheet was already printed for this selection.
inline constexpr char16_t NotReady[] =
    u"ابتدا روي انتخاب ـزمودني کليک کرده سپس کد آزمودني را وارد کنيد بعد روي پرينت کليک کنيد ";

// Chart report and detailed-scores report (same header).
inline constexpr char16_t ChartTitle[] = u"پرسشنامه طرحواره محور يانگ فرم 75سوالي ";
inline constexpr char16_t ChartDateCaption[] = u"تاريخ:";
inline constexpr char16_t ChartNameCaption[] = u"نام و نام خانوادگي:";
inline constexpr char16_t ChartAgeCaption[] = u"سن:";
inline constexpr char16_t ChartGenderCaption[] = u"جنس:";
inline constexpr char16_t ChartMaritalCaption[] = u"تاهل:";
inline constexpr char16_t ChartEducationCaption[] = u"ميزان تحصيلات";
inline constexpr char16_t ChartUnansweredCaption[] = u"تعداد سوالات بدون پاسخ:";

// Detailed-scores table headers.
inline constexpr char16_t SchemasHeader[] = u"طرحواره ها";
inline constexpr char16_t FivesHeader[] = u"عباراتي که نمره آنها 5 مي باشد";
inline constexpr char16_t SixesHeader[] = u"عباراتي که نمره آنها 6 مي باشد";

} // namespace quorvia::reporttexts
