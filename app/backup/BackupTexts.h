#pragma once

#include <QString>

// The texts of the backup window, exactly as the clinic sees them.

namespace quorvia::backup {

using namespace Qt::StringLiterals;

inline const QString WindowCaption = u"Back up ...  Reastor"_s;
inline const QString BackupExtension = u".mdbB"_s;
inline const QString BackupFolder = u"Back"_s;
inline const QString ProductName = u"Quorvia"_s;
inline const QString NameDatePiece = u"در تاريخ"_s;
inline const QString NameTimePiece = u" ساعت)"_s;
inline const QString NameClosePiece = u")"_s;
inline const QString ChooseCaption = u"---"_s;
inline const QString BackupCaption = u"BACKUP"_s;
inline const QString RestoreCaption = u"REASTOR"_s;
inline const QString HelpCaption = u"راهنما"_s;
inline const QString ExitCaption = u"خروج"_s;
inline const QString BackupDone = u"نسخه پشتيبان تهيه گرديد"_s;
inline const QString RestoreHeading = u"روش بازيابي کردن اطلاعات"_s;
inline const QString RestoreDone = u"بازيابي اطلاعات انجام شد"_s;
inline const QString Farewell = u"موفق و پيروز باشيد"_s;
inline const QString BackupPathMissing = u"لطفا مسير تهيه نسخه پشتيبان را وارد کنيد"_s;
inline const QString ErrorTitle = u"خطا"_s;
inline const QString ReplaceQuestion =
    u"فايل پشتيباني با اين نام قبلا ايجاد شده آيا ميخواهيد اين فايل را جايگزين کنيد؟"_s;
inline const QString BackupNotMade = u"عدم موفقيت در تهيه نسخه پشتيبان"_s;
inline const QString RestorePathMissing = u"لطفا مسير فايل مربوطه را وارد کنيد"_s;
inline const QString RestoreQuestion = u"آيا ميخواهيد اطلاعات را بازيابي کنيد؟"_s;
// Under the question: what a restore does to the records there are now.
inline const QString RestoreReplaces =
    u"همه اطلاعات کنوني برنامه با اطلاعات اين نسخه پشتيبان جايگزين مي شود."_s;
inline const QString RestoreNotMade = u"عدم موفقيت در بازيابي اطلاعات "_s;
inline const QString CopyFailed = u"اشکال در ايجاد نسخه پشتيباني"_s;
inline const QString OtherBackupFailureTitle = u"Error"_s;
inline const QString OtherRestoreFailure = u"تمامي فرم ها را ببندبد به جز فرم اصلي و اين پنجره"_s;

// The filter of both file dialogs ("Database Backup |*.mdbB" in Qt's form).
inline const QString BackupFilter = u"Database Backup (*.mdbB)"_s;

// The help panel. The quoted messages are the ones the window shows, so they come from above.
inline const QString HelpBackupBefore =
    u"اين پنجره براي تهيه نسخه پشتيبان از اطلاعات آزمودني ها و بازيابي آن است. براي تهيه نسخه پشتيبان روي "
    u"دکمه کنار BACKUP کليک کنيد، محل ذخيره فايل را انتخاب کرده و دکمه ذخيره را بزنيد، سپس روي دکمه BACKUP "
    u"کليک کنيد تا پيام «"_s;
inline const QString HelpBackupAfter =
    u"» نمايش داده شود. هر چند وقت يکبار از اطلاعات نسخه پشتيبان تهيه کنيد و پيش از نصب دوباره سيستم عامل، "
    u"نسخه پشتيبان را در درايوي غير از درايو سيستم نگه داريد و پس از نصب، آن را بازيابي کنيد. "
    u"نسخه اي که روي حافظه جانبي يا پوشه مشترک مي رود را با رمز عبور رمزگذاري کنيد؛ رمز عبور در هيچ جا "
    u"نگه داشته نمي شود و اگر فراموش شود، اطلاعات آن نسخه به هيچ راهي بازيابي نمي شود."_s;
inline const QString HelpRestoreBefore =
    u"روي دکمه کنار REASTOR کليک کنيد، آخرين فايل پشتيبان را انتخاب کرده و دکمه باز کردن را بزنيد، سپس روي "
    u"دکمه REASTOR کليک کنيد و به پرسش برنامه پاسخ بله دهيد تا پيام «"_s;
inline const QString HelpRestoreAfter =
    u"» نمايش داده شود. براي نسخه پشتيبان رمزدار، رمز عبور آن پرسيده مي شود."_s;

// Captions of the file dialogs.
inline const QString SaveDialogCaption = u"محل ذخيره نسخه پشتيبان"_s;
inline const QString OpenDialogCaption = u"انتخاب فايل پشتيبان"_s;

// Why a copy failed, beneath the copy routine's message.
inline const QString NotEnoughSpace = u"فضاي خالي ديسک براي اين فايل کافي نيست"_s;
inline const QString SourceChanged = u"فايل مبدا در حين کپي تغيير کرد"_s;
inline const QString CopyStopped = u"کپي متوقف شد"_s;

// A restore source that is not a main database of this program is refused before anything is
// touched; the reason follows on the next line.
inline const QString NotAMainDatabase =
    u"فايل انتخاب شده نسخه پشتيبان بانک اطلاعات اين برنامه نيست و بازيابي انجام نشد. "
    u"اطلاعات فعلي دست نخورده باقي ماند."_s;
inline const QString DamagedDatabase = u"فايل آسيب ديده است"_s;
inline const QString IncompleteDatabase = u"فايل ناقص است (طول آن با بانک اطلاعات درون آن نمي خواند)"_s;
inline const QString NotADatabaseFile = u"اين فايل بانک اطلاعات نيست"_s;
inline const QString NotATable = u"%1 در اين فايل جدول نيست"_s;
inline const QString NotAFile = u"اين يک فايل نيست"_s;

// A restore that fails says so as a restore; the reason follows on the next line.
inline const QString RestoreFailed =
    u"اشکال در بازيابي اطلاعات: بازيابي انجام نشد و اطلاعات فعلي دست نخورده باقي ماند."_s;

// Why a copy failed, in the user's words (the copy routine never passes on the system's text).
inline const QString SourceUnreadable = u"فايل مبدا خوانده نشد"_s;
inline const QString DestinationUnwritable = u"فايل مقصد ساخته يا نوشته نشد"_s;
inline const QString DestinationIncomplete =
    u"فايل مقصد کامل روي ديسک نوشته نشد (شايد ديسک پر است)؛ فايل قبلي دست نخورده ماند"_s;

// Destinations a backup never goes to; the reason follows the copy failure text.
inline const QString DestinationNotAFile = u"مقصد انتخاب شده يک فايل معمولي نيست"_s;
inline const QString DestinationIsProgramFile =
    u"مقصد انتخاب شده از فايل هاي خود برنامه است و نبايد جايگزين شود"_s;

// Encrypted backups: the choice and the passphrase boxes of the window.
inline const QString EncryptCaption = u"رمزگذاري نسخه پشتيبان با رمز عبور"_s;
inline const QString PassphraseCaption = u"رمز عبور:"_s;
inline const QString RepeatCaption = u"تکرار رمز:"_s;
inline const QString StrengthCaption = u"قدرت رمز: %1"_s;
inline const QString StrengthTooShort = u"کوتاه (دست کم ۸ نويسه)"_s;
inline const QString StrengthWeak = u"ضعيف"_s;
inline const QString StrengthFair = u"متوسط"_s;
inline const QString StrengthStrong = u"قوي"_s;
inline const QString ForgottenWarning =
    u"رمز عبور در هيچ جا نگه داشته نمي شود. اگر فراموش شود، اطلاعات اين نسخه پشتيبان به هيچ راهي "
    u"بازيابي نمي شود."_s;

// A passphrase the window does not take; nothing is written.
inline const QString PassphraseMissing = u"براي نسخه پشتيبان رمزدار، رمز عبور را دو بار وارد کنيد"_s;
inline const QString PassphraseTooShort = u"رمز عبور بايد دست کم ۸ نويسه داشته باشد"_s;
inline const QString PassphraseMismatch = u"رمز عبور و تکرار آن يکسان نيستند"_s;

// The restore of an encrypted backup asks for its passphrase.
inline const QString PassphraseTitle = u"رمز عبور نسخه پشتيبان"_s;
inline const QString PassphrasePrompt = u"اين نسخه پشتيبان رمزدار است. رمز عبور آن را وارد کنيد:"_s;

// Why an encrypted backup could not be made or read, beneath the copy or restore failure text.
inline const QString WrongPassphrase = u"رمز عبور درست نيست (يا سرآغاز فايل پشتيبان تغيير کرده است)"_s;
inline const QString DamagedEncryptedBackup = u"فايل پشتيبان رمزدار تغيير کرده، آسيب ديده يا ناقص است"_s;
inline const QString DamagedEncryptedHeader = u"سرآغاز فايل پشتيبان رمزدار آسيب ديده است"_s;
inline const QString NewerEncryptedBackup =
    u"اين نسخه پشتيبان با نسخه تازه تري از برنامه ساخته شده است؛ برنامه را به روز کنيد"_s;
inline const QString NotAnEncryptedBackup = u"اين فايل نسخه پشتيبان رمزدار نيست"_s;
inline const QString KeyOutOfMemory =
    u"حافظه آزاد براي ساختن کليد رمز کافي نيست؛ برنامه هاي ديگر را ببنديد و دوباره امتحان کنيد"_s;
inline const QString CryptoUnavailable = u"رمزنگاري در اين سيستم در دسترس نيست"_s;

// Why a backup to or a restore from a server failed; %1: the codes the file holds more than once.
inline const QString DuplicateCodesOnServer =
    u"اين کدها در فايل بيش از يک بار آمده اند و سرور کد تکراري نمي پذيرد: %1"_s;
inline const QString CodeSeparator = u"، "_s;
inline const QString ServerNotWritten = u"اطلاعات سرور در فايل پشتيبان نوشته نشد"_s;
inline const QString ServerNotAccepted = u"سرور اطلاعات اين فايل را نپذيرفت و اطلاعات سرور دست نخورده ماند"_s;

} // namespace quorvia::backup
