#pragma once

// The texts of the exit confirmation, exactly as the clinic sees them.

namespace quorvia::exitwindow {

inline constexpr char16_t InitialTitle[] = u"تهيه نسخه پشتيبان";
inline constexpr char16_t Question[] = u"آيا براي خروج از برنامه اطمينان داريد";
inline constexpr char16_t BlinkTitleA[] = u" تهيه نسخه پشتيبان";
inline constexpr char16_t BlinkTitleB[] = u"پشتيبان گيري";
inline constexpr char16_t ConfirmWord[] = u"تأيد";
inline constexpr char16_t CancelWord[] = u"انصراف";

} // namespace quorvia::exitwindow
