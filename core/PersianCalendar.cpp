#include "core/PersianCalendar.h"

#include "core/Digits.h"

#include <QDate>
#include <QDateTime>

#include <limits>

namespace quorvia {

namespace {

// Exact texts (Arabic yeh U+064A, and Persian kaf U+06A9 in "Sunday").
constexpr const char16_t* kMonthNames[] = {
    u"فروردين",  // 1
    u"ارديبهشت", // 2
    u"خرداد",    // 3
    u"تير",      // 4
    u"مرداد",    // 5
    u"شهريور",   // 6
    u"مهر",      // 7
    u"آبان",     // 8
    u"آذر",      // 9
    u"دي",       // 10
    u"بهمن",     // 11
    u"اسفند",    // 12
};

constexpr const char16_t* kWeekdayNames[] = {
    u"يکشنبه",   // 1 Sunday
    u"دوشنبه",   // 2 Monday
    u"سه شنبه",  // 3 Tuesday
    u"چهارشنبه", // 4 Wednesday
    u"پنجشنبه",  // 5 Thursday
    u"جمعه",     // 6 Friday
    u"شنبه",     // 7 Saturday
};

constexpr int kRuleOrigin = 1309;

// 21 March 1953 (= 1 Farvardin 1332) as a Julian day number; day 19439 counted from
// 30 December 1899.
constexpr qint64 kEpochJulianDay = 2434458;

// The rule puts exactly 8 leap years in every block of 32 years that starts at a year
// 1309 + 32k (within block k the leap years are those with n mod 32 ≡ k mod 4), so each such
// block has the same length. Conversion skips whole blocks and then walks at most 32 years,
// which gives the same result as walking year by year from the epoch.
constexpr qint64 kDaysPer32Years = 32 * 365 + 8;

// Days the rule gives to the years 1309 … 1331 (n = 0 … 22; q = 0, leap when n mod 4 = 0:
// six leap years). Counting from 1 Farvardin 1309 lets the conversion use aligned blocks.
constexpr qint64 kOriginToEpochDays = 23 * 365 + 6;

// The rule for n = year − 1309 ≥ 0. C++ `%` may give −4 … 4 here; all multiples of 4 count.
bool leapByRule(qint64 n)
{
    const qint64 q = n / 32;
    const qint64 r = n % 32;
    return (r - q) % 4 == 0;
}

QString number(int value)
{
    return QString::number(value); // always ASCII digits, independent of the locale
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

bool PersianDate::isValid() const
{
    return year >= PersianEpochYear && month >= 1 && month <= 12 && day >= 1 &&
           day <= persianMonthLength(year, month) && weekday >= 1 && weekday <= 7;
}

bool IsPersianLeapYear(int year)
{
    if (year < PersianEpochYear)
        return false;
    return leapByRule(qint64(year) - kRuleOrigin);
}

int persianMonthLength(int year, int month)
{
    if (year < PersianEpochYear || month < 1 || month > 12)
        return 0;
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return IsPersianLeapYear(year) ? 30 : 29;
}

PersianDate ToPersianDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    const qint64 fromEpoch = date.toJulianDay() - kEpochJulianDay;
    if (fromEpoch < 0)
        return {};

    qint64 d = fromEpoch + kOriginToEpochDays;
    qint64 year = kRuleOrigin + 32 * (d / kDaysPer32Years);
    d %= kDaysPer32Years;
    for (;;) { // at most 32 rounds: d is less than one block
        const qint64 length = leapByRule(year - kRuleOrigin) ? 366 : 365;
        if (d < length)
            break;
        d -= length;
        ++year;
    }
    if (year > std::numeric_limits<int>::max())
        return {};

    PersianDate result;
    result.year = int(year);
    if (d <= 185) {
        result.month = int(d / 31) + 1;
        result.day = int(d % 31) + 1;
    } else {
        d -= 186;
        result.month = int(d / 30) + 7;
        result.day = int(d % 30) + 1;
    }
    result.weekday = date.dayOfWeek() % 7 + 1; // Qt: 1 Monday … 7 Sunday
    return result;
}

PersianDate ToPersianDate(const QDateTime& dateTime)
{
    return ToPersianDate(dateTime.date());
}

QString FormatPersianDate(const PersianDate& date, int format)
{
    if (!date.isValid())
        return {};
    const QString space = QStringLiteral(" ");
    switch (format) {
    case 0:
        return number(date.year) + u'/' + twoDigits(date.month) + u'/' + twoDigits(date.day);
    case 1:
        return number(date.day) + space + persianMonthName(date.month) + space + number(date.year);
    case 2:
        return persianWeekdayName(date.weekday) + space + number(date.year) + u'/' + number(date.month) +
               u'/' + number(date.day);
    case 3:
        return persianWeekdayName(date.weekday) + space + number(date.day) + space +
               persianMonthName(date.month) + space + number(date.year);
    case 4:
        return number(date.year) + u'.' + number(date.month) + u'.' + number(date.day);
    default:
        return {};
    }
}

QString FormatPersianDate(const QDate& date, int format)
{
    return FormatPersianDate(ToPersianDate(date), format);
}

QString FormatPersianDate(const QDateTime& dateTime, int format)
{
    return FormatPersianDate(ToPersianDate(dateTime), format);
}

QDate dateOfPersian(int year, int month, int day)
{
    if (day < 1 || day > persianMonthLength(year, month))
        return {};
    const qint64 n = qint64(year) - kRuleOrigin;
    qint64 d = kDaysPer32Years * (n / 32);
    for (qint64 y = kRuleOrigin + 32 * (n / 32); y < year; ++y) // at most 31 rounds
        d += leapByRule(y - kRuleOrigin) ? 366 : 365;
    d += month <= 7 ? 31 * (month - 1) : 186 + 30 * (month - 7);
    d += day - 1;
    return QDate::fromJulianDay(kEpochJulianDay + d - kOriginToEpochDays);
}

PersianDate parsePersianDate(const QString& text)
{
    const QStringList parts = toAsciiDigits(text.trimmed()).split(u'/');
    if (parts.size() != 3)
        return {};
    const qsizetype maxLength[] = {4, 2, 2};
    int fields[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part.size() > maxLength[i])
            return {};
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return {};
        fields[i] = part.toInt();
    }
    const QDate date = dateOfPersian(fields[0], fields[1], fields[2]);
    return date.isValid() ? ToPersianDate(date) : PersianDate{};
}

QString persianMonthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf16(kMonthNames[month - 1]);
}

QString persianWeekdayName(int weekday)
{
    if (weekday < 1 || weekday > 7)
        return {};
    return QString::fromUtf16(kWeekdayNames[weekday - 1]);
}

} // namespace quorvia
