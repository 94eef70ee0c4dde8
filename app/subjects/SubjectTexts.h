#pragma once

// The texts the subject directory shows, exactly as the clinic sees them.

namespace quorvia::subjects {

inline constexpr char16_t WindowCaption[] = u"کد آزمودني";
inline constexpr char16_t FNameLabel[] = u" :نام ";
inline constexpr char16_t LNameLabel[] = u" :نام خانوادگي";
inline constexpr char16_t GroupLabel[] = u" :گروه";
inline constexpr char16_t DeletionCaption[] = u"حذف کردن آزمودني";
inline constexpr char16_t CodeLabel[] = u"کد آزمودني را وارد کنيد";
inline constexpr char16_t DeleteCaption[] = u"حذف ";
inline constexpr char16_t ExitCaption[] = u"خروج";
inline constexpr char16_t CodeMissing[] = u"شما بايد شماره آزمودني مورد نظر را وارد كنيد";
inline constexpr char16_t NoSuchSubject[] = u"فردي با اين کد وجود ندارد";
inline constexpr char16_t ConfirmDeletion[] = u"آيا براي حذف کردن مطمئن هستيد؟";
inline constexpr char16_t MessageTitle[] = u"پيام";
inline constexpr char16_t Deleted[] = u"حذف با موفقيت انجام گرفت";

// Column headings of the list: the caption and the search labels without their colons.
inline constexpr char16_t CodeHeading[] = u"کد آزمودني";
inline constexpr char16_t FNameHeading[] = u"نام";
inline constexpr char16_t LNameHeading[] = u"نام خانوادگي";
inline constexpr char16_t GroupHeading[] = u"گروه";

// Shown when the rows could not be removed, so that a failure is never taken for a deletion.
inline constexpr char16_t DeleteFailed[] = u"حذف آزمودني انجام نشد";

} // namespace quorvia::subjects
