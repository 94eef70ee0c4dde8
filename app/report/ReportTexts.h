#pragma once

#include <QString>

// The fixed texts of the printed reports, the chart window and the report preview, exactly as the
// clinic sees them.

namespace quorvia::reporttexts {

using namespace Qt::StringLiterals;

// Score sheet.
inline const QString ScoreSheetTitle = u"گزارش نتيجه تست رويکرد طرحواره - محور يانگ فرم 75 سوالي"_s;
inline const QString FirstNameCaption = u"نام "_s;
inline const QString LastNameCaption = u"نام خانوادگي"_s;
inline const QString AgeCaption = u"سن"_s;
inline const QString EducationCaption = u"ميزان تحصيلات"_s;
inline const QString DateCaption = u"تاريخ"_s;
inline const QString AddressPrefix = u"آدرس: "_s;
// Shown when the sheet was already printed for this selection.
inline const QString NotReady =
    u"ابتدا روي انتخاب ـزمودني کليک کرده سپس کد آزمودني را وارد کنيد بعد روي پرينت کليک کنيد "_s;

// Chart report and detailed-scores report (same header).
inline const QString ChartTitle = u"پرسشنامه طرحواره محور يانگ فرم 75سوالي "_s;
inline const QString ChartDateCaption = u"تاريخ:"_s;
inline const QString ChartNameCaption = u"نام و نام خانوادگي:"_s;
inline const QString ChartAgeCaption = u"سن:"_s;
inline const QString ChartGenderCaption = u"جنس:"_s;
inline const QString ChartMaritalCaption = u"تاهل:"_s;
inline const QString ChartEducationCaption = u"ميزان تحصيلات"_s;
inline const QString ChartUnansweredCaption = u"تعداد سوالات بدون پاسخ:"_s;
// The chart as the chart window draws it also names the code, education and group.
inline const QString ChartCodeCaption = u"کدآزمودني:"_s;
inline const QString ChartShortEducationCaption = u"تحصيلات:"_s;
inline const QString ChartGroupCaption = u"گروه:"_s;
inline const QString ScoreHeader = u"نمره"_s;

// Detailed-scores table headers.
inline const QString SchemasHeader = u"طرحواره ها"_s;
inline const QString FivesHeader = u"عباراتي که نمره آنها 5 مي باشد"_s;
inline const QString SixesHeader = u"عباراتي که نمره آنها 6 مي باشد"_s;

// Report titles (also the name a PDF of the report is offered under).
inline const QString ScoreSheetReportTitle = u"برگه نمرات"_s;
inline const QString ChartReportTitle = u"نمودار"_s;
inline const QString DetailReportTitle = u"ريز نمرات طرحواره ها"_s;

// Chart window (Frm3): buttons, and the identity line its document export reads.
inline const QString ChartExitCaption = u"خروج"_s;
inline const QString PrintChartCaption = u"چاپ نمودار"_s;
inline const QString PrintDetailsCaption = u"چاپ ريز نمرات طرحواره ها"_s;
inline const QString WordCaption = u"خروجي  Word"_s;
inline const QString SummaryCodePrefix = u"كد آزمودني: "_s;
inline const QString SummaryNamePrefix = u"نام و نام خانوادگي: "_s;
inline const QString SummaryAgePrefix = u"سن: "_s;
inline const QString SummaryGenderPrefix = u"جنس: "_s;
inline const QString SummaryMaritalPrefix = u"وضعيت تاهل: "_s;
inline const QString SummaryEducationPrefix = u"ميزان تحصيلات: "_s;

// Report preview window.
inline const QString PrintAction = u"چاپ"_s;
inline const QString SavePdfAction = u"ذخيره PDF"_s;
inline const QString ZoomInAction = u"بزرگ نمايي"_s;
inline const QString ZoomOutAction = u"کوچک نمايي"_s;
inline const QString FitWidthAction = u"عرض صفحه"_s;
inline const QString FitPageAction = u"کل صفحه"_s;
// Followed by a line break and the path.
inline const QString PdfNotSaved = u"فايل PDF ذخيره نشد"_s;

} // namespace quorvia::reporttexts
