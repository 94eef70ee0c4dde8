#pragma once

// The texts the test window shows, exactly as the clinic sees them.

namespace quorvia::testwindow {

inline constexpr char16_t WindowCaption[] = u"صفحه اجراي تست";
inline constexpr char16_t Heading[] = u"رويکرد طرحواره - محور";
inline constexpr char16_t Instructions[] =
    u"اين تست حاوي جمله هايي است که يک شخص ممکن است براي توصيف خودش از آنها استفاده کند لطفاً هر جمله را با "
    u"دقت بخوانيد و ببينيد تا چه حد توصيف درستي از شما بدست مي دهد اگر شما براي پاسخ دادن خاطر جمع نيستيد بر "
    u"پايه چيزي که احساس مي کنيد جواب دهيد نه بر پايه آنچه فکر مي کنيد درست است اگر دوست داريد جمله را طوري "
    u"بازنويسي کنيدکه در مورد شما درست تر باشد و ببينيد جمله چقدر در مورد شما درست است سپس يکي از گزينه ها "
    u"را انتخاب کنيد";
inline constexpr char16_t StartCaption[] = u"شروع";
inline constexpr char16_t SaveIdentityCaption[] = u"ذخيره ";
inline constexpr char16_t PreviousCaption[] = u"قبلي";
inline constexpr char16_t NextCaption[] = u"بعدي";
inline constexpr char16_t SaveAndExitCaption[] = u"ذخيره و خروج";
inline constexpr char16_t CodeLabel[] = u":کدآزمودني";
inline constexpr char16_t FNameLabel[] = u" :نام";
inline constexpr char16_t LNameLabel[] = u" :نام خانوادگي";
inline constexpr char16_t JensLabel[] = u" :جنس";
inline constexpr char16_t SenLabel[] = u" :سن";
inline constexpr char16_t TaaholLabel[] = u" :وضعيت تاهل";
inline constexpr char16_t TahsilLabel[] = u" :ميزان تحصيلات";
inline constexpr char16_t DateLabel[] = u" :تاريخ";
inline constexpr char16_t TimeLabel[] = u" :ساعت";
inline constexpr char16_t CodePrompt[] = u" كدآزمودني مورد نظر را وارد كنيد ";
inline constexpr char16_t CodePromptTitle[] = u"Enter Code ";
inline constexpr char16_t CodeMissing[] = u"شما بايد شماره آزمودني مورد نظر را وارد كنيد";
inline constexpr char16_t NoSuchSubject[] = u"فردي با اين مشخصات وجود ندارد";
inline constexpr char16_t EndMessage[] = u"پايان";
inline constexpr char16_t StartMessage[] = u"شروع";
inline constexpr char16_t IdentitySaved[] = u"ذخيره شد";
inline constexpr char16_t NumberOnly[] = u"شما بايد عدد وارد كنيد";

// Shown when a row could not be stored, so that a failure is never taken for a save.
inline constexpr char16_t StoreFailed[] = u"ذخيره اطلاعات انجام نشد";

} // namespace quorvia::testwindow
