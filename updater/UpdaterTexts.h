#pragma once

#include <QString>

// The texts the updater shows and reports, exactly as written.

namespace quorvia::updater {

using namespace Qt::StringLiterals;

inline const QString WindowCaption = u"Downloading File ... "_s;
inline const QString ProductName = u"Quorvia"_s;
inline const QString DownloadCaption = u"دانلود"_s;
inline const QString CancelCaption = u"انصراف"_s;
inline const QString ExitCaption = u"خروج"_s;
inline const QString AddressLabel = u"Address File :"_s;
inline const QString ErrorTitle = u"Error"_s;
inline const QString SuccessTitle = u"Success"_s;
inline const QString Completed = u"دانلود فايل با موفقيت به پايان رسيد "_s;

// Reports of the downloader, all Persian; a raw detail (an address, a status line, the system's
// own words) follows on a line of its own. The status event is never shown.
inline const QString GettingInfo = u"Getting file information"_s;
inline const QString NothingToDownload = u"سرور فايلي براي دانلود نفرستاد"_s;
inline const QString AuthorizationFailed = u"سرور اجازه دانلود اين فايل را نداد"_s;
inline const QString FileNotFound = u"اين فايل روي سرور پيدا نشد:"_s;
inline const QString NoConnection = u"ارتباط با سرور برقرار نشد"_s;
inline const QString ServerResponse = u"سرور به جاي فايل اين پاسخ را داد:"_s;
inline const QString NoLine = u"(پاسخي نيامد)"_s;
inline const QString NoSpace = u"فضاي خالي ديسک براي اين فايل کافي نيست"_s;
inline const QString CannotWrite = u"نوشتن فايل روي ديسک ممکن نشد:"_s;
inline const QString DownloadError = u"دانلود با خطا متوقف شد:"_s;
inline const QString ConnectionReset = u"ارتباط با سرور قطع شد و فايل کامل دريافت نشد"_s;
inline const QString BodyTooLong = u"سرور بيش از اندازه اعلام شده فرستاد؛ دانلود متوقف شد"_s;
inline const QString RedirectRefused = u"سرور دانلود را به نشاني ديگري فرستاد که پذيرفته نيست:"_s;

// Nothing is downloaded unless the release file is signed with the publisher key and names a
// later version, and nothing is started unless the download matches the release file.
inline const QString ReleaseMissing = u"مشخصات نسخه جديد از سرور دريافت نشد؛ چيزي دانلود نمي شود"_s;
inline const QString ReleaseSignatureInvalid = u"امضاي مشخصات نسخه جديد معتبر نيست؛ چيزي دانلود نمي شود"_s;
inline const QString ReleaseUnreadable =
    u"مشخصات نسخه جديد خوانا نيست يا فايل ديگري را نام مي برد؛ چيزي دانلود نمي شود"_s;
inline const QString ReleaseNotNewer =
    u"نسخه موجود روي سرور از نسخه نصب شده جديدتر نيست؛ چيزي دانلود نمي شود"_s;
inline const QString LengthMismatch =
    u"اندازه فايل نصب با مشخصات نسخه جديد نمي خواند؛ فايل حذف شد و اجرا نمي شود"_s;
inline const QString SetupHashMismatch =
    u"محتواي فايل نصب با مشخصات نسخه جديد نمي خواند؛ فايل حذف شد و اجرا نمي شود"_s;
inline const QString SetupNotStarted = u"اجراي فايل نصب ممکن نشد"_s;
// The setup address (its raw text follows on a line of its own) names no plain file name, or
// names one of the program's own files.
inline const QString SetupNameRefused = u"نام فايل نصب در نشاني آن پذيرفته نيست؛ چيزي دانلود نمي شود:"_s;

// Only one updater runs at a time, and it needs to write in the program's folder.
inline const QString AlreadyRunning = u"برنامه بروز رساني هم اکنون در حال اجراست؛ اين يکي بسته مي شود"_s;
inline const QString FolderNotWritable = u"در پوشه برنامه نمي توان نوشت؛ بروز رساني ممکن نيست:"_s;

} // namespace quorvia::updater
