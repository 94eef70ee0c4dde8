#pragma once

// The texts the updater shows and reports, exactly as written.

namespace quorvia::updater {

inline constexpr char16_t WindowCaption[] = u"Downloading File ... ";
inline constexpr char16_t ProductName[] = u"Quorvia";
inline constexpr char16_t DownloadCaption[] = u"دانلود";
inline constexpr char16_t CancelCaption[] = u"انصراف";
inline constexpr char16_t ExitCaption[] = u"خروج";
inline constexpr char16_t AddressLabel[] = u"Address File :";
inline constexpr char16_t ErrorTitle[] = u"Error";
inline constexpr char16_t SuccessTitle[] = u"Success";
inline constexpr char16_t Completed[] = u"دانلود فايل با موفقيت به پايان رسيد ";

// Reports of the downloader.
inline constexpr char16_t GettingInfo[] = u"Getting file information";
inline constexpr char16_t NothingToDownload[] = u"Nothing to download!";
inline constexpr char16_t AuthorizationFailed[] = u"Authorization failed!";
inline constexpr char16_t FileNotFoundStart[] = u"The file, ";
inline constexpr char16_t FileNotFoundEnd[] = u" was not found!";
inline constexpr char16_t NoConnection[] = u"Cannot establish connection.";
inline constexpr char16_t ServerResponse[] = u"The server returned the following response:";
inline constexpr char16_t NoLine[] = u"<nothing>";
inline constexpr char16_t NoSpace[] = u"There is not enough free space on disk for this file.";
inline constexpr char16_t CannotWrite[] = u"Cannot write file to disk.";
inline constexpr char16_t ErrorSpace[] = u"Error ";
inline constexpr char16_t ColonSpace[] = u": ";
inline constexpr char16_t ErrorColon[] = u"Error: ";
inline constexpr char16_t Occurred[] = u" occurred.";
inline constexpr char16_t ConnectionReset[] = u"The connection with the server was reset.";

// Nothing is downloaded unless the release file is signed with the publisher key and names a
// later version, and nothing is started unless the download matches the release file.
inline constexpr char16_t ReleaseMissing[] = u"مشخصات نسخه جديد از سرور دريافت نشد؛ چيزي دانلود نمي شود";
inline constexpr char16_t ReleaseSignatureInvalid[] =
    u"امضاي مشخصات نسخه جديد معتبر نيست؛ چيزي دانلود نمي شود";
inline constexpr char16_t ReleaseUnreadable[] =
    u"مشخصات نسخه جديد خوانا نيست يا فايل ديگري را نام مي برد؛ چيزي دانلود نمي شود";
inline constexpr char16_t ReleaseNotNewer[] =
    u"نسخه موجود روي سرور از نسخه نصب شده جديدتر نيست؛ چيزي دانلود نمي شود";
inline constexpr char16_t LengthMismatch[] =
    u"اندازه فايل نصب با مشخصات نسخه جديد نمي خواند؛ فايل حذف شد و اجرا نمي شود";
inline constexpr char16_t SetupHashMismatch[] =
    u"محتواي فايل نصب با مشخصات نسخه جديد نمي خواند؛ فايل حذف شد و اجرا نمي شود";
inline constexpr char16_t SetupNotStarted[] = u"اجراي فايل نصب ممکن نشد";

} // namespace quorvia::updater
