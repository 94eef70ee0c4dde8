#pragma once

#include <QString>

// The texts of the main window, exactly as the clinic sees them.

namespace quorvia::mainwindow {

using namespace Qt::StringLiterals;

inline const QString Title = u"Quorvia"_s;
inline const QString Version = u"Quorvia %1.%2"_s;
inline const QString AlreadyRunning = u"برنامه در حال اجراست"_s;
inline const QString AlreadyRunningTitle = u"Warnnig"_s;

inline const QString HelpCaption = u"Help"_s;
inline const QString HelpHint = u"براي مشاهده اين قسمت بايد به اينترنت کانکت شويد"_s;
inline const QString BannerHint = u"جهت ورود به سايت کليک کنيد"_s;
inline const QString ChannelCaption = u"عضويت در کانال"_s;
inline const QString SoftwareListCaption = u"دانلود ليست نرم افزار "_s;
inline const QString ChannelNotice =
    u"براي اطلاع از آخرين به روز رساني هاي نرم افزار در کانال تلگرام %1 عضو شويد"_s;

// The menu, top to bottom: captions and the hints shown while the pointer is over a button.
inline const QString RegisterCaption = u"ثبت نام آزمودني"_s;
inline const QString RegisterHint =
    u" شما بايد هر آزمودني را ابتدا ثبت نام کرده و سپس روي دکمه اجراي تست کليک کرده و کد آزمودني را "
    u"وارد کنيد"_s;
inline const QString RunTestCaption = u"اجراي تست"_s;
inline const QString RunTestHint =
    u" جهت جواب دادن به سؤالها روي اين دکمه کليک کنيد و کد آزمودني مورد نظر را وارد کنيد "_s;
inline const QString ScoringCaption = u"کليد گذاري"_s;
inline const QString ScoringHint = u" جهت کليد گذاري روي اين دکمه کليک مي کنيد"_s;
inline const QString SubjectListCaption = u"نمايش کد آزمودني"_s;
inline const QString SubjectListHint =
    u" درصورتيکه کد آزمودني را فراموش کرده ايد با کليک بر روي  اين قسمت مي توانيد آن را بدست بياوريد"_s;
inline const QString AnswerSheetCaption = u"پاسخنامه"_s;
inline const QString SubjectFileCaption = u"فايل آزمودني"_s;
inline const QString SettingsCaption = u"تنظيمات"_s;
inline const QString SettingsHint =
    u"با کليک بر روي اين دکمه شمامي توانيد:1- تم برنامه را عوض کنيد 2- نام و آدرس کلينيک را وارد کنيد"_s;
inline const QString AboutCaption = u"درباره ما"_s;
inline const QString UpdateCaption = u"بروز رساني"_s;
inline const QString ExitCaption = u"خروج"_s;

} // namespace quorvia::mainwindow
