/*
 * Checks the value types for days, instants and timestamps: their ranges, their arithmetic and the
 * order between them. A date is a Julian day number, a date-time adds seconds and nanoseconds of
 * the day, and a timestamp adds a displacement that changes how the instant prints but not how it
 * compares. One helper turns a raised error into its message, so a refused value is checked in one
 * line, and another takes a date-time apart into its fields.
 */
#include "dbi/DateTime.h"
#include "dbi/Date.h"
#include "dbi/GregorianCalendar.h"
#include "dbi/SQLException.h"
#include "dbi/Timestamp.h"

#include "TzGuard.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

namespace {

using dbi::Date;
using dbi::DateTime;
using dbi::Timestamp;

// Runs the action and returns the message of the SQLException it raises, or a marker text if it
// raises none. The code and SQL text must be empty because no statement is involved. Other
// exceptions pass through and fail the test.
template <typename Action> std::wstring sqlMessageOf(Action action)
{
    try {
        action();
    } catch (const dbi::SQLException& error) {
        EXPECT_EQ(error.getErrorCode(), 0);
        EXPECT_EQ(error.getSQL(), L"");
        return error.getMessage();
    }
    return L"(nothing raised)";
}

struct Parts {
    int day;
    int seconds;
    unsigned nanoseconds;
};

Parts partsOf(const DateTime& value)
{
    Parts parts{};
    value.get(parts.day, parts.seconds, parts.nanoseconds);
    return parts;
}

constexpr const wchar_t* kDayRange = L"Julian day is outside of supported range.";
constexpr const wchar_t* kDateRange = L"Julian date is outside of supported range.";

TEST(Date, acceptsTheSupportedDaysOnly)
{
    EXPECT_TRUE(Date().isNull());
    // A null date also reports day 0, so isNull() is what separates it from the valid day 0 below.
    EXPECT_EQ(Date().getDay(), 0);
    EXPECT_EQ(Date(0).getDay(), 0);
    EXPECT_FALSE(Date(0).isNull());
    // 5373484 is 31 December 9999, the last day accepted.
    EXPECT_EQ(Date(5373484).getDay(), 5373484);
    EXPECT_EQ(sqlMessageOf([] { Date(5373485); }), kDayRange);
    EXPECT_EQ(sqlMessageOf([] { Date(-1); }), kDayRange);

    Date date(2451545);
    EXPECT_EQ(sqlMessageOf([&] { date.setDay(-2); }), kDayRange);
    // A refused setDay() leaves the old day in place.
    EXPECT_EQ(date.getDay(), 2451545);
    date.setDay(7);
    EXPECT_EQ(date.getDay(), 7);
}

TEST(DateTime, rangeStartsAndEndsAtNoon)
{
    // Julian days begin at noon, so the range opens at second 43200 of day 0 and closes one second
    // before noon of the last day.
    EXPECT_EQ(sqlMessageOf([] { DateTime(0, 43199, 0); }), kDateRange);
    EXPECT_EQ(partsOf(DateTime(0, 43200, 0)).seconds, 43200);
    EXPECT_EQ(partsOf(DateTime(5373484, 43199, 0)).seconds, 43199);
    EXPECT_EQ(sqlMessageOf([] { DateTime(5373484, 43200, 0); }), kDateRange);
    EXPECT_EQ(sqlMessageOf([] { DateTime(5373485, 0, 0); }), kDateRange);
    // The largest int must be refused by the range check and not wrap around into a valid day.
    EXPECT_EQ(sqlMessageOf([] { DateTime(2147483647, 86399, 0); }), kDateRange);
    EXPECT_TRUE(DateTime().isNull());
}

TEST(DateTime, normalisesSecondsIntoTheDay)
{
    struct Case {
        int day;
        int seconds;
        int expectedDay;
        int expectedSeconds;
    };
    // The remainder is kept between 0 and 86399, so negative seconds borrow whole days: -86401
    // takes two days off 10 and leaves 86399. The last case lands exactly on the first supported
    // instant.
    const Case cases[] = {
        {10, -1, 9, 86399},     {10, 86400, 11, 0},         {10, -86400, 9, 0},
        {10, -86401, 8, 86399}, {10, 3 * 86400 + 5, 13, 5}, {1, -43200, 0, 43200},
    };
    for (const Case& c : cases) {
        const Parts parts = partsOf(DateTime(c.day, c.seconds, 7));
        EXPECT_EQ(parts.day, c.expectedDay) << c.day << " " << c.seconds;
        EXPECT_EQ(parts.seconds, c.expectedSeconds) << c.day << " " << c.seconds;
        EXPECT_EQ(parts.nanoseconds, 7u);
    }
}

TEST(DateTime, arithmeticAndOrder)
{
    const DateTime start(100, 86000, 5);
    const Parts later = partsOf(start + 500);
    // 86000 + 500 is 100 seconds past the end of the day, so one day is carried.
    EXPECT_EQ(later.day, 101);
    EXPECT_EQ(later.seconds, 100);
    EXPECT_EQ(start + 0, start);
    EXPECT_EQ(partsOf(start + -86000).seconds, 0);
    // One second further back than day 0 at noon.
    EXPECT_EQ(sqlMessageOf([] { DateTime(1, 0, 0) + (-43201); }), kDateRange);

    DateTime moved(start);
    moved.addDays(-50);
    EXPECT_EQ(partsOf(moved).day, 50);
    EXPECT_EQ(sqlMessageOf([&] { moved.addDays(-51); }), kDateRange);
    // The refused step would have led to day -1; the value stays as it was.
    EXPECT_EQ(partsOf(moved).day, 50);
    DateTime null;
    null.addDays(5);
    EXPECT_TRUE(null.isNull());

    EXPECT_LT(DateTime(5, 10, 0), DateTime(6, 0, 0));
    EXPECT_LT(DateTime(5, 10, 0), DateTime(5, 11, 0));
    // 4000000000 does not fit a signed 32-bit integer, so nanoseconds must be compared unsigned or
    // the order would turn round.
    EXPECT_LT(DateTime(5, 10, 1), DateTime(5, 10, 4000000000u));
    EXPECT_FALSE(DateTime(5, 10, 1) < DateTime(5, 10, 1));
}

TEST(Timestamp, displacementBounds)
{
    const DateTime instant(2451545, 0, 0);
    const wchar_t* message = L"TZD must be between -12:59:59 and +14:59:59.";
    // -46800 is exactly -13:00 and 54000 exactly +15:00. Both are already outside; the accepted
    // values below are one second nearer to zero.
    EXPECT_EQ(sqlMessageOf([&] { Timestamp(instant, -46800); }), message);
    EXPECT_EQ(sqlMessageOf([&] { Timestamp(instant, 54000); }), message);
    EXPECT_EQ(Timestamp(instant, -46799).getTZD(), -46799);
    EXPECT_EQ(Timestamp(instant, 53999).getTZD(), 53999);
    EXPECT_TRUE(Timestamp().isNull());
    EXPECT_EQ(Timestamp().getTZD(), 0);
}

TEST(Timestamp, comparesInstantsOnly)
{
    const Timestamp east(DateTime(2451545, 3600, 0), 3600);
    const Timestamp utc(DateTime(2451545, 3600, 0), 0);
    EXPECT_EQ(east, utc);
    EXPECT_LT(utc, Timestamp(DateTime(2451545, 3601, 0), -3600));

    // Adding to a timestamp counts days, while adding to a DateTime counts seconds.
    const Timestamp later = east + 3;
    EXPECT_EQ(later.getDateTime(), DateTime(2451548, 3600, 0));
    EXPECT_EQ(later.getTZD(), 3600);
    EXPECT_EQ(later - 3, east);
    // The smallest int has no positive counterpart in an int, so subtraction cannot simply negate
    // it; the range error is expected here.
    EXPECT_EQ(sqlMessageOf([&] { east - (-2147483647 - 1); }), kDateRange);
}

TEST(Timestamp, printsWithTheDefaultCalendar)
{
    const Timestamp value(DateTime(2460375, 9 * 3600 + 20 * 60 + 30, 0), 3600);
    EXPECT_EQ(value.toString(), L"2024-03-05 10:20:30 +01:00");
    std::wostringstream out;
    out << value;
    EXPECT_EQ(out.str(), L"2024-03-05 10:20:30 +01:00");
    EXPECT_EQ(Timestamp().toString(), L"");
}

TEST(Timestamp, nowUsesTheStandardOffsetWithoutDaylightSaving)
{
    // Central European time: standard +01:00 even while summer time is in force.
    const TzGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const std::time_t before = std::time(nullptr);
    const Timestamp now = Timestamp::now();
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(now.getTZD(), 3600);

    int day = 0;
    int seconds = 0;
    unsigned nanoseconds = 0;
    now.get(day, seconds, nanoseconds);
    // 2440588 is the Julian day of 1 January 1970. Since get() gives UTC fields, the result
    // compares directly with the two clock readings around the call. The wider type keeps the
    // product from overflowing 32 bits in 2038.
    const long long epochSeconds = (static_cast<long long>(day) - 2440588) * 86400 + seconds;
    EXPECT_GE(epochSeconds, before);
    EXPECT_LE(epochSeconds, after);
    EXPECT_EQ(nanoseconds, 0u);
}

} // namespace
