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

// Reports of the downloader.
inline const QString GettingInfo = u"Getting file information"_s;
inline const QString NothingToDownload = u"Nothing to download!"_s;
inline const QString AuthorizationFailed = u"Authorization failed!"_s;
inline const QString FileNotFoundStart = u"The file, "_s;
inline const QString FileNotFoundEnd = u" was not found!"_s;
inline const QString NoConnection = u"Cannot establish connection."_s;
inline const QString ServerResponse = u"The server returned the following response:"_s;
inline const QString NoLine = u"<nothing>"_s;
inline const QString NoSpace = u"There is not enough free space on disk for this file."_s;
inline const QString CannotWrite = u"Cannot write file to disk."_s;
inline const QString ErrorSpace = u"Error "_s;
inline const QString ColonSpace = u": "_s;
inline const QString ErrorColon = u"Error: "_s;
inline const QString Occurred = u" occurred."_s;
inline const QString ConnectionReset = u"The connection with the server was reset."_s;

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

} // namespace quorvia::updater
