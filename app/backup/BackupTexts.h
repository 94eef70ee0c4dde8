#pragma once

// The texts of the backup window, exactly as the clinic sees them.

namespace quorvia::backup {

inline constexpr char16_t WindowCaption[] = u"Back up ...  Reastor";
inline constexpr char16_t BackupExtension[] = u".mdbB";
inline constexpr char16_t BackupFolder[] = u"Back";
inline constexpr char16_t ProductName[] = u"Quorvia";
inline constexpr char16_t NameDatePiece[] = u"در تاريخ";
inline constexpr char16_t NameTimePiece[] = u" ساعت)";
inline constexpr char16_t NameClosePiece[] = u")";
inline constexpr char16_t ChooseCaption[] = u"---";
inline constexpr char16_t BackupCaption[] = u"BACKUP";
inline constexpr char16_t RestoreCaption[] = u"REASTOR";
inline constexpr char16_t HelpCaption[] = u"راهنما";
inline constexpr char16_t ExitCaption[] = u"خروج";
inline constexpr char16_t BackupDone[] = u"نسخه پشتيبان تهيه گرديد";
inline constexpr char16_t RestoreHeading[] = u"روش بازيابي کردن اطلاعات";
inline constexpr char16_t RestoreDone[] = u"بازيابي اطلاعات انجام شد";
inline constexpr char16_t Farewell[] = u"موفق و پيروز باشيد";
inline constexpr char16_t BackupPathMissing[] = u"لطفا مسير تهيه نسخه پشتيبان را وارد کنيد";
inline constexpr char16_t ErrorTitle[] = u"خطا";
inline constexpr char16_t ReplaceQuestion[] =
    u"فايل پشتيباني با اين نام قبلا ايجاد شده آيا ميخواهيد اين فايل را جايگزين کنيد؟";
inline constexpr char16_t BackupNotMade[] = u"عدم موفقيت در تهيه نسخه پشتيبان";
inline constexpr char16_t RestorePathMissing[] = u"لطفا مسير فايل مربوطه را وارد کنيد";
inline constexpr char16_t RestoreQuestion[] = u"آيا ميخواهيد اطلاعات را بازيابي کنيد؟";
inline constexpr char16_t RestoreNotMade[] = u"عدم موفقيت در بازيابي اطلاعات ";
inline constexpr char16_t CopyFailed[] = u"اشکال در ايجاد نسخه پشتيباني";
inline constexpr char16_t OtherBackupFailureTitle[] = u"Error";
inline constexpr char16_t OtherRestoreFailure[] = u"تمامي فرم ها را ببندبد به جز فرم اصلي و اين پنجره";

// The filter of both file dialogs ("Database Backup |*.mdbB" in Qt's form).
inline constexpr char16_t BackupFilter[] = u"Database Backup (*.mdbB)";

// The help panel. The quoted messages are the ones the window shows, so they come from above.
inline constexpr char16_t HelpBackupBefore[] =
    u"اين پنجره براي تهيه نسخه پشتيبان از اطلاعات آزمودني ها و بازيابي آن است. براي تهيه نسخه پشتيبان روي "
    u"دکمه کنار BACKUP کليک کنيد، محل ذخيره فايل را انتخاب کرده و دکمه ذخيره را بزنيد، سپس روي دکمه BACKUP "
    u"کليک کنيد تا پيام «";
inline constexpr char16_t HelpBackupAfter[] =
    u"» نمايش داده شود. هر چند وقت يکبار از اطلاعات نسخه پشتيبان تهيه کنيد و پيش از نصب دوباره سيستم عامل، "
    u"نسخه پشتيبان را در درايوي غير از درايو سيستم نگه داريد و پس از نصب، آن را بازيابي کنيد.";
inline constexpr char16_t HelpRestoreBefore[] =
    u"روي دکمه کنار REASTOR کليک کنيد، آخرين فايل پشتيبان را انتخاب کرده و دکمه باز کردن را بزنيد، سپس روي "
    u"دکمه REASTOR کليک کنيد و به پرسش برنامه پاسخ بله دهيد تا پيام «";
inline constexpr char16_t HelpRestoreAfter[] = u"» نمايش داده شود.";

// Captions of the file dialogs.
inline constexpr char16_t SaveDialogCaption[] = u"محل ذخيره نسخه پشتيبان";
inline constexpr char16_t OpenDialogCaption[] = u"انتخاب فايل پشتيبان";

// Why a copy failed, beneath the copy routine's message.
inline constexpr char16_t NotEnoughSpace[] = u"فضاي خالي ديسک براي اين فايل کافي نيست";
inline constexpr char16_t SourceChanged[] = u"فايل مبدا در حين کپي تغيير کرد";
inline constexpr char16_t CopyStopped[] = u"کپي متوقف شد";

// A restore source that is not a main database of this program is refused before anything is
// touched; the reason follows on the next line.
inline constexpr char16_t NotAMainDatabase[] =
    u"فايل انتخاب شده نسخه پشتيبان بانک اطلاعات اين برنامه نيست و بازيابي انجام نشد. "
    u"اطلاعات فعلي دست نخورده باقي ماند.";
inline constexpr char16_t DamagedDatabase[] = u"فايل آسيب ديده است";
inline constexpr char16_t IncompleteDatabase[] = u"فايل ناقص است (طول آن با بانک اطلاعات درون آن نمي خواند)";
inline constexpr char16_t NotADatabaseFile[] = u"اين فايل بانک اطلاعات نيست";
inline constexpr char16_t NotATable[] = u"%1 در اين فايل جدول نيست";

// A restore that fails says so as a restore; the reason follows on the next line.
inline constexpr char16_t RestoreFailed[] =
    u"اشکال در بازيابي اطلاعات: بازيابي انجام نشد و اطلاعات فعلي دست نخورده باقي ماند.";

// Why a copy failed, in the user's words (the copy routine never passes on the system's text).
inline constexpr char16_t SourceUnreadable[] = u"فايل مبدا خوانده نشد";
inline constexpr char16_t DestinationUnwritable[] = u"فايل مقصد ساخته يا نوشته نشد";
inline constexpr char16_t DestinationIncomplete[] =
    u"فايل مقصد کامل روي ديسک نوشته نشد (شايد ديسک پر است)؛ فايل قبلي دست نخورده ماند";

// Destinations a backup never goes to; the reason follows the copy failure text.
inline constexpr char16_t DestinationNotAFile[] = u"مقصد انتخاب شده يک فايل معمولي نيست";
inline constexpr char16_t DestinationIsProgramFile[] =
    u"مقصد انتخاب شده از فايل هاي خود برنامه است و نبايد جايگزين شود";

} // namespace quorvia::backup
