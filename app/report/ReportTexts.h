#pragma once

#include <QString>

// The fixed texts of the printed reports, exactly as the clinic sees them.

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

// Detailed-scores table headers.
inline const QString SchemasHeader = u"طرحواره ها"_s;
inline const QString FivesHeader = u"عباراتي که نمره آنها 5 مي باشد"_s;
inline const QString SixesHeader = u"عباراتي که نمره آنها 6 مي باشد"_s;

} // namespace quorvia::reporttexts
