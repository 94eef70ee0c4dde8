/*
 * Maps the questionnaire's fixed facts, captions and scales, and turns stored answer texts into
 * numbers. responseValue is where a stored text becomes a number; isHighResponse and scaleScore
 * both go through it, so a blank or non-numeric answer counts as 0 in either. Scales are blocks of
 * five consecutive items, so scaleScore finds its items from the scale index alone, without the
 * table.
 */
#include "core/Questionnaire.h"

namespace quorvia {

QString responseCaption(int value)
{
    // The 0 that responseValue gives for an unanswered item falls to the default too and so has no
    // caption.
    switch (value) {
    case 6:
        return QStringLiteral("کاملاً درست");
    case 5:
        return QStringLiteral("تقريباً درست");
    case 4:
        return QStringLiteral("اندکي درست");
    case 3:
        return QStringLiteral("بيشتر درست است تا غلط");
    case 2:
        return QStringLiteral("تقريباً غلط");
    case 1:
        return QStringLiteral("کاملاً غلط");
    default:
        return QString();
    }
}

const std::array<ScaleInfo, ScaleCount>& ScaleTable()
{
    // Built on the first call and shared through the reference. Each row's index must equal its
    // position, because firstItem() and lastItem() compute from it: row 3 covers items 16 to 20.
    // The views point into string literals, which live as long as the program.
    static const std::array<ScaleInfo, ScaleCount> table{{
        {0, u"ed", u"mahroom", u"ed /محروميت هيجاني", u"ed /محروميت هيجاني", u"ed /محروميت هيجاني",
         u"محروميت هيجاني: "},
        {1, u"ab", u"raha", u"ab / رهاشدگي- بي ثباتي", u"ab / رهاشدگي - بي ثباتي", u"ab / رهاشدگي",
         u"رهاشدگي - بي ثباتي: "},
        {2, u"ma", u"badraftar", u"ma / بي اعتمادي - بد رفتاري", u"ma / بي اعتمادي بد رفتاري",
         u"ma / بي اعتمادي بد رفتاري", u"بي اعتمادي بد رفتاري: "},
        {3, u"si", u"biganeh", u"si / انزواي اجتماعي - بيگانگي", u"si /انزواي اجتماعي - بيگانگي",
         u"si /انزواي اجتماعي", u"انزواي اجتماعي - بيگانگي: "},
        {4, u"ds", u"sharm", u"ds /نقص - شرم", u"ds /نقص - شرم", u"ds /نقص - شرم", u"نقص - شرم: "},
        {5, u"fa", u"shekast", u"fa /شکست", u"fa /شکست", u"fa /شکست", u"شکست: "},
        {6, u"di", u"vabasteh", u"di /وابستگي - بي کفايتي", u"di /وابستگي - بي کفايتي",
         u"di /وابستگي - بي کفايتي", u"وابستگي - بي کفايتي: "},
        {7, u"vh", u"asib", u"vh/ آسيب پذيري نسبت به ضرر و بيماري", u"vh/ آسيب پذيري در برابر ضرر و بيماري",
         u"vh/ آسيب پذيري در برابر ضرر و بيماري", u"آسيب پذيري در برابر ضرر و بيماري: "},
        {8, u"em", u"gereftar", u"em / گرفتار - خويشتن تحول نيافته", u"em / گرفتار - خويشتن تحول نيافته",
         u"em / گرفتار", u"گرفتار - خويشتن تحول نيافته: "},
        {9, u"sb", u"etaat", u"sb / اطاعت", u"sb / اطاعت", u"sb / اطاعت", u"اطاعت: "},
        {10, u"ss", u"eysar", u"ss / ايثارگري", u"ss / ايثار", u"ss / ايثار", u"ايثار: "},
        {11, u"ei", u"bazdari", u"ei /بازداري هيجاني", u"ei /بازداري هيجاني", u"ei /بازداري هيجاني",
         u"بازداري هيجاني: "},
        {12, u"us", u"sakhtgir", u"us /معيارهاي سخت گيرانه", u"us /معيارهاي سرسختانه",
         u"us /معيارهاي سرسختانه", u"معيارهاي سرسختانه: "},
        {13, u"et", u"bozorg", u"et / استحقاق - بزرگ منشي", u"et / استحقاق", u"et / استحقاق", u"استحقاق: "},
        {14, u"is", u"khishtan", u"is /خويشتن داري - خودانضباطي ناکافي", u"is /خويشتن داري-خودانضباطي ناکافي",
         u"is /خويشتن داري - خودانضباطي ناکافي", u"خويشتن داري-خودانضباطي ناکافي: "},
    }};
    return table;
}

int responseValue(const QString& stored)
{
    int i = 0;
    // Only the plain blank is skipped; a leading tab counts as a non-digit and gives 0.
    while (i < stored.size() && stored.at(i) == QLatin1Char(' '))
        ++i;
    int value = 0;
    bool any = false;
    for (; i < stored.size(); ++i) {
        // digitValue() also knows the digits of other scripts, so a Persian 5 reads as 5, and it
        // is -1 for anything else: "5 x" stops at the blank and gives 5.
        const int d = stored.at(i).digitValue();
        if (d < 0)
            break;
        any = true;
        // Tested before multiplying: value is at most 100000 below, so the largest result is
        // 1000009.
        if (value > 100000)
            break; // far beyond any response; keeps the sum from overflowing
        value = value * 10 + d;
    }
    return any ? value : 0;
}

bool isHighResponse(const QString& stored)
{
    const int v = responseValue(stored);
    return v == 5 || v == 6;
}

int scaleScore(int k, const std::array<QString, ItemCount>& answers)
{
    if (k < 0 || k >= ScaleCount)
        return 0;
    int sum = 0;
    // Items count from 1 and the array from 0: k = 2 adds items 11 to 15, which are answers[10] to
    // answers[14]; the last scale, 14, ends at answers[74].
    for (int item = k * ItemsPerScale + 1; item <= k * ItemsPerScale + ItemsPerScale; ++item)
        sum += responseValue(answers[item - 1]);
    return sum;
}

} // namespace quorvia
