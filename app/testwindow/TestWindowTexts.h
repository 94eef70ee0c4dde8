/*
 * Holds the wording of the test window and of the prompts that lead to it as shared string
 * constants. FrmTest.cpp and TestWindowLauncher.cpp pull in the whole namespace, and with it the
 * _s literal suffix. Being inline, each constant is one object however many sources include the
 * header.
 */
#pragma once

#include <QString>

// The texts the test window shows, exactly as the clinic sees them.

namespace quorvia::testwindow {

using namespace Qt::StringLiterals;

inline const QString WindowCaption = u"صفحه اجراي تست"_s;
inline const QString Heading = u"رويکرد طرحواره - محور"_s;
// The pieces join into one string with nothing between them, so each but the last ends in a space
// to keep the words apart. The label wraps the text at its own width.
inline const QString Instructions =
    u"اين تست حاوي جمله هايي است که يک شخص ممکن است براي توصيف خودش از آنها استفاده کند لطفاً هر جمله را با "
    u"دقت بخوانيد و ببينيد تا چه حد توصيف درستي از شما بدست مي دهد اگر شما براي پاسخ دادن خاطر جمع نيستيد بر "
    u"پايه چيزي که احساس مي کنيد جواب دهيد نه بر پايه آنچه فکر مي کنيد درست است اگر دوست داريد جمله را طوري "
    u"بازنويسي کنيدکه در مورد شما درست تر باشد و ببينيد جمله چقدر در مورد شما درست است سپس يکي از گزينه ها "
    u"را انتخاب کنيد"_s;
inline const QString StartCaption = u"شروع"_s;
inline const QString SaveIdentityCaption = u"ذخيره "_s;
inline const QString PreviousCaption = u"قبلي"_s;
inline const QString NextCaption = u"بعدي"_s;
inline const QString SaveAndExitCaption = u"ذخيره و خروج"_s;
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
inline const QString CodePromptTitle = u"Enter Code "_s;
inline const QString CodeMissing = u"شما بايد شماره آزمودني مورد نظر را وارد كنيد"_s;
inline const QString NoSuchSubject = u"فردي با اين مشخصات وجود ندارد"_s;
// Shown for a number beyond the items: 76 in the box brings this and then 75.
inline const QString EndMessage = u"پايان"_s;
// Previous on item 1 puts 0 in the box and keeps the item; one more press reaches -1, which shows
// this and puts 1 back.
inline const QString StartMessage = u"شروع"_s;
inline const QString IdentitySaved = u"ذخيره شد"_s;
inline const QString NumberOnly = u"شما بايد عدد وارد كنيد"_s;

// Before a test whose question texts were never entered: %1 is how many of the 75.
inline const QString PlaceholderTexts =
    u"متن %1 سؤال از 75 سؤال آزمون هنوز وارد نشده است و آزمودني به جاي آنها متن نمونه خواهد ديد. "
    u"پيش از اجراي تست، متن سؤال ها را از فايل وارد کنيد."_s;
// Offered only when runTestWindow was given an import function.
inline const QString ImportTextsCaption = u"وارد کردن متن سؤال ها"_s;
inline const QString StartAnywayCaption = u"اجراي تست با همين متن ها"_s;
inline const QString CancelCaption = u"انصراف"_s;

// Shown when a row could not be stored, so that a failure is never taken for a save.
inline const QString StoreFailed = u"ذخيره اطلاعات انجام نشد"_s;

} // namespace quorvia::testwindow
