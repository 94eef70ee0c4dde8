#pragma once

// The fixed texts of the document export, exactly as the clinic sees them.

namespace quorvia::wordexporttexts {

// The "document created" message: first part, four line breaks, last part.
inline constexpr char16_t CreatedFirst[] = u": فايل شما";
inline constexpr char16_t CreatedLast[] = u". ساخته شد";
inline constexpr char16_t MessageTitle[] = u"پيام";

// When the document cannot be written: the first line, then the path, then the reason.
inline constexpr char16_t NotCreated[] = u"فايل زير ساخته نشد:";
inline constexpr char16_t FolderMissing[] = u"پوشه اين فايل وجود ندارد.";
inline constexpr char16_t ReadOnly[] = u"اين فايل فقط خواندني است.";
inline constexpr char16_t WriteFailed[] = u"امکان نوشتن در اين مسير نيست.";
inline constexpr char16_t EarlierKept[] = u"فايل قبلي تغيير نکرد.";
// Added to the "document created" message when no program opened the document.
inline constexpr char16_t NoViewer[] = u"برنامه اي براي باز کردن اين فايل پيدا نشد.";

} // namespace quorvia::wordexporttexts
