#pragma once

// The texts the answer-sheet window shows, exactly as the clinic sees them.

namespace quorvia::answersheet {

inline constexpr char16_t WindowCaption[] = u"پاسخنامه";
inline constexpr char16_t Instructions[] =
    u"جهت گزينه کاملاً غلط عدد1 ، گزينه تقريباً غلط عدد 2 ، گزينه بيشتر درست است تا غلط عدد 3 ، گزينه اندکي "
    u"درست عدد 4 ، گزينه تقريباً درست عدد 5،  گزينه کاملاً درست عدد6 و گزينه هاي بدون پاسخ عدد 0 را وارد "
    u"نماييد";
inline constexpr char16_t SelectCaption[] = u"انتخاب آزمودني";
inline constexpr char16_t SaveCaption[] = u"ذخيره";
inline constexpr char16_t ExitCaption[] = u"خروج";
inline constexpr char16_t CodeMissing[] = u"شما بايد شماره آزمودني مورد نظر را وارد كنيد";
inline constexpr char16_t NoSuchSubject[] = u"فردي با اين مشخصات وجود ندارد";
inline constexpr char16_t SelectFirst[] =
    u"ابتدا کدآزمودني مورد نظر را وارد نموده سپس روي انتخاب آزمودني کليک كنيد";
inline constexpr char16_t Saved[] = u"تغييرات با موفقيت ذخيره گرديد";
inline constexpr char16_t SaveChangesQuestion[] = u"تغييرات ذخيره شود؟";

// Shown when a row could not be stored, so that a failure is never taken for a save.
inline constexpr char16_t StoreFailed[] = u"ذخيره اطلاعات انجام نشد";

} // namespace quorvia::answersheet
