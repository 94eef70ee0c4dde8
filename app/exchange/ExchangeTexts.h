/*
 * Defines the window's captions, prompts, refusals and questions as inline constants, so that the
 * sources including them share one object for each text. Some are more than wording: the file
 * filter is split by code, and a text with %1 or %2 is a template to fill before it is shown. The
 * refusals end by saying that nothing was loaded, which holds because Frmp::chooseFile checks a
 * file before copying it.
 */
#pragma once

#include <QString>

// The texts the subject file window shows, exactly as the clinic sees them.

namespace quorvia::exchange {

using namespace Qt::StringLiterals;

inline const QString ChooseSubjectCaption = u"انتخاب آزمودني"_s;
inline const QString ChooseFileCaption = u"انتخاب فايل ارسالي"_s;
inline const QString SaveCaption = u"ذخيره"_s;
inline const QString ExitCaption = u"خروج"_s;
inline const QString NameCaption = u": نام آزمودني"_s;
inline const QString DownloadCaption = u"لينك دانلود  نرم افزار آزمودني"_s;
inline const QString CodePrompt = u" Plese Insert Code "_s;
inline const QString CodePromptTitle = u"Enter Code "_s;
inline const QString CodeMissing = u"شما بايد شماره آزمودني مورد نظر را وارد كنيد"_s;
inline const QString NoSuchSubject = u"فردي با اين مشخصات وجود ندارد"_s;
// Frmp's dialogFilter() splits this at the bar and builds "File (*.QUORVIA)" for Qt, so the name
// must stay before the bar and the pattern after it.
inline const QString FileFilter = u"File|*.QUORVIA"_s;
inline const QString FileLoaded = u"فايل با موفقيت بارگذاري شد"_s;
inline const QString FileTitle = u"انتخاب فايل"_s;
// Shown when copying over the working copy fails, after the file itself has passed its checks.
inline const QString FileLoadFailed = u"در بارگذاري فايل خطايي رخ داده است"_s;
inline const QString Saved = u"اطلاعات با موفقيت ذخيره شد"_s;
inline const QString MessageTitle = u"پيام"_s;

// Refusals of a bad exchange file and of a failed import.
inline const QString NotDatabase =
    u"فايل انتخاب شده فايل آزمودني نيست (بانک اطلاعات نيست). هيچ چيز بارگذاري نشد."_s;
// A refusal must never be empty text: ExchangeFile::isValid() takes an empty problem to mean a
// good file.
inline const QString NoAnswerTable =
    u"در فايل انتخاب شده جدول پاسخ ها (Answer) نيست. هيچ چيز بارگذاري نشد."_s;
inline const QString MissingColumn =
    u"در جدول پاسخ هاي فايل انتخاب شده ستون سؤال %1 نيست. هيچ چيز بارگذاري نشد."_s;
inline const QString NoAnswerRow = u"فايل انتخاب شده هيچ رديف پاسخي ندارد. هيچ چيز بارگذاري نشد."_s;
// %1 stands for the item number and %2, inside the quotation marks, for the value found there.
inline const QString BadValue = u"پاسخ سؤال %1 در فايل انتخاب شده «%2» است؛ هر پاسخ بايد يکي از اعداد "
                                u"1 تا 6 يا خالي باشد. هيچ چيز بارگذاري نشد."_s;
inline const QString Unreadable = u"فايل انتخاب شده خوانده نشد. هيچ چيز بارگذاري نشد."_s;
inline const QString KindEmpty = u"فايل انتخاب شده خالي است و هيچ اطلاعاتي ندارد. هيچ چيز بارگذاري نشد."_s;
inline const QString KindAccessNew =
    u"فايل انتخاب شده بانک اطلاعات اکسس 2007 يا جديدتر (accdb) است، نه فايل آزمودني. هيچ چيز بارگذاري نشد."_s;
inline const QString KindZip = u"فايل انتخاب شده يک فايل فشرده (zip، مانند سند Word يا Excel) است، نه "
                               u"فايل آزمودني. هيچ چيز بارگذاري نشد."_s;
inline const QString KindPdf = u"فايل انتخاب شده يک سند PDF است، نه فايل آزمودني. هيچ چيز بارگذاري نشد."_s;
inline const QString KindPicture = u"فايل انتخاب شده يک تصوير است، نه فايل آزمودني. هيچ چيز بارگذاري نشد."_s;
inline const QString Damaged = u"فايل انتخاب شده آسيب ديده است و خوانده نشد. هيچ چيز بارگذاري نشد."_s;
// Differs from NoAnswerRow: here a row was read, but all 75 of its responses were empty.
inline const QString NoAnswers =
    u"هر 75 پاسخ فايل انتخاب شده خالي خوانده شد: فايل آسيب ديده است يا پاسخي در آن "
    u"نيست. هيچ چيز بارگذاري نشد."_s;
inline const QString NoJetReader =
    u"برنامه خواندن فايل هاي اکسس (quorviajet) کنار برنامه پيدا نشد؛ برنامه را دوباره نصب کنيد. هيچ چيز "
    u"بارگذاري نشد."_s;
// Yes runs Frmp::import(), which may then ask ReplaceQuestion; a No to that one stores nothing and
// keeps the window open.
inline const QString LeaveUnsavedQuestion = u"پاسخ هاي بارگذاري شده هنوز ذخيره نشده است. ذخيره شود؟"_s;
inline const QString SaveFailed = u"ذخيره اطلاعات انجام نشد و پاسخ هاي آزمودني تغييري نکرد."_s;
inline const QString SubjectNotReady =
    u"ذخيره اطلاعات انجام نشد: رديف پاسخ هاي آزمودني ساخته نشد. آزمودني را دوباره انتخاب کنيد."_s;
inline const QString ReplaceQuestion =
    u"اين آزمودني پاسخ هاي ذخيره شده دارد. پاسخ هاي فايل جايگزين آنها شود؟"_s;

// While a chosen file is read.
inline const QString ReadingFile = u"فايل انتخاب شده خوانده مي شود..."_s;
inline const QString CancelReading = u"انصراف"_s;

// Where the subject edition's setup program can be downloaded; shown for the clinician to pass on.
inline const QString SubjectEditionDownload = u"https://quorvia.ir/downloads/quorvia-subject-setup.exe"_s;

} // namespace quorvia::exchange
