#pragma once

// What start-up says when it finds an old installation's databases.

namespace quorvia::oldinstall {

inline constexpr char16_t Title[] = u"Quorvia";
inline constexpr char16_t Question[] =
    u"در پوشه برنامه بانک هاي اطلاعات نسخه قديمي برنامه (اکسس) هست.\n"
    u"آيا ميخواهيد اطلاعات قبلي (آزمودني ها، پاسخ ها، متن سؤال ها و مشخصات کلينيک) به نسخه جديد منتقل شود؟\n"
    u"فايل هاي قديمي با نام تازه در همين پوشه نگه داشته مي شوند.\n"
    u"اگر «خير» را بزنيد، به هيچ فايلي دست زده نمي شود و برنامه بسته مي شود.";
inline constexpr char16_t Done[] = u"اطلاعات قبلي به نسخه جديد منتقل شد.";
inline constexpr char16_t Failed[] =
    u"انتقال اطلاعات قبلي انجام نشد و به فايل هاي قديمي دست زده نشد. برنامه بسته مي شود.\n";

} // namespace quorvia::oldinstall
