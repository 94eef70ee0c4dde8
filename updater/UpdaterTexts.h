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

// The setup is never started unless its publisher signature checks out.
inline constexpr char16_t SignatureMissing[] = u"امضاي فايل نصب دريافت نشد؛ فايل حذف شد و اجرا نمي شود";
inline constexpr char16_t SignatureInvalid[] = u"امضاي فايل نصب معتبر نيست؛ فايل حذف شد و اجرا نمي شود";
inline constexpr char16_t SetupNotStarted[] = u"اجراي فايل نصب ممکن نشد";

} // namespace quorvia::updater
