/*
 * Supplies the fixed wording of the main window and its panels, nearly all of it Persian, as
 * constants shared by the files that include it. Nested namespaces separate the panels, so a name
 * such as CancelCaption can occur in more than one of them with its own text. Texts holding %1, %2
 * or %3 are templates that the caller completes with QString::arg, so a rewording must keep each
 * marker and its meaning. Strings are stored in reading order, and where punctuation at their
 * edges appears depends on the layout direction of the widget showing them.
 */
#pragma once

#include <QString>

// The texts of the main window, exactly as the clinic sees them.

namespace quorvia::mainwindow {

using namespace Qt::StringLiterals;

inline const QString Title = u"Quorvia"_s;
// Two numbers joined by a dot: filled with 3 and then 1, it reads "Quorvia 3.1".
inline const QString Version = u"Quorvia %1.%2"_s;
inline const QString AlreadyRunning = u"برنامه در حال اجراست"_s;
inline const QString AlreadyRunningTitle = u"Warnnig"_s;

inline const QString HelpCaption = u"Help"_s;
inline const QString HelpHint = u"براي مشاهده اين قسمت بايد به اينترنت کانکت شويد"_s;
inline const QString BannerHint = u"جهت ورود به سايت کليک کنيد"_s;
inline const QString ChannelCaption = u"عضويت در کانال"_s;
inline const QString SoftwareListCaption = u"دانلود ليست نرم افزار "_s;
// The marker stands in the middle of the sentence, where the Telegram channel is named, so the
// text is incomplete until it is filled.
inline const QString ChannelNotice =
    u"براي اطلاع از آخرين به روز رساني هاي نرم افزار در کانال تلگرام %1 عضو شويد"_s;

// The menu, top to bottom: captions and the hints shown while the pointer is over a button.
inline const QString RegisterCaption = u"ثبت نام آزمودني"_s;
// Tells the user the order of work: register the subject, then press the run-test button and enter
// the subject's code. It quotes that button's caption, so a change to RunTestCaption has to be
// repeated here.
inline const QString RegisterHint =
    u" شما بايد هر آزمودني را ابتدا ثبت نام کرده و سپس روي دکمه اجراي تست کليک کرده و کد آزمودني را "
    u"وارد کنيد"_s;
inline const QString RunTestCaption = u"اجراي تست"_s;
inline const QString RunTestHint =
    u" جهت جواب دادن به سؤالها روي اين دکمه کليک کنيد و کد آزمودني مورد نظر را وارد کنيد "_s;
inline const QString ScoringCaption = u"کليد گذاري"_s;
inline const QString ScoringHint = u" جهت کليد گذاري روي اين دکمه کليک مي کنيد"_s;
inline const QString SubjectListCaption = u"نمايش کد آزمودني"_s;
// Points to this button as the way to recover a forgotten subject code.
inline const QString SubjectListHint =
    u" درصورتيکه کد آزمودني را فراموش کرده ايد با کليک بر روي  اين قسمت مي توانيد آن را بدست بياوريد"_s;
// This caption and the next one have no hint constant beside them, unlike the buttons above.
inline const QString AnswerSheetCaption = u"پاسخنامه"_s;
inline const QString SubjectFileCaption = u"فايل آزمودني"_s;
inline const QString SettingsCaption = u"تنظيمات"_s;
// Numbers what the user can do there, changing the theme and entering the clinic's name and
// address, inside one string; a new entry needs its own number.
inline const QString SettingsHint =
    u"با کليک بر روي اين دکمه شمامي توانيد:1- تم برنامه را عوض کنيد 2- نام و آدرس کلينيک را وارد کنيد"_s;
inline const QString AboutCaption = u"درباره ما"_s;
inline const QString UpdateCaption = u"بروز رساني"_s;
inline const QString ExitCaption = u"خروج"_s;

inline const QString BannerSubtitle = u"پرسشنامه طرحواره ها – نمره گذاري، نمودار و گزارش"_s;
// The marker takes the folder. The second line announces that the program is closing, so the text
// fits only where the program then really ends.
inline const QString FolderNotWritable =
    u"در پوشه برنامه «%1» نمي توان نوشت: پوشه قابل نوشتن نيست يا ديسک پر است.\nبرنامه بسته مي شود."_s;

// Shown when a key other than a digit is typed into a number box.
inline const QString DigitsOnly = u"شما بايد عدد وارد كنيد"_s;

} // namespace quorvia::mainwindow

// The registration panel.
namespace quorvia::mainwindow::registration {

using namespace Qt::StringLiterals;

inline const QString Heading = u"ثبت نام آزمودني"_s;
inline const QString MaritalPrompt = u"وضعيت تأهل خود را مشخص کنيد"_s;
// Spelled with the Arabic kaf, while MaritalPrompt above has the Persian one. The two look alike
// but are different characters, so a text search for one form misses the other.
inline const QString GenderPrompt = u"جنسيت را انتخاب كنيد"_s;
// The colon comes first in the string on purpose of display: laid out left to right it lands at
// the left end, which is after the word for someone reading Persian. In a right-to-left layout it
// would stand before the word. The labels below follow the same pattern.
inline const QString CodeLabel = u":کدآزمودني"_s;
inline const QString DateLabel = u" :تاريخ"_s;
inline const QString FNameLabel = u" :نام"_s;
inline const QString TimeLabel = u" :ساعت"_s;
inline const QString LNameLabel = u" :نام خانوادگي"_s;
inline const QString EducationLabel = u" :تحصيلات"_s;
inline const QString AgeLabel = u" :سن"_s;
inline const QString MaritalLabel = u" :تاهل"_s;
inline const QString GenderLabel = u" :جنس"_s;
inline const QString GroupLabel = u" :گروه"_s;
inline const QString SaveCaption = u"ذخيره"_s;
inline const QString CancelCaption = u"انصراف"_s;
// From here on each required field has its own message, so the user learns exactly which entry is
// lacking.
inline const QString CodeMissing = u"کد آزمودني را وارد کنيد"_s;
inline const QString FNameMissing = u"نام آزمودني را وارد کنيد"_s;
inline const QString LNameMissing = u"نام خانوادگي آزمودني را وارد کنيد"_s;
inline const QString GenderMissing = u"جنسيت آزمودني را مشخص کنيد"_s;
inline const QString AgeMissing = u"سن آزمودني را وارد کنيد"_s;
inline const QString MaritalMissing = u"وضعيت تاهل آزمودني را مشخص کنيد"_s;
inline const QString GroupMissing = u"گروه را مشخص کنيد"_s;
inline const QString EducationMissing = u"ميزان تحصيلات آزمودني را وارد کنيد"_s;
// Says that another person is already registered under this code; a code identifies one subject.
inline const QString CodeTaken = u"فردديگري با اين کد ثبت شده"_s;

} // namespace quorvia::mainwindow::registration

// The settings panel and the panels it opens.
namespace quorvia::mainwindow::settings {

using namespace Qt::StringLiterals;

// This text and the next are the two answers to LogoFlagLabel, show the logo or do not show it,
// and have to be reworded as a pair.
inline const QString LogoShown = u"آرم را نمايش دهد"_s;
inline const QString LogoHidden = u"آرم را نمايش ندهد"_s;
inline const QString ThemeCaption = u"تغيير تم برنامه"_s;
inline const QString DetailsCaption = u" مشخصات کلينيک"_s;
inline const QString EditorCaption = u" ويرايش سوالات"_s;
inline const QString LogoCaption = u"انتخاب آرم کلينيک"_s;
// Inside this namespace the name hides the menu's ExitCaption. The words are the same, but they
// are separate constants, and changing one leaves the other as it was.
inline const QString ExitCaption = u"خروج"_s;
inline const QString LogoFlagLabel = u"وضعيت نمايش آرم را مشخص نمائيد"_s;
inline const QString NoticeTitle = u"توجه"_s;
// Whether sheets must be typed a second time, blind, before they are scored.
inline const QString VerificationRequiredCaption = u"نمره گذاري فقط پس از تأييد پاسخنامه با ورود دوم"_s;
// The first marker is the file, the second the reason, set on a line of its own in parentheses.
// The text states that the previous logo was kept, so it is right only when nothing has been
// stored.
inline const QString LogoDamaged =
    u"تصوير «%1» کامل خوانده نشد و به عنوان آرم ذخيره نشد؛ آرم قبلي باقي ماند.\n(%2)"_s;
// Here the marker is the file that could not be written, not the picture that was chosen.
inline const QString LogoNotWritten = u"لوگو ذخيره نشد: فايل «%1» قابل نوشتن نيست"_s;
inline const QString LogoStored = u" لوگو ذخيره شد"_s;

// The theme panel.
inline const QString NextCaption = u"بعدي"_s;
// NextCaption and BackCaption also serve as a pair; the question editor has its own, with arrows.
inline const QString BackCaption = u"قبلي"_s;
inline const QString ThemeTitle = u"تغيير تم برنامه"_s;

// The clinic details panel.
inline const QString NameLabel = u":نام كلينيك "_s;
inline const QString AddressLabel = u" :آدرس"_s;
inline const QString EmailLabel = u":ايميل"_s;
inline const QString TelegramLabel = u" :تلگرام"_s;
inline const QString InstagramLabel = u":اينستاگرام"_s;
inline const QString SiteLabel = u" :سايت"_s;
inline const QString TwitterLabel = u":تويتر"_s;
inline const QString PhoneLabel = u" :تلفن"_s;
inline const QString DetailsSaveCaption = u"ذخيره "_s;
inline const QString CancelCaption = u"انصراف"_s;

} // namespace quorvia::mainwindow::settings

// The question editor.
namespace quorvia::mainwindow::questions {

using namespace Qt::StringLiterals;

// Qt's file dialog syntax: two semicolons separate the filters and the parentheses hold the
// patterns. Only the words outside the parentheses may be reworded.
inline const QString TextFileFilter = u"فايل متني (*.txt);;همه فايل‌ها (*)"_s;
inline const QString ItemLabel = u": شماره سوال  "_s;
// Angle brackets are mirrored when drawn as part of right-to-left text, so which way these arrows
// point depends on the button's layout direction.
inline const QString PreviousCaption = u"<<<قبلي"_s;
inline const QString NextCaption = u"بعدي >>>"_s;
inline const QString SaveCaption = u"ذخيره "_s;
inline const QString CloseCaption = u"بستن"_s;
inline const QString ImportCaption = u"ورود متن همه سوالات از فايل"_s;
inline const QString ExportCaption = u"ذخيره متن همه سوالات در فايل"_s;
// Hides the window's Title inside this namespace; code that means the program's name has to
// qualify it.
inline const QString Title = u"ويرايش سوالات"_s;
inline const QString Saved = u"تغييرات با موفقيت ذخيره شد"_s;
// Asked with Yes, No and Cancel, so the wording must make sense for all three: store, drop the
// changes, or stay.
inline const QString SaveChangesQuestion = u"تغييرات ذخيره شود؟"_s;
inline const QString FileCaption = u"فايل متن سوالات"_s;
// A question text longer than the test window shows whole; %1: how many characters it takes.
inline const QString QuestionTooLong =
    u"متن هر سؤال حداکثر %1 نويسه مي تواند باشد تا در صفحه اجراي تست کامل ديده شود؛ متن را کوتاه کنيد. متن ذخيره نشد."_s;
// Offered as a file name in the user's home folder, so it must hold only characters that a file
// name may contain.
inline const QString DefaultFileName = u"متن سوالات.txt"_s;
// The path goes in already wrapped as a left-to-right run, so that the Persian around it does not
// reorder its parts.
inline const QString FileNotRead = u"فايل «%1» خوانده نشد"_s;
// The closing promise that no question changed holds because the encoding is checked before
// anything is written.
inline const QString FileNotUtf8 =
    u"فايل «%1» متن UTF-8 نيست؛ آن را با رمزگذاري UTF-8 ذخيره کنيد. هيچ سوالي تغيير نکرد."_s;
// The first marker is the number of texts found, the second the number required; swapping them
// would reverse the message.
inline const QString WrongCount =
    u"در اين فايل %1 متن سوال پيدا شد؛ بايد %2 متن باشد. هيچ سوالي تغيير نکرد."_s;
// The markers are the count, a sample of the first text and a sample of the last, by which the
// user can recognise a wrong file before agreeing.
inline const QString ReplaceQuestion =
    u"%1 متن سوال پيدا شد.\n\nاولين: %2\n\nآخرين: %3\n\nمتن همه سوالات با اين متن‌ها جايگزين شود؟"_s;
// That no question changed is true only as long as QuestionTextStore::writeAll stores either all
// the texts or none.
inline const QString TextsNotStored = u"متن سوالات ذخيره نشد؛ هيچ سوالي تغيير نکرد."_s;
inline const QString TextsStored = u"متن %1 سوال ذخيره شد"_s;
inline const QString FileNotWritten = u"فايل «%1» ذخيره نشد"_s;
inline const QString FileWritten = u"متن %1 سوال در فايل ذخيره شد"_s;

} // namespace quorvia::mainwindow::questions
