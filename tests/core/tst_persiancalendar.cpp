// The Persian (solar) calendar.
//
// Besides the known dates, every day from the epoch (21 March 1953) to
// 31 December 2100 is checked three ways: against a literal transcription of the
// rule's year-by-year algorithm, for day-by-day continuity, and against Qt's own
// Jalali calendar. Qt agrees with the rule's leap years for 1332 … 1500 except 1436 (the
// rule's first "two leap years in a row"), so the two calendars agree on every day up to
// 19 March 2058 (1436/12/29); 20 March 2058 is 1436/12/30 under the rule but 1437/01/01 for Qt,
// and from then on (to the end of the range) the rule is exactly one day behind Qt: its date
// for day D is Qt's date for day D − 1.

#include "core/PersianCalendar.h"

#include <QCalendar>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QtTest>

#include <limits>

using namespace quorvia;

namespace {

// Day 0 of the calendar, 1332/1/1. Earlier dates have no Persian date here, so loops over the
// range start on this day and include kRangeEnd.
const QDate kEpoch(1953, 3, 21);
const QDate kRangeEnd(2100, 12, 31);
// The rule's 1436/12/30: the one day the rule has and Qt's Jalali calendar does not.
const QDate kDivergence(2058, 3, 20);

// Expected texts written as code points, independent of how the module's source is encoded.
const QString kMonthText[12] = {
    QString::fromUtf16(u"\u0641\u0631\u0648\u0631\u062F\u064A\u0646"),       // فروردين
    QString::fromUtf16(u"\u0627\u0631\u062F\u064A\u0628\u0647\u0634\u062A"), // ارديبهشت
    QString::fromUtf16(u"\u062E\u0631\u062F\u0627\u062F"),                   // خرداد
    QString::fromUtf16(u"\u062A\u064A\u0631"),                               // تير
    QString::fromUtf16(u"\u0645\u0631\u062F\u0627\u062F"),                   // مرداد
    QString::fromUtf16(u"\u0634\u0647\u0631\u064A\u0648\u0631"),             // شهريور
    QString::fromUtf16(u"\u0645\u0647\u0631"),                               // مهر
    QString::fromUtf16(u"\u0622\u0628\u0627\u0646"),                         // آبان
    QString::fromUtf16(u"\u0622\u0630\u0631"),                               // آذر
    QString::fromUtf16(u"\u062F\u064A"),                                     // دي
    QString::fromUtf16(u"\u0628\u0647\u0645\u0646"),                         // بهمن
    QString::fromUtf16(u"\u0627\u0633\u0641\u0646\u062F"),                   // اسفند
};
// Indexed by weekday - 1, where weekday 1 is Sunday and 7 is Saturday. Here and in the month names
// yeh is U+064A, not U+06CC, while kaf is U+06A9. The letters can look alike on screen but compare
// as different, so a retyped name may fail.
const QString kWeekdayText[7] = {
    QString::fromUtf16(u"\u064A\u06A9\u0634\u0646\u0628\u0647"),             // يکشنبه (Sunday)
    QString::fromUtf16(u"\u062F\u0648\u0634\u0646\u0628\u0647"),             // دوشنبه
    QString::fromUtf16(u"\u0633\u0647\u0020\u0634\u0646\u0628\u0647"),       // سه شنبه
    QString::fromUtf16(u"\u0686\u0647\u0627\u0631\u0634\u0646\u0628\u0647"), // چهارشنبه
    QString::fromUtf16(u"\u067E\u0646\u062C\u0634\u0646\u0628\u0647"),       // پنجشنبه
    QString::fromUtf16(u"\u062C\u0645\u0639\u0647"),                         // جمعه
    QString::fromUtf16(u"\u0634\u0646\u0628\u0647"),                         // شنبه (Saturday)
};

// Turns all four fields into one text, for example "1332/1/1 w7", so that a failed QCOMPARE prints
// both dates in readable form and a wrong weekday counts as a difference.
QString text(const PersianDate& p)
{
    return QStringLiteral("%1/%2/%3 w%4").arg(p.year).arg(p.month).arg(p.day).arg(p.weekday);
}

QString text(int year, int month, int day)
{
    return QStringLiteral("%1/%2/%3").arg(year).arg(month).arg(day);
}

QString ymd(const PersianDate& p)
{
    return text(p.year, p.month, p.day);
}

// Gives Qt's parts the same unpadded form as the overload above. The weekday is left out of both
// because YearMonthDay has none, so dates of the two calendars can be compared as text.
QString ymd(const QCalendar::YearMonthDay& p)
{
    return text(p.year, p.month, p.day);
}

// The leap rule written out directly, for years 1332 or later.
bool ruleLeap(int y)
{
    // Years are grouped in blocks of 32 counted from 1309: q is the block and r the place in it.
    // For 1403, n is 94, q is 2 and r is 30; 30 - 2 = 28 divides by 4, so it is a leap year. For
    // 1402, r is 29 and 27 does not.
    const int n = y - 1309;
    const int q = n / 32;
    const int r = n % 32;
    // r - q may be negative, which does no harm since only a remainder of 0 counts. 1436 has q 3
    // and r 31, giving 28; 1437 opens the next block with q 4 and r 0, giving -4. Both divide by
    // 4, hence the two leap years in a row.
    return (r - q) % 4 == 0;
}

// Expects a month from 1 to 12: the number is not checked, and anything above 11 is treated as
// month 12.
int ruleMonthLength(int year, int month)
{
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return ruleLeap(year) ? 30 : 29;
}

// ToPersianDate written out step by step, year by year.
PersianDate referenceConvert(const QDate& date)
{
    // Days since 1332/1/1, counted from 0. The date must not lie before the epoch: a negative
    // count would leave the loop at once and give meaningless parts.
    qint64 d = kEpoch.daysTo(date);
    int Y = 0;
    for (;;) {
        const int L = ruleLeap(1332 + Y) ? 366 : 365;
        // Stops once the remaining days fall inside the current year. 1332 has 365 days, so d =
        // 364 stays in it and becomes 12/29, while d = 365 leaves 0 days in 1333 and becomes 1/1.
        if (d - L < 0)
            break;
        d -= L;
        ++Y;
    }
    PersianDate p;
    p.year = 1332 + Y;
    // The first six months have 31 days each, 186 in all, so they hold days 0 to 185. Day 185
    // gives 185 / 31 = 5 and a remainder of 30, which is 6/31.
    if (d <= 185) {
        p.month = int(d / 31) + 1;
        p.day = int(d % 31) + 1;
    } else {
        // Counts on from the start of month 7, with 30 days a month. Day 186 becomes 0, which is
        // 7/1; day 365 of a leap year becomes 179, which is 12/30. Month 12 needs no case of its
        // own, because the loop has already limited d to the length of the year.
        d -= 186;
        p.month = int(d / 30) + 7;
        p.day = int(d % 30) + 1;
    }
    // Qt numbers Monday 1 to Sunday 7. The remainder turns Sunday into 0, so adding 1 gives Sunday
    // 1, Monday 2 and Saturday 7.
    p.weekday = date.dayOfWeek() % 7 + 1;
    return p;
}

// The first day (1 Farvardin) of a solar year, found by adding year lengths from the epoch.
QDate yearStart(int year)
{
    // A year of 1332 or less gives the epoch itself. For 1334 the loop adds 365 days for 1332 and
    // 366 for 1333, 731 in all.
    QDate d = kEpoch;
    for (int y = 1332; y < year; ++y)
        d = d.addDays(ruleLeap(y) ? 366 : 365);
    return d;
}

// QChar::isDigit() is also true for Persian and Arabic-Indic digits, and those are what this
// refuses. Letters, blanks and slashes pass, so it can be used on a text that holds a weekday
// name.
bool isAsciiOnlyDigits(const QString& s)
{
    for (QChar c : s) {
        if (c.isDigit() && (c.unicode() < u'0' || c.unicode() > u'9'))
            return false;
    }
    return true;
}

} // namespace

// The expected values come from the helpers above or from written-out tables, so that a mistake in
// the module is not repeated in what it is compared with.
class TestPersianCalendar : public QObject {
    Q_OBJECT

private slots:
    void epochConstants();
    void knownDates_data();
    void knownDates();
    void monthBoundaryInsideYear();
    void timeOfDayIgnored();
    void formatsOfExampleDate();
    void formatDefaultAndUnknown();
    void formatLeadingZerosOnlyInFormat0();
    void monthAndWeekdayNames();
    void leapYears();
    void monthLengths();
    void persianDateValidity();
    void everyDayAgainstRuleContinuityAndQt();
    void farDatesUseBoundedWork();
    void beforeEpochIsInvalid();
    void backToGregorianEveryDay();
    void backToGregorianOutside();
    void parseTyped_data();
    void parseTyped();
};

void TestPersianCalendar::epochConstants()
{
    // Ties the epoch to a plain day count, so that a slip in kEpoch, on which the helpers build,
    // shows here first.
    QCOMPARE(QDate(1899, 12, 30).daysTo(kEpoch), qint64(19439));
    QCOMPARE(PersianEpochYear, 1332);
    const PersianDate p = ToPersianDate(kEpoch);
    QCOMPARE(text(p), QStringLiteral("1332/1/1 w7")); // 21 March 1953 was a Saturday
    QCOMPARE(FormatPersianDate(kEpoch), QStringLiteral("1332/01/01"));
}

void TestPersianCalendar::knownDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("format0");
    QTest::addColumn<int>("weekday");

    // Known dates and the format example.
    QTest::newRow("epoch") << QDate(1953, 3, 21) << "1332/01/01" << 7;
    QTest::newRow("1403 starts") << QDate(2024, 3, 20) << "1403/01/01" << 4;
    // This day and the next two rows show a common year and a leap year side by side: 1402 ends on
    // day 29, 1403 on day 30.
    QTest::newRow("1402 not leap") << QDate(2024, 3, 19) << "1402/12/29" << 3;
    QTest::newRow("1403 leap") << QDate(2025, 3, 20) << "1403/12/30" << 5;
    QTest::newRow("1404 starts") << QDate(2025, 3, 21) << "1404/01/01" << 6;
    QTest::newRow("1979") << QDate(1979, 2, 11) << "1357/11/22" << 1;
    QTest::newRow("2000") << QDate(2000, 1, 1) << "1378/10/11" << 7;
    QTest::newRow("1405/01/05") << QDate(2026, 3, 25) << "1405/01/05" << 4;
    QTest::newRow("example") << QDate(2026, 12, 14) << "1405/09/23" << 2;
    // The rule's two leap years in a row.
    QTest::newRow("1436 last day") << QDate(2058, 3, 20) << "1436/12/30" << 4;
    QTest::newRow("1437 starts") << QDate(2058, 3, 21) << "1437/01/01" << 5;
    QTest::newRow("1437 last day") << QDate(2059, 3, 21) << "1437/12/30" << 6;
    QTest::newRow("1438 starts") << QDate(2059, 3, 22) << "1438/01/01" << 7;
    QTest::newRow("range end") << QDate(2100, 12, 31) << "1479/10/09" << 6;
}

void TestPersianCalendar::knownDates()
{
    QFETCH(QDate, date);
    QFETCH(QString, format0);
    QFETCH(int, weekday);

    QCOMPARE(FormatPersianDate(date, 0), format0);
    // The call without a format must give the same text as format 0.
    QCOMPARE(FormatPersianDate(date), format0);
    const PersianDate p = ToPersianDate(date);
    QVERIFY(p.isValid());
    QCOMPARE(p.weekday, weekday);
    QCOMPARE(text(p), text(referenceConvert(date)));
    // The expected parts are read from the format 0 text, where toInt() turns "01" into 1. This
    // checks the fields apart from the formatting and from the reference.
    const QStringList parts = format0.split(u'/');
    QCOMPARE(p.year, parts[0].toInt());
    QCOMPARE(p.month, parts[1].toInt());
    QCOMPARE(p.day, parts[2].toInt());
}

void TestPersianCalendar::monthBoundaryInsideYear()
{
    // Edge case 4: 0-based day 185 is 6/31, day 186 is 7/1; and the ends of the year.
    for (int year : {1332, 1333, 1402, 1403, 1404, 1436, 1437, 1438, 1479}) {
        // The offsets below count from 0, so they are the values at which the module has to switch
        // month. The start itself comes from yearStart(), not from the module.
        const QDate start = yearStart(year);
        const int length = ruleLeap(year) ? 366 : 365;
        QCOMPARE(ymd(ToPersianDate(start)), text(year, 1, 1));
        QCOMPARE(ymd(ToPersianDate(start.addDays(30))), text(year, 1, 31));
        QCOMPARE(ymd(ToPersianDate(start.addDays(31))), text(year, 2, 1));
        QCOMPARE(ymd(ToPersianDate(start.addDays(184))), text(year, 6, 30));
        QCOMPARE(ymd(ToPersianDate(start.addDays(185))), text(year, 6, 31));
        QCOMPARE(ymd(ToPersianDate(start.addDays(186))), text(year, 7, 1));
        QCOMPARE(ymd(ToPersianDate(start.addDays(215))), text(year, 7, 30));
        QCOMPARE(ymd(ToPersianDate(start.addDays(216))), text(year, 8, 1));
        QCOMPARE(ymd(ToPersianDate(start.addDays(335))), text(year, 11, 30));
        QCOMPARE(ymd(ToPersianDate(start.addDays(336))), text(year, 12, 1));
        // Months 1 to 11 take 6 * 31 + 5 * 30 = 336 days. The rest is month 12: 366 - 336 = 30
        // days in a leap year, 365 - 336 = 29 in a common one.
        QCOMPARE(ymd(ToPersianDate(start.addDays(length - 1))), text(year, 12, length - 336));
        QCOMPARE(ymd(ToPersianDate(start.addDays(length))), text(year + 1, 1, 1));
    }
}

void TestPersianCalendar::timeOfDayIgnored()
{
    // Edge case 5.
    const QList<QDate> dates = {kEpoch,      QDate(2024, 3, 19), QDate(2025, 3, 20), QDate(2026, 12, 14),
                                kDivergence, kRangeEnd};
    // The offset matters only together with Qt::OffsetFromUTC; the other entries carry 0.
    struct Zone {
        Qt::TimeSpec timeSpec;
        int offsetSeconds;
    };
    const QList<Zone> zones = {
        {Qt::LocalTime, 0}, {Qt::UTC, 0}, {Qt::OffsetFromUTC, 12600}, {Qt::OffsetFromUTC, -36000}};
    for (const QDate& date : dates) {
        const PersianDate expected = ToPersianDate(date);
        for (const Zone& zone : zones) {
            // The date on the value's own clock must decide. Midnight at +3:30 is 20:30 of the
            // previous day in UTC, and 23:59:59 at -10:00 is 09:59:59 of the next day, so a
            // conversion to UTC would move the result by a day. For the epoch it would even give
            // an invalid date.
            const QDateTime first(date, QTime(0, 0, 0), zone.timeSpec, zone.offsetSeconds);
            const QDateTime lastSecond(date, QTime(23, 59, 59), zone.timeSpec, zone.offsetSeconds);
            // One millisecond before midnight still belongs to the day; rounding to whole seconds
            // would carry it into the next one.
            const QDateTime lastMillisecond(date, QTime(23, 59, 59, 999), zone.timeSpec, zone.offsetSeconds);
            QCOMPARE(text(ToPersianDate(first)), text(expected));
            QCOMPARE(text(ToPersianDate(lastSecond)), text(expected));
            QCOMPARE(text(ToPersianDate(lastMillisecond)), text(expected));
            for (int format = 0; format <= 4; ++format) {
                QCOMPARE(FormatPersianDate(first, format), FormatPersianDate(date, format));
                QCOMPARE(FormatPersianDate(lastSecond, format), FormatPersianDate(date, format));
            }
            QCOMPARE(FormatPersianDate(lastSecond), FormatPersianDate(date, 0));
        }
    }
    // The last second before the epoch is outside the calendar; the first second of the epoch is not.
    QVERIFY(!ToPersianDate(QDateTime(kEpoch.addDays(-1), QTime(23, 59, 59))).isValid());
    QCOMPARE(FormatPersianDate(QDateTime(kEpoch, QTime(0, 0, 0))), QStringLiteral("1332/01/01"));
}

void TestPersianCalendar::formatsOfExampleDate()
{
    const QDate date(2026, 12, 14); // a Monday, 1405-09-23
    // The name tables start at 0 while months and weekdays start at 1: month 9 is entry 8, and
    // Monday, weekday 2, is entry 1.
    const QString azar = kMonthText[8];
    const QString monday = kWeekdayText[1];
    QCOMPARE(FormatPersianDate(date, 0), QStringLiteral("1405/09/23"));
    QCOMPARE(FormatPersianDate(date, 1), QStringLiteral("23 ") + azar + QStringLiteral(" 1405"));
    QCOMPARE(FormatPersianDate(date, 2), monday + QStringLiteral(" 1405/9/23"));
    QCOMPARE(FormatPersianDate(date, 3), monday + QStringLiteral(" 23 ") + azar + QStringLiteral(" 1405"));
    QCOMPARE(FormatPersianDate(date, 4), QStringLiteral("1405.9.23"));
    // The same texts from an already converted date.
    const PersianDate p = ToPersianDate(date);
    for (int format = 0; format <= 4; ++format)
        QCOMPARE(FormatPersianDate(p, format), FormatPersianDate(date, format));
}

void TestPersianCalendar::formatDefaultAndUnknown()
{
    // Edge case 6.
    for (const QDate& date : {kEpoch, QDate(2026, 12, 14), kRangeEnd}) {
        QCOMPARE(FormatPersianDate(date), FormatPersianDate(date, 0));
        QVERIFY(!FormatPersianDate(date).isEmpty());
        // 5 is the first number after the known formats. The extreme values would show a format
        // used as an index or in arithmetic before it is checked.
        for (int format : {5, -1, 6, 100, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
            QVERIFY2(FormatPersianDate(date, format).isEmpty(), qPrintable(QString::number(format)));
            // The refusal has to hold for the overloads taking a QDateTime and a PersianDate as
            // well as for QDate.
            QVERIFY(FormatPersianDate(QDateTime(date, QTime(12, 0)), format).isEmpty());
            QVERIFY(FormatPersianDate(ToPersianDate(date), format).isEmpty());
        }
    }
}

void TestPersianCalendar::formatLeadingZerosOnlyInFormat0()
{
    // Edge case 7: the fifth day of the first month of 1405, a Wednesday.
    const QDate date(2026, 3, 25);
    const QString farvardin = kMonthText[0];
    const QString wednesday = kWeekdayText[3];
    QCOMPARE(FormatPersianDate(date, 0), QStringLiteral("1405/01/05"));
    QCOMPARE(FormatPersianDate(date, 1), QStringLiteral("5 ") + farvardin + QStringLiteral(" 1405"));
    QCOMPARE(FormatPersianDate(date, 2), wednesday + QStringLiteral(" 1405/1/5"));
    QCOMPARE(FormatPersianDate(date, 3),
             wednesday + QStringLiteral(" 5 ") + farvardin + QStringLiteral(" 1405"));
    QCOMPARE(FormatPersianDate(date, 4), QStringLiteral("1405.1.5"));
    // Two-digit months and days keep their own digits in every format.
    QCOMPARE(FormatPersianDate(QDate(2027, 3, 10), 0), QStringLiteral("1405/12/19"));
    QCOMPARE(FormatPersianDate(QDate(2027, 3, 10), 4), QStringLiteral("1405.12.19"));
}

void TestPersianCalendar::monthAndWeekdayNames()
{
    for (int month = 1; month <= 12; ++month)
        QCOMPARE(persianMonthName(month), kMonthText[month - 1]);
    for (int weekday = 1; weekday <= 7; ++weekday)
        QCOMPARE(persianWeekdayName(weekday), kWeekdayText[weekday - 1]);
    for (int bad : {0, 13, -1, 100, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        QVERIFY(persianMonthName(bad).isEmpty());
    for (int bad : {0, 8, -1, 100, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        QVERIFY(persianWeekdayName(bad).isEmpty());
    // Format 3 over a whole week and a whole year uses the tables by weekday and month.
    const QDate monday(2026, 12, 14);
    for (int i = 0; i < 7; ++i) {
        const QDate date = monday.addDays(i);
        const PersianDate p = ToPersianDate(date);
        // Monday, i = 0, is weekday 2. Saturday, i = 5, gives 6 + 1 = 7, and Sunday, i = 6, wraps
        // round to 1.
        QCOMPARE(p.weekday, (i + 1) % 7 + 1);
        QVERIFY(FormatPersianDate(date, 3).startsWith(kWeekdayText[p.weekday - 1] + u' '));
    }
    for (int month = 1; month <= 12; ++month) {
        // The first of the month as an offset from the new year. Month 7 starts at 6 * 31 = 186,
        // the same in both branches; month 8 starts at 216 and month 12 at 336.
        const QDate date = yearStart(1405).addDays(month <= 7 ? (month - 1) * 31 : 186 + (month - 7) * 30);
        QCOMPARE(FormatPersianDate(date, 1),
                 QStringLiteral("1 ") + kMonthText[month - 1] + QStringLiteral(" 1405"));
    }
}

void TestPersianCalendar::leapYears()
{
    // Leap years lie 4 apart inside a 32-year block. Where a block changes the step is 5, as from
    // 1337 to 1342, 1370 to 1375 and 1403 to 1408, until the change at 1437, where it is 1.
    const QSet<int> listed = {1333, 1337, 1342, 1346, 1350, 1354, 1358, 1362, 1366,
                              1370, 1375, 1379, 1383, 1387, 1391, 1395, 1399, 1403,
                              1408, 1412, 1416, 1420, 1424, 1428, 1432, 1436, 1437};
    for (int year = 1332; year <= 1437; ++year)
        QVERIFY2(IsPersianLeapYear(year) == listed.contains(year), qPrintable(QString::number(year)));

    // Qt's Jalali calendar agrees for 1332 … 1500 except 1436.
    const QCalendar jalali(QCalendar::System::Jalali);
    QList<int> disagree;
    for (int year = 1332; year <= 1500; ++year) {
        if (IsPersianLeapYear(year) != jalali.isLeapYear(year))
            disagree.append(year);
    }
    QCOMPARE(disagree, QList<int>({1436}));

    // Two leap years in a row: within 1332 … 1500 only 1436, 1437.
    QList<int> pairs;
    // Stops at 1499 because the body also looks at the following year. The next such pair under
    // the rule, 1564 and 1565, lies outside this span.
    for (int year = 1332; year < 1500; ++year) {
        if (IsPersianLeapYear(year) && IsPersianLeapYear(year + 1))
            pairs.append(year);
    }
    QCOMPARE(pairs, QList<int>({1436}));

    // The rule as written, far beyond the listed years, and the 8-per-32-years property that the
    // conversion's block shortcut relies on.
    for (int year = 1332; year <= 100000; ++year)
        QVERIFY2(IsPersianLeapYear(year) == ruleLeap(year), qPrintable(QString::number(year)));
    // Block 1 covers 1341 to 1372. Block 0 is left out because it begins in 1309, before the
    // calendar, where the function answers false. Inside a block q is fixed while r runs from 0 to
    // 31, so r - q divides by 4 exactly 8 times.
    for (int block = 1; block < 3000; ++block) {
        int count = 0;
        for (int year = 1309 + 32 * block; year < 1309 + 32 * (block + 1); ++year)
            count += IsPersianLeapYear(year) ? 1 : 0;
        QCOMPARE(count, 8);
    }

    // Before the calendar: false, including years the formula alone would call leap (1329).
    for (int year : {1331, 1329, 1309, 0, -1, std::numeric_limits<int>::min()})
        QVERIFY(!IsPersianLeapYear(year));
    IsPersianLeapYear(std::numeric_limits<int>::max()); // defined, no overflow
}

void TestPersianCalendar::monthLengths()
{
    for (int year : {1332, 1402, 1403, 1436, 1437, 1438}) {
        int total = 0;
        for (int month = 1; month <= 12; ++month) {
            QCOMPARE(persianMonthLength(year, month), ruleMonthLength(year, month));
            total += persianMonthLength(year, month);
        }
        // The months must add up to the year: 336 days before month 12, plus 30 or 29.
        QCOMPARE(total, IsPersianLeapYear(year) ? 366 : 365);
    }
    QCOMPARE(persianMonthLength(1403, 12), 30);
    QCOMPARE(persianMonthLength(1402, 12), 29);
    // A month or year outside the calendar has length 0 rather than a guess, so no day number from
    // 1 up can fit into it.
    QCOMPARE(persianMonthLength(1403, 0), 0);
    QCOMPARE(persianMonthLength(1403, 13), 0);
    QCOMPARE(persianMonthLength(1331, 1), 0);
}

void TestPersianCalendar::persianDateValidity()
{
    QVERIFY(!PersianDate().isValid());
    QCOMPARE(text(PersianDate()), QStringLiteral("0/0/0 w0"));
    QVERIFY((PersianDate{1403, 12, 30, 5}).isValid());
    // These dates each break one thing: the leap day of a common year, a year before 1332, day 31
    // in a month of 30, and a weekday below or above 1 to 7.
    QVERIFY(!(PersianDate{1402, 12, 30, 5}).isValid());
    QVERIFY(!(PersianDate{1331, 1, 1, 1}).isValid());
    QVERIFY(!(PersianDate{1403, 7, 31, 1}).isValid());
    QVERIFY(!(PersianDate{1403, 1, 1, 0}).isValid());
    QVERIFY(!(PersianDate{1403, 1, 1, 8}).isValid());
    // Formatting checks validity first, so a day that does not exist gives an empty text and not
    // "1402/12/30".
    QVERIFY(FormatPersianDate(PersianDate{1402, 12, 30, 5}).isEmpty());
    QCOMPARE(FormatPersianDate(PersianDate{1403, 12, 30, 5}, 4), QStringLiteral("1403.12.30"));
}

void TestPersianCalendar::everyDayAgainstRuleContinuityAndQt()
{
    const QCalendar jalali(QCalendar::System::Jalali);
    // Holds the date of the day before. It is not read on the epoch, which has no day before it
    // within the calendar.
    PersianDate previous;
    int days = 0;
    int disagreeing = 0;
    QDate firstDisagreement;
    for (QDate date = kEpoch; date <= kRangeEnd; date = date.addDays(1), ++days) {
        const PersianDate p = ToPersianDate(date);
        QVERIFY2(p.isValid(), qPrintable(date.toString(Qt::ISODate)));

        // The step-by-step algorithm, year by year from the epoch.
        QCOMPARE(text(p), text(referenceConvert(date)));
        QCOMPARE(p.weekday, date.dayOfWeek() % 7 + 1);

        // Continuity: each day is the previous one plus one day.
        if (date == kEpoch) {
            QCOMPARE(text(p), QStringLiteral("1332/1/1 w7"));
        } else {
            // Builds the expected date from yesterday's by adding one day. Month lengths come from
            // ruleMonthLength(), so the module's own persianMonthLength() cannot hide a shared
            // mistake.
            PersianDate next = previous;
            next.weekday = previous.weekday % 7 + 1;
            if (previous.day < ruleMonthLength(previous.year, previous.month)) {
                ++next.day;
            } else if (previous.month < 12) {
                ++next.month;
                next.day = 1;
            } else {
                ++next.year;
                next.month = 1;
                next.day = 1;
            }
            if (p != next)
                QFAIL(qPrintable(date.toString(Qt::ISODate) + QStringLiteral(": ") + text(p) +
                                 QStringLiteral(" after ") + text(previous)));
        }

        // Every format over the whole range: ASCII digits, the layouts of the table.
        const QString f0 = FormatPersianDate(date, 0);
        // Month and day are padded to two digits with 0. The year is not padded: it has four
        // digits over the whole range, 1332 to 1479.
        QCOMPARE(f0, QStringLiteral("%1/%2/%3")
                         .arg(p.year)
                         .arg(p.month, 2, 10, QLatin1Char('0'))
                         .arg(p.day, 2, 10, QLatin1Char('0')));
        const QString month = kMonthText[p.month - 1];
        const QString weekday = kWeekdayText[p.weekday - 1];
        QCOMPARE(FormatPersianDate(date, 4), QStringLiteral("%1.%2.%3").arg(p.year).arg(p.month).arg(p.day));
        QCOMPARE(FormatPersianDate(date, 1),
                 QString::number(p.day) + u' ' + month + u' ' + QString::number(p.year));
        const QString f2 = FormatPersianDate(date, 2);
        QCOMPARE(f2, weekday + QStringLiteral(" %1/%2/%3").arg(p.year).arg(p.month).arg(p.day));
        QVERIFY(isAsciiOnlyDigits(f2));

        // Qt's Jalali calendar: same date before the rule's 1436/12/30, one day ahead from it on.
        const QCalendar::YearMonthDay qt = jalali.partsFromDate(date);
        if (ymd(p) != ymd(qt)) {
            ++disagreeing;
            // Keeps only the first day on which the calendars differ; it is compared with
            // kDivergence after the loop.
            if (!firstDisagreement.isValid())
                firstDisagreement = date;
        }
        if (date < kDivergence) {
            QCOMPARE(ymd(p), ymd(qt));
        } else if (date == kDivergence) {
            QCOMPARE(ymd(p), QStringLiteral("1436/12/30"));
            QCOMPARE(ymd(qt), QStringLiteral("1437/1/1"));
        } else {
            QVERIFY(ymd(p) != ymd(qt));
            // On 21 March 2058 the rule gives 1437/1/1, which Qt gives for 20 March. Comparing
            // with Qt's date for the day before pins the distance at exactly one day.
            QCOMPARE(ymd(p), ymd(jalali.partsFromDate(date.addDays(-1))));
        }
        previous = p;
    }
    // daysTo() leaves out one end of the span, so 1 is added to count both the first and the last
    // day. The same holds for the count of disagreeing days.
    QCOMPARE(days, int(kEpoch.daysTo(kRangeEnd)) + 1);
    QCOMPARE(firstDisagreement, kDivergence);
    QCOMPARE(disagreeing, int(kDivergence.daysTo(kRangeEnd)) + 1);
    QCOMPARE(ymd(previous), QStringLiteral("1479/10/9"));
}

void TestPersianCalendar::farDatesUseBoundedWork()
{
    // Far dates give the year-by-year result.
    for (const QDate& date : {QDate(2101, 1, 1), QDate(2500, 6, 30), QDate(9999, 12, 31), QDate(100000, 3, 1),
                              QDate(1000000, 7, 15)})
        QCOMPARE(text(ToPersianDate(date)), text(referenceConvert(date)));

    // The last date Qt can hold converts (no overflow, no long loop) and follows its previous day.
    QDate last(std::numeric_limits<int>::max(), 12, 31);
    QVERIFY(last.isValid());
    const PersianDate p = ToPersianDate(last);
    const PersianDate before = ToPersianDate(last.addDays(-1));
    QVERIFY(p.isValid());
    QVERIFY(before.isValid());
    QCOMPARE(p.weekday, before.weekday % 7 + 1);
    // The year may grow by one between the two days, since they could lie on either side of a new
    // year, but it must not fall.
    QVERIFY(p.year >= before.year);
    QVERIFY(p.year > 2147000000); // about 44,000 solar years fewer than Gregorian ones by then

    // Conversions of dates a million years past the epoch stay cheap (a per-call walk over every
    // year would make this loop take minutes).
    int sum = 0;
    // The results are added up and checked so that the calls are really used. With at most 31 per
    // day the sum stays below 3.2 million and fits an int.
    for (int i = 0; i < 100000; ++i)
        sum += ToPersianDate(QDate(1000000, 1, 1).addDays(i)).day;
    QVERIFY(sum > 0);
}

void TestPersianCalendar::beforeEpochIsInvalid()
{
    // Runs from the day just before the epoch to far negative years, and ends with a null QDate,
    // which must be handled the same way.
    const QList<QDate> dates = {kEpoch.addDays(-1),
                                QDate(1953, 1, 1),
                                QDate(1900, 1, 1),
                                QDate(1, 1, 1),
                                QDate(-4713, 1, 1),
                                QDate(std::numeric_limits<int>::min() + 1, 1, 1),
                                QDate()};
    for (const QDate& date : dates) {
        const PersianDate p = ToPersianDate(date);
        // The result must equal a default PersianDate in full. A half-filled one with the year at
        // 0 would be invalid too, but would carry stray parts.
        QVERIFY2(p == PersianDate(), qPrintable(date.toString(Qt::ISODate) + QStringLiteral(": ") + text(p)));
        QVERIFY(!p.isValid());
        QCOMPARE(p.year, 0);
        QVERIFY(FormatPersianDate(date).isEmpty());
        for (int format = 0; format <= 5; ++format)
            QVERIFY(FormatPersianDate(date, format).isEmpty());
    }
    QVERIFY(!ToPersianDate(QDateTime()).isValid());
    QVERIFY(FormatPersianDate(QDateTime()).isEmpty());
    QVERIFY(FormatPersianDate(QDateTime(QDate(1953, 3, 20), QTime(23, 59, 59)), 3).isEmpty());
}

void TestPersianCalendar::backToGregorianEveryDay()
{
    // The inverse of ToPersianDate over the whole range, across both leap years in a row.
    for (QDate date = kEpoch; date <= kRangeEnd; date = date.addDays(1)) {
        const PersianDate p = ToPersianDate(date);
        // Compared by hand instead of with QCOMPARE so that the message can name the Persian date
        // along with both Gregorian ones.
        if (dateOfPersian(p.year, p.month, p.day) != date)
            QFAIL(qPrintable(text(p) + QStringLiteral(" gives ") +
                             dateOfPersian(p.year, p.month, p.day).toString(Qt::ISODate) +
                             QStringLiteral(", not ") + date.toString(Qt::ISODate)));
    }
    QCOMPARE(dateOfPersian(1405, 9, 23), QDate(2026, 12, 14));
    QCOMPARE(dateOfPersian(1436, 12, 30), kDivergence);
    QCOMPARE(dateOfPersian(1437, 12, 30), QDate(2059, 3, 21));
    // Far beyond the daily loop, so that the two directions are also checked against each other
    // where the block counting covers many years.
    for (const QDate& far : {QDate(2500, 6, 30), QDate(1000000, 7, 15)}) {
        const PersianDate p = ToPersianDate(far);
        QCOMPARE(dateOfPersian(p.year, p.month, p.day), far);
    }
}

void TestPersianCalendar::backToGregorianOutside()
{
    // Year, month and day. The first is the day before the epoch; the others have a month or day
    // out of range, a day 31 in month 7, a leap day in the common year 1404, or zero and negative
    // parts. None may roll over into a neighbouring date.
    const int outside[][3] = {{1331, 12, 29}, {1403, 0, 1},   {1403, 13, 1}, {1403, 1, 0}, {1403, 1, 32},
                              {1403, 7, 31},  {1404, 12, 30}, {0, 0, 0},     {-5, 1, 1},   {1405, -1, 10}};
    for (const auto& f : outside)
        QVERIFY2(!dateOfPersian(f[0], f[1], f[2]).isValid(),
                 qPrintable(QStringLiteral("%1/%2/%3").arg(f[0]).arg(f[1]).arg(f[2])));
    QCOMPARE(dateOfPersian(1403, 12, 30), QDate(2025, 3, 20)); // 1403 is a leap year
}

void TestPersianCalendar::parseTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("read"); // format 0, empty when refused

    QTest::newRow("ascii") << QStringLiteral("1405/09/24") << QStringLiteral("1405/09/24");
    // Digits of other scripts are read by value, and the result is written with ASCII digits.
    QTest::newRow("persian digits") << QString::fromUtf16(
                                           u"\u06F1\u06F4\u06F0\u06F5/\u06F0\u06F9/\u06F2\u06F4")
                                    << QStringLiteral("1405/09/24");
    QTest::newRow("arabic-indic digits")
        << QString::fromUtf16(u"\u0661\u0664\u0660\u0665/\u0669/\u0663") << QStringLiteral("1405/09/03");
    // Blanks around the whole text are dropped, while the later "blank inside" row shows that one
    // next to a slash is refused.
    QTest::newRow("short month and day, blanks")
        << QStringLiteral("  1405/9/3 ") << QStringLiteral("1405/09/03");
    QTest::newRow("leap day") << QStringLiteral("1403/12/30") << QStringLiteral("1403/12/30");
    QTest::newRow("no leap day") << QStringLiteral("1404/12/30") << QString();
    QTest::newRow("day 31 of month 7") << QStringLiteral("1405/07/31") << QString();
    QTest::newRow("month 13") << QStringLiteral("1405/13/01") << QString();
    QTest::newRow("before the calendar") << QStringLiteral("1331/12/29") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("two parts") << QStringLiteral("1405/09") << QString();
    QTest::newRow("dashes") << QStringLiteral("1405-09-24") << QString();
    QTest::newRow("letters") << QStringLiteral("1405/0a/24") << QString();
    // QString::toInt() would take "+9" and " 9" as 9, so this row and the next hold only if the
    // characters are checked before the conversion.
    QTest::newRow("sign") << QStringLiteral("1405/+9/24") << QString();
    QTest::newRow("blank inside") << QStringLiteral("1405/ 9/24") << QString();
    // As a number 024 would be a good day, 24; the length of the field is what refuses it. The
    // five-digit year 01405 is the same case.
    QTest::newRow("three-digit day") << QStringLiteral("1405/09/024") << QString();
    QTest::newRow("five-digit year") << QStringLiteral("01405/09/24") << QString();
    QTest::newRow("empty field") << QStringLiteral("1405//24") << QString();
}

void TestPersianCalendar::parseTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, read);
    const PersianDate p = parsePersianDate(typed);
    // A refused text gives an invalid date, which formats as an empty text, so this one comparison
    // serves both the accepted and the refused rows.
    QCOMPARE(FormatPersianDate(p), read);
    QCOMPARE(p.isValid(), !read.isEmpty());
    // Going to the Gregorian date and back computes the weekday anew, so equality shows that the
    // parser filled in the right one.
    if (p.isValid())
        QCOMPARE(ToPersianDate(dateOfPersian(p.year, p.month, p.day)), p); // weekday filled in
}

QTEST_GUILESS_MAIN(TestPersianCalendar)
#include "tst_persiancalendar.moc"
