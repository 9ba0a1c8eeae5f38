/*
 * Checks a calendar that turns dates into consecutive day numbers and back, with a leap rule that
 * changes at the October 1582 cut-over and no year 0. Fixed pairs of numbers and dates anchor the
 * conversion; the month arithmetic, time zone and std::tm tests then build on it. Most tests go
 * through the shared instance and leave it unchanged, while format changes are made on a separate
 * object. Invalid input shows up either as a numeric code with the outputs untouched or as an
 * SQLException, depending on the call.
 */
#include "dbi/GregorianCalendar.h"
#include "dbi/Date.h"
#include "dbi/SQLException.h"
#include "dbi/Timestamp.h"

#include "TzGuard.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <vector>

namespace gregorian_calendar_test {
namespace {

using dbi::GregorianCalendar;

const GregorianCalendar& calendar()
{
    return GregorianCalendar::getInstance();
}

// Returns the message of the SQLException the action raises. The fixed text for the quiet case
// makes a missing exception fail the comparison with a readable value. Other exception types pass
// through to the test framework.
template <typename Action> std::wstring sqlMessageOf(Action action)
{
    try {
        action();
    } catch (const dbi::SQLException& error) {
        return error.getMessage();
    }
    return L"(nothing raised)";
}

struct CalendarDay {
    int days;
    int year;
    int month;
    int day;
};

// The pairs sit on the edges. 2299160 and 2299161 are neighbours although the dates jump from 4 to
// 15 October 1582, and 1721423 and 1721424 join 31 December of year -1 to 1 January of year 1. 29
// February 1500 exists only because every fourth year is a leap year before the cut-over.
constexpr CalendarDay kCalendarDays[] = {
    {2451545, 2000, 1, 1},  {2440588, 1970, 1, 1},  {2299161, 1582, 10, 15}, {2299160, 1582, 10, 4},
    {0, -4713, 1, 1},       {1721424, 1, 1, 1},     {1721423, -1, 12, 31},   {5373484, 9999, 12, 31},
    {2460369, 2024, 2, 28}, {2460370, 2024, 2, 29}, {2268992, 1500, 2, 29},  {1, -4713, 1, 2},
};

TEST(GregorianCalendar, dayNumbersInBothDirections)
{
    for (const CalendarDay& c : kCalendarDays) {
        // Starts at a value no pair expects, so a conversion that reports success without storing
        // a result is noticed.
        int days = -1;
        EXPECT_EQ(calendar().toDays(c.year, c.month, c.day, days), 0) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(days, c.days) << c.year << "-" << c.month << "-" << c.day;
        int year = 0;
        int month = 0;
        int day = 0;
        calendar().toDate(c.days, year, month, day);
        EXPECT_EQ(year, c.year) << c.days;
        EXPECT_EQ(month, c.month) << c.days;
        EXPECT_EQ(day, c.day) << c.days;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    // A negative day number is not an error here: it is held at day 0, which is 1 January -4713.
    calendar().toDate(-5, year, month, day);
    EXPECT_EQ(year, -4713);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(day, 1);
}

TEST(GregorianCalendar, everyDayReadsBackAsItself)
{
    int previousYear = -4713;
    // A step of 97 days samples the range quickly and still lands several times in each full year,
    // even in 1582 with its 355 days.
    for (int days = 0; days <= dbi::Date::kMaxDay; days += 97) {
        int year = 0;
        int month = 0;
        int day = 0;
        calendar().toDate(days, year, month, day);
        // The assertions end the test at the first bad day instead of reporting thousands. Years
        // may never be 0 and never go backwards as the day number grows.
        ASSERT_NE(year, 0);
        ASSERT_GE(year, previousYear);
        int back = -1;
        ASSERT_EQ(calendar().toDays(year, month, day, back), 0) << days;
        ASSERT_EQ(back, days);
        previousYear = year;
    }
}

TEST(GregorianCalendar, leapYears)
{
    struct Case {
        int year;
        bool leap;
    };
    // 1900 is no leap year but 1500 is, because the century exception applies only after the
    // cut-over. With no year 0, negative years shift by one before the division by four: -1 counts
    // as 0, -5 as -4 and -4713 as -4712, all leap years, while -2 counts as -1 and is not.
    const Case cases[] = {{1900, false}, {2000, true}, {2024, true}, {2023, false}, {1500, true}, {1582, false},
                          {1600, true},  {4, true},    {-1, true},   {-5, true},    {-2, false},  {-4713, true}};
    for (const Case& c : cases)
        EXPECT_EQ(calendar().isLeapYear(c.year), c.leap) << c.year;
    EXPECT_EQ(calendar().daysInMonth(2024, 2), 29);
    EXPECT_EQ(calendar().daysInMonth(1900, 2), 28);
    EXPECT_EQ(calendar().daysInMonth(2023, 4), 30);
    // A month outside 1 to 12 has 0 days rather than raising an error.
    EXPECT_EQ(calendar().daysInMonth(2023, 13), 0);
}

TEST(GregorianCalendar, validationCodesAndMessages)
{
    struct Case {
        int year;
        int month;
        int day;
        int code;
    };
    // The dates skipped at the cut-over do not exist.
    const Case cases[] = {{0, 1, 1, 1},     {-4714, 12, 31, 1}, {10000, 1, 1, 1}, {2023, 0, 1, 2},
                          {2023, 13, 1, 2}, {2023, 1, 0, 3},    {2023, 2, 29, 3}, {2023, 4, 31, 3},
                          {1582, 10, 5, 3}, {1582, 10, 14, 3},  {2024, 2, 29, 0}, {-4713, 1, 1, 0}};
    for (const Case& c : cases) {
        // An arbitrary starting value: a refused date must leave the caller's variable as it was,
        // which is checked below for each nonzero code.
        int days = 12345;
        EXPECT_EQ(calendar().toDays(c.year, c.month, c.day, days), c.code) << c.year << "-" << c.month << "-" << c.day;
        if (c.code != 0) {
            EXPECT_EQ(days, 12345);
        }
    }
    int seconds = -1;
    EXPECT_EQ(calendar().timeToSeconds(24, 0, 0, seconds), 4);
    EXPECT_EQ(calendar().timeToSeconds(0, 60, 0, seconds), 5);
    EXPECT_EQ(calendar().timeToSeconds(0, 0, -1, seconds), 6);
    // Three refused times in a row have not touched the result.
    EXPECT_EQ(seconds, -1);
    EXPECT_EQ(calendar().timeToSeconds(23, 59, 59, seconds), 0);
    // The last second of the day: 23 * 3600 + 59 * 60 + 59 = 86399.
    EXPECT_EQ(seconds, 86399);

    EXPECT_STREQ(GregorianCalendar::getErrorMessage(0), L"OK");
    EXPECT_STREQ(GregorianCalendar::getErrorMessage(1), L"Year must be in range -4713 to 9999 and not zero");
    EXPECT_STREQ(GregorianCalendar::getErrorMessage(2), L"Month must be in range 1 to 12");
    EXPECT_STREQ(GregorianCalendar::getErrorMessage(3), L"Day must be in range 1 to end of month");
    EXPECT_STREQ(GregorianCalendar::getErrorMessage(4), L"Hour must be in range 0 to 23");
    EXPECT_STREQ(GregorianCalendar::getErrorMessage(5), L"Minute must be in range 0 to 59");
    EXPECT_STREQ(GregorianCalendar::getErrorMessage(6), L"Second must be in range 0 to 59");
    // Codes outside 0 to 6 give an empty text, not a null pointer or an exception.
    EXPECT_STREQ(GregorianCalendar::getErrorMessage(7), L"");
    EXPECT_STREQ(GregorianCalendar::getErrorMessage(-1), L"");
}

TEST(GregorianCalendar, addMonths)
{
    struct Case {
        int year, month, day, months, expectedYear, expectedMonth, expectedDay;
    };
    // The last day of a month stays the last day: 28 February 2023 plus one month is 31 March, and
    // 30 April 2024 minus one is 31 March. Any other day is kept, or cut to the length of the
    // target month: 30 March 2024 minus one month is 29 February.
    const Case cases[] = {
        {2024, 1, 31, 1, 2024, 2, 29},
        {2023, 1, 31, 1, 2023, 2, 28},
        {2023, 2, 28, 1, 2023, 3, 31},
        {2024, 3, 10, -5, 2023, 10, 10},
        {2024, 1, 15, 25, 2026, 2, 15},
        {2024, 4, 30, -1, 2024, 3, 31},
        {2024, 3, 30, -1, 2024, 2, 29},
        {2024, 5, 15, -17, 2022, 12, 15},
        {2000, 2, 29, 12, 2001, 2, 28},
        {2024, 6, 15, 0, 2024, 6, 15},
        // Years step across the missing year 0.
        {-1, 6, 15, 12, 1, 6, 15},
        {1, 3, 1, -3, -1, 12, 1},
        {-1, 12, 31, 1, 1, 1, 31},
    };
    for (const Case& c : cases) {
        int days = 0;
        ASSERT_EQ(calendar().toDays(c.year, c.month, c.day, days), 0);
        int year = 0;
        int month = 0;
        int day = 0;
        // addMonths takes the month count first and the day number second, and returns a day
        // number, so the result is converted back to compare it.
        calendar().toDate(calendar().addMonths(c.months, days), year, month, day);
        EXPECT_EQ(year, c.expectedYear) << c.year << "-" << c.month << "-" << c.day << " + " << c.months;
        EXPECT_EQ(month, c.expectedMonth) << c.year << "-" << c.month << "-" << c.day << " + " << c.months;
        EXPECT_EQ(day, c.expectedDay) << c.year << "-" << c.month << "-" << c.day << " + " << c.months;
    }
    // Day 5373484 is 31 December 9999, so one month more leaves the range. Day 10 lies in January
    // -4713, so one month less does too.
    EXPECT_EQ(sqlMessageOf([] { calendar().addMonths(1, 5373484); }),
              L"GregorianCalendar::addMonths(): year exceeds maximum allowed");
    EXPECT_EQ(sqlMessageOf([] { calendar().addMonths(-1, 10); }),
              L"GregorianCalendar::addMonths(): year less than minimum allowed");
}

TEST(GregorianCalendar, dayArithmetic)
{
    EXPECT_EQ(calendar().dayOfYear(2451545), 1);
    // 31 days of January, 29 of February and 5 of March make 65.
    EXPECT_EQ(calendar().dayOfYear(2460375), 65);  // 2024-03-05
    // January to September 1582 have 273 days, so 4 October is day 277 and 15 October, the next
    // existing day, is 278.
    EXPECT_EQ(calendar().dayOfYear(2299161), 278); // 1582-10-15, ten days after 1582-10-04
    EXPECT_EQ(calendar().dayOfYear(0), 1);
    EXPECT_EQ(calendar().lastDayOfMonth(2460370), 2460370); // 2024-02-29
    EXPECT_EQ(calendar().lastDayOfMonth(2460341), 2460341); // 2024-01-31
    EXPECT_EQ(calendar().lastDayOfMonth(2460345), 2460370); // 2024-02-04 -> 2024-02-29

    // The result is a count of days from 1 to 7, not a weekday. From 1 to 3 takes 2 days, the same
    // weekday gives a whole week, and from 5 to 2 wraps round: 2 - 5 + 7 = 4. A target outside 1
    // to 7 raises an error.
    EXPECT_EQ(calendar().nextWeekDay(1, 3), 2);
    EXPECT_EQ(calendar().nextWeekDay(3, 3), 7);
    EXPECT_EQ(calendar().nextWeekDay(5, 2), 4);
    EXPECT_EQ(sqlMessageOf([] { calendar().nextWeekDay(1, 8); }),
              L"GregorianCalendar::nextWeekDay(): not a valid day of the week");
    EXPECT_EQ(sqlMessageOf([] { calendar().nextWeekDay(1, 0); }),
              L"GregorianCalendar::nextWeekDay(): not a valid day of the week");

    int hour = 0;
    int minute = 0;
    int second = 0;
    calendar().secondsToTime(3723, hour, minute, second);
    // The three parts are packed into one number so that one comparison covers them: 3723 seconds
    // are 01:02:03, or 10203.
    EXPECT_EQ(hour * 10000 + minute * 100 + second, 10203);
    // Seconds past the end of the day, and negative ones below, both give 23:59:59 instead of
    // wrapping or failing.
    calendar().secondsToTime(90000, hour, minute, second);
    EXPECT_EQ(hour * 10000 + minute * 100 + second, 235959);
    calendar().secondsToTime(-1, hour, minute, second);
    EXPECT_EQ(hour * 10000 + minute * 100 + second, 235959);
}

TEST(GregorianCalendar, buildsValues)
{
    dbi::Date date;
    EXPECT_EQ(calendar().makeDate(date, 2023, 2, 30), 3);
    // The refused 30 February leaves the date null, as it was.
    EXPECT_TRUE(date.isNull());
    EXPECT_EQ(calendar().makeDate(date, 2000, 1, 1), 0);
    EXPECT_EQ(date.getDay(), 2451545);

    // 10:20:30 at +01:00 is 09:20:30 UTC.
    dbi::Timestamp timestamp;
    // The first offset is kept with the value for display; the second is added to the given time
    // to reach UTC. They are negatives of each other here: 10:20:30 minus 3600 seconds is
    // 09:20:30.
    EXPECT_EQ(calendar().makeTimestamp(timestamp, 3600, -3600, 2024, 3, 5, 10, 20, 30, 7), 0);
    EXPECT_EQ(timestamp.getDateTime(), dbi::DateTime(2460375, 9 * 3600 + 20 * 60 + 30, 7));
    EXPECT_EQ(timestamp.getTZD(), 3600);

    // An offset that crosses midnight moves the day.
    EXPECT_EQ(calendar().makeTimestamp(timestamp, -18000, 18000, 2023, 12, 31, 22, 0, 0, 0), 0);
    // 22:00 plus 18000 seconds is 03:00 on the next day, and 2460311 is 1 January 2024.
    EXPECT_EQ(timestamp.getDateTime(), dbi::DateTime(2460311, 3 * 3600, 0));

    EXPECT_EQ(calendar().makeTimestamp(timestamp, 0, 0, 2024, 3, 5, 24, 0, 0, 0), 4);
    // Hour 24 is refused with code 4, and the timestamp keeps the value from the call before.
    EXPECT_EQ(timestamp.getDateTime(), dbi::DateTime(2460311, 3 * 3600, 0));
    EXPECT_EQ(sqlMessageOf([] { calendar().makeTimestamp(0, 0, 2024, 3, 5, 10, 61, 0, 0); }),
              L"Minute must be in range 0 to 59");
    // Day 0 is valid as a plain date, but 11:00 on that day is refused for a timestamp.
    EXPECT_EQ(sqlMessageOf([] { calendar().makeTimestamp(0, 0, -4713, 1, 1, 11, 0, 0, 0); }),
              L"Julian date is outside of supported range.");
    // 54000 seconds are 15:00:00, one second beyond the largest offset.
    EXPECT_EQ(sqlMessageOf([] { calendar().makeTimestamp(54000, 0, 2024, 1, 1, 0, 0, 0, 0); }),
              L"TZD must be between -12:59:59 and +14:59:59.");
}

TEST(GregorianCalendar, breaksValuesDown)
{
    // Half past midnight or so at +01:00 is still 4 March in UTC (23:20:30), so each way of
    // breaking it down gives a different day or hour.
    const dbi::Timestamp timestamp = calendar().makeTimestamp(3600, -3600, 2024, 3, 5, 0, 20, 30, 99);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    unsigned nanoseconds = 0;

    calendar().breakDown(timestamp, year, month, day, hour, minute, second, nanoseconds);
    EXPECT_EQ((std::vector<int>{year, month, day, hour, minute, second}), (std::vector<int>{2024, 3, 5, 0, 20, 30}));
    EXPECT_EQ(nanoseconds, 99u);

    // An explicit offset replaces the stored one; 0 shows the UTC time.
    calendar().breakDown(timestamp, 0, year, month, day, hour, minute, second, nanoseconds);
    EXPECT_EQ((std::vector<int>{year, month, day, hour, minute, second}), (std::vector<int>{2024, 3, 4, 23, 20, 30}));

    {
        // In POSIX zone texts a plus sign means west of Greenwich, the opposite of the stored
        // offsets. UTC 23:20:30 therefore becomes 18:20:30. The text names no summer time, so
        // tm_isdst is 0 below.
        const TzGuard zone("XYZ+05");
        calendar().breakDownLocal(timestamp, year, month, day, hour, minute, second, nanoseconds);
        EXPECT_EQ((std::vector<int>{year, month, day, hour, minute, second}),
                  (std::vector<int>{2024, 3, 4, 18, 20, 30}));
        const std::tm local = calendar().toTmLocal(timestamp);
        EXPECT_EQ(local.tm_hour, 18);
        EXPECT_EQ(local.tm_mday, 4);
        EXPECT_EQ(local.tm_isdst, 0);
    }

    dbi::Date date(2451545);
    calendar().breakDown(date, year, month, day);
    EXPECT_EQ((std::vector<int>{year, month, day}), (std::vector<int>{2000, 1, 1}));
}

TEST(GregorianCalendar, cTimeValues)
{
    const std::tm saturday = calendar().toTm(dbi::Date(2451545));
    // std::tm counts years from 1900, months and days of the year from 0, and weekdays from Sunday
    // as 0. 1 January 2000, a Saturday, is thus 100, 0, 0 and 6.
    EXPECT_EQ(saturday.tm_year, 100);
    EXPECT_EQ(saturday.tm_mon, 0);
    EXPECT_EQ(saturday.tm_mday, 1);
    EXPECT_EQ(saturday.tm_wday, 6);
    EXPECT_EQ(saturday.tm_yday, 0);
    EXPECT_EQ(saturday.tm_hour, 0);

    const dbi::Timestamp timestamp = calendar().makeTimestamp(-7200, 7200, 2024, 3, 5, 10, 20, 30, 0);
    const std::tm shown = calendar().toTm(timestamp);
    EXPECT_EQ(shown.tm_year, 124);
    EXPECT_EQ(shown.tm_mon, 2);
    EXPECT_EQ(shown.tm_mday, 5);
    EXPECT_EQ(shown.tm_hour, 10);
    EXPECT_EQ(shown.tm_min, 20);
    EXPECT_EQ(shown.tm_sec, 30);
    EXPECT_EQ(shown.tm_wday, 2);
    // 31 + 29 + 5 is the 65th day, and counting from 0 makes it 64.
    EXPECT_EQ(shown.tm_yday, 64);
    // The value is held as 12:20:30 UTC: toTm alone applies the stored -02:00 and shows 10, while
    // offset 0 shows 12.
    EXPECT_EQ(calendar().toTm(timestamp, 0).tm_hour, 12);

    EXPECT_EQ(calendar().fromTm(shown, -7200, 7200), timestamp);
    // The offset is compared separately, so it is checked whether or not timestamp equality looks
    // at it.
    EXPECT_EQ(calendar().fromTm(shown, -7200, 7200).getTZD(), -7200);
}

TEST(GregorianCalendar, sharedInstanceAndCopies)
{
    // Addresses are compared: the default calendar must be the shared object itself, not an equal
    // copy.
    EXPECT_EQ(&dbi::Calendar::getDefault(), &GregorianCalendar::getInstance());
    EXPECT_EQ(calendar().getDateFormat(), L"%Y-%m-%d%*%e%R");
    EXPECT_EQ(calendar().getTimestampFormat(), L"%Y-%m-%d%*%e %T %z%R");

    GregorianCalendar own;
    own.setDateFormat(L"%d.%m.%Y");
    const std::unique_ptr<dbi::Calendar> copy = own.clone();
    // The clone must keep its concrete type behind the base pointer, along with the changed
    // format. The shared instance must not see that change.
    EXPECT_NE(dynamic_cast<GregorianCalendar*>(copy.get()), nullptr);
    EXPECT_EQ(copy->getDateFormat(), L"%d.%m.%Y");
    EXPECT_EQ(copy->getTimestampFormat(), L"%Y-%m-%d%*%e %T %z%R");
    EXPECT_EQ(calendar().getDateFormat(), L"%Y-%m-%d%*%e%R");
}

} // namespace
} // namespace gregorian_calendar_test
