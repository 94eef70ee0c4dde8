#pragma once

// What the main window's panels say when something could not be stored. The user's entries stay
// on screen, so that they can be stored again.

namespace quorvia::storetexts {

inline constexpr char16_t MessageTitle[] = u"پيام";
inline constexpr char16_t StoreFailed[] = u"ذخيره اطلاعات انجام نشد";
inline constexpr char16_t ThemeNotStored[] =
    u"ذخيره اطلاعات انجام نشد: شماره تم ذخيره نشد و برنامه بار ديگر با تم قبلي باز مي شود";
inline constexpr char16_t LogoFlagNotStored[] = u"ذخيره اطلاعات انجام نشد: وضعيت نمايش آرم تغيير نكرد";

} // namespace quorvia::storetexts
