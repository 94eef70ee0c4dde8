#pragma once

#include <QString>

class QDate;
class QDateTime;

namespace quorvia {

/// A date of the Persian solar calendar, as produced by ToPersianDate.
///
/// A default-constructed PersianDate (all fields 0) is the invalid date: it is what
/// ToPersianDate returns for a date outside the calendar, and FormatPersianDate turns it
/// into an empty text.
struct PersianDate {
    int year = 0;    ///< Solar year, 1332 or later; 0 for the invalid date.
    int month = 0;   ///< 1 … 12.
    int day = 0;     ///< 1 … 31 (months 1–6 have 31 days, 7–11 have 30, 12 has 29 or 30).
    int weekday = 0; ///< Day of the week: 1 Sunday, 2 Monday, … 7 Saturday.

    /// True when the fields name a real day of the calendar (year 1332 or later, month and
    /// day within the month's length, weekday 1 … 7).
    bool isValid() const;

    friend bool operator==(const PersianDate&, const PersianDate&) = default;
};

/// The first day of the calendar: 21 March 1953 is 1 Farvardin 1332.
inline constexpr int PersianEpochYear = 1332;

/// True when the solar year has 366 days, by the arithmetic rule
/// (n = year − 1309; leap exactly when (n mod 32 − n div 32) is divisible by 4).
/// This deliberately gives two leap years in a row at 1436 and 1437.
/// Years before 1332 are outside the calendar and give false.
bool IsPersianLeapYear(int year);

/// Number of days of a month of a solar year: 31 for months 1–6, 30 for months 7–11,
/// 29 for month 12 (30 in a leap year). 0 for a month outside 1 … 12 or a year before 1332.
int persianMonthLength(int year, int month);

/// Converts a date of the ordinary (Gregorian) calendar into a solar date.
///
/// Dates before the epoch (21 March 1953) and invalid dates are outside the calendar: the
/// result is the invalid PersianDate (year, month, day and weekday all 0). The conversion
/// takes a bounded number of steps for any date (32-year blocks, then at most 32 years).
PersianDate ToPersianDate(const QDate& date);

/// Same as ToPersianDate(dateTime.date()): the time of day is ignored.
PersianDate ToPersianDate(const QDateTime& dateTime);

/// The solar date of `date` as text, in one of the formats
/// (example 14 December 2026, a Monday = 1405-09-23):
///   0: "1405/09/23" (month and day with two digits; the default)
///   1: "23 آذر 1405"
///   2: "دوشنبه 1405/9/23"
///   3: "دوشنبه 23 آذر 1405"
///   4: "1405.9.23"
/// Numbers use ASCII digits. Any other format number, and any date outside the calendar
/// (before 21 March 1953, or invalid), give an empty text.
QString FormatPersianDate(const QDate& date, int format = 0);

/// Same as FormatPersianDate(dateTime.date(), format): the time of day is ignored.
QString FormatPersianDate(const QDateTime& dateTime, int format = 0);

/// Formats an already converted solar date, as FormatPersianDate(QDate, int) does.
/// An invalid PersianDate gives an empty text.
QString FormatPersianDate(const PersianDate& date, int format = 0);

/// The ordinary (Gregorian) date of a solar day; the inverse of ToPersianDate. An invalid QDate
/// when the fields name no day of the calendar (before 1332, month or day out of range).
QDate dateOfPersian(int year, int month, int day);

/// Reads a solar date typed as year/month/day ("1405/09/24", "1405/9/24"), with ASCII, Persian
/// or Arabic-Indic digits and blanks around it. The invalid PersianDate for any other text or
/// for a day the calendar does not have (1404/12/30 in a common year).
PersianDate parsePersianDate(const QString& text);

/// Name of solar month 1 … 12 ("فروردين" … "اسفند", with Arabic yeh);
/// empty text for any other number.
QString persianMonthName(int month);

/// Name of weekday 1 … 7 (1 = Sunday "يکشنبه" … 7 = Saturday "شنبه"); empty text for any
/// other number.
QString persianWeekdayName(int weekday);

} // namespace quorvia
