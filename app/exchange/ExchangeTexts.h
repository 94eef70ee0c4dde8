#pragma once

// The texts the subject file window shows, exactly as the clinic sees them.

namespace quorvia::exchange {

inline constexpr char16_t ChooseSubjectCaption[] = u"انتخاب آزمودني";
inline constexpr char16_t ChooseFileCaption[] = u"انتخاب فايل ارسالي";
inline constexpr char16_t SaveCaption[] = u"ذخيره";
inline constexpr char16_t ExitCaption[] = u"خروج";
inline constexpr char16_t NameCaption[] = u": نام آزمودني";
inline constexpr char16_t DownloadCaption[] = u"لينك دانلود  نرم افزار آزمودني";
inline constexpr char16_t CodePrompt[] = u" Plese Insert Code ";
inline constexpr char16_t CodePromptTitle[] = u"Enter Code ";
inline constexpr char16_t CodeMissing[] = u"شما بايد شماره آزمودني مورد نظر را وارد كنيد";
inline constexpr char16_t NoSuchSubject[] = u"فردي با اين مشخصات وجود ندارد";
inline constexpr char16_t FileFilter[] = u"File|*.QUORVIA";
inline constexpr char16_t FileLoaded[] = u"فايل با موفقيت بارگذاري شد";
inline constexpr char16_t FileTitle[] = u"انتخاب فايل";
inline constexpr char16_t FileLoadFailed[] = u"در بارگذاري فايل خطايي رخ داده است";
inline constexpr char16_t Saved[] = u"اطلاعات با موفقيت ذخيره شد";
inline constexpr char16_t MessageTitle[] = u"پيام";

// Refusals of a bad exchange file and of a failed import.
inline constexpr char16_t NotDatabase[] =
    u"فايل انتخاب شده فايل آزمودني نيست (بانک اطلاعات نيست). هيچ چيز بارگذاري نشد.";
inline constexpr char16_t NoAnswerTable[] =
    u"در فايل انتخاب شده جدول پاسخ ها (Answer) نيست. هيچ چيز بارگذاري نشد.";
inline constexpr char16_t MissingColumn[] =
    u"در جدول پاسخ هاي فايل انتخاب شده ستون سؤال %1 نيست. هيچ چيز بارگذاري نشد.";
inline constexpr char16_t NoAnswerRow[] = u"فايل انتخاب شده هيچ رديف پاسخي ندارد. هيچ چيز بارگذاري نشد.";
inline constexpr char16_t BadValue[] = u"پاسخ سؤال %1 در فايل انتخاب شده «%2» است؛ هر پاسخ بايد يکي از اعداد "
                                       u"1 تا 6 يا خالي باشد. هيچ چيز بارگذاري نشد.";
inline constexpr char16_t Unreadable[] = u"فايل انتخاب شده خوانده نشد. هيچ چيز بارگذاري نشد.";
inline constexpr char16_t KindEmpty[] =
    u"فايل انتخاب شده خالي است و هيچ اطلاعاتي ندارد. هيچ چيز بارگذاري نشد.";
inline constexpr char16_t KindAccessNew[] =
    u"فايل انتخاب شده بانک اطلاعات اکسس 2007 يا جديدتر (accdb) است، نه فايل آزمودني. هيچ چيز بارگذاري نشد.";
inline constexpr char16_t KindZip[] = u"فايل انتخاب شده يک فايل فشرده (zip، مانند سند Word يا Excel) است، نه "
                                      u"فايل آزمودني. هيچ چيز بارگذاري نشد.";
inline constexpr char16_t KindPdf[] =
    u"فايل انتخاب شده يک سند PDF است، نه فايل آزمودني. هيچ چيز بارگذاري نشد.";
inline constexpr char16_t KindPicture[] =
    u"فايل انتخاب شده يک تصوير است، نه فايل آزمودني. هيچ چيز بارگذاري نشد.";
inline constexpr char16_t Damaged[] = u"فايل انتخاب شده آسيب ديده است و خوانده نشد. هيچ چيز بارگذاري نشد.";
inline constexpr char16_t NoJetReader[] =
    u"برنامه خواندن فايل هاي اکسس (quorviajet) کنار برنامه پيدا نشد؛ برنامه را دوباره نصب کنيد. هيچ چيز "
    u"بارگذاري نشد.";
inline constexpr char16_t SaveFailed[] = u"ذخيره اطلاعات انجام نشد و پاسخ هاي آزمودني تغييري نکرد.";
inline constexpr char16_t SubjectNotReady[] =
    u"ذخيره اطلاعات انجام نشد: رديف پاسخ هاي آزمودني ساخته نشد. آزمودني را دوباره انتخاب کنيد.";
inline constexpr char16_t ReplaceQuestion[] =
    u"اين آزمودني پاسخ هاي ذخيره شده دارد. پاسخ هاي فايل جايگزين آنها شود؟";

// Where the subject edition's setup program can be downloaded; shown for the clinician to pass on.
inline constexpr char16_t SubjectEditionDownload[] =
    u"https://quorvia.ir/downloads/quorvia-subject-setup.exe";

} // namespace quorvia::exchange
