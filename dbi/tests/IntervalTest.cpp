/*
 * Checks the two interval types, which read a text into signed parts and print it back in one
 * fixed form. Empty or blank text gives a null interval, while malformed or out-of-range text
 * raises a std::runtime_error with a fixed message for each type. The accepted texts show how
 * loose the input may be in spaces, leading zeros and missing parts.
 */
#include "dbi/IntervalDayTime.h"
#include "dbi/IntervalYearMonth.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <stdexcept>
#include <string>

namespace {

using dbi::IntervalDayTime;
using dbi::IntervalYearMonth;

TEST(IntervalYearMonth, parsesAndPrints)
{
    struct Case {
        const wchar_t* text;
        int totalMonths;
        const wchar_t* printed;
    };
    // The total is years times 12 plus months, with one sign for all: -1-02 is -(12 + 2) = -14. A
    // lone number means years. The last row is the largest 32-bit total: 178956970 * 12 + 7 =
    // 2147483647.
    const Case cases[] = {
        {L"1-02", 14, L"1-02"},
        {L"-1-02", -14, L"-1-02"},
        {L"5", 60, L"5-00"},
        {L" + 2 - 11 ", 35, L"2-11"},
        {L"000000000012-3", 147, L"12-03"},
        {L"-0-05", -5, L"-0-05"},
        {L"178956970-07", 2147483647, L"178956970-07"},
    };
    for (const Case& c : cases) {
        const IntervalYearMonth interval(c.text);
        EXPECT_FALSE(interval.isNull());
        EXPECT_EQ(interval.getTotalMonths(), c.totalMonths);
        // Integer division truncates towards zero, so both parts carry the sign: -14 gives -1 year
        // and -2 months, and -5 gives 0 years and -5 months.
        EXPECT_EQ(interval.getYears(), c.totalMonths / 12);
        EXPECT_EQ(interval.getMonths(), c.totalMonths % 12);
        EXPECT_EQ(interval.toString(), c.printed);
    }
}

TEST(IntervalYearMonth, nullAndBadTexts)
{
    EXPECT_TRUE(IntervalYearMonth().isNull());
    EXPECT_TRUE(IntervalYearMonth(L"").isNull());
    EXPECT_TRUE(IntervalYearMonth(std::wstring(L"  \t")).isNull());
    EXPECT_EQ(IntervalYearMonth().toString(), L"");
    EXPECT_EQ(IntervalYearMonth().getTotalMonths(), 0);

    IntervalYearMonth value(L"3");
    value.setNull();
    EXPECT_TRUE(value.isNull());

    // Nine digits of years that no 32-bit count of months holds are refused, like other bad text.
    for (const wchar_t* text : {L"1-12", L"-", L"1-", L"x", L"1-2-3", L"1234567890", L"1-123", L"178956970-08",
                                L"-178956970-08", L"999999999"}) {
        // The constructor must throw. If it returns, the failure is recorded and the loop goes on
        // with the next text.
        try {
            IntervalYearMonth interval(text);
            ADD_FAILURE() << "accepted " << std::string(text, text + std::wcslen(text));
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Not a valid year-month interval");
        }
    }
}

TEST(IntervalDayTime, parsesAndPrints)
{
    // The leading minus applies to every part, not only the days. The fraction is read as a
    // decimal, so .5 is 500000000 nanoseconds and prints with all nine digits.
    const IntervalDayTime negative(L"-3 04:05:06.5");
    EXPECT_EQ(negative.getDays(), -3);
    EXPECT_EQ(negative.getHours(), -4);
    EXPECT_EQ(negative.getMinutes(), -5);
    EXPECT_EQ(negative.getSeconds(), -6);
    EXPECT_EQ(negative.getNanoseconds(), -500000000);
    EXPECT_EQ(negative.toString(), L"-3 04:05:06.500000000");
    EXPECT_EQ(IntervalDayTime(negative.toString()).toString(), negative.toString());

    struct Case {
        const wchar_t* text;
        const wchar_t* printed;
    };
    // Missing time parts count as zero, and a fraction is printed only when it is not zero. In "-0
    // 01:00:00" the days are 0, so the sign has to survive through the hours.
    const Case cases[] = {
        {L"3", L"3 00:00:00"},
        {L"+0003 7", L"3 07:00:00"},
        {L" 1 2 : 3 ", L"1 02:03:00"},
        {L"0 00:00:00.000000001", L"0 00:00:00.000000001"},
        {L"-0 01:00:00", L"-0 01:00:00"},
        {L"999999999 23:59:59.999999999", L"999999999 23:59:59.999999999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntervalDayTime(c.text).toString(), c.printed);
}

TEST(IntervalDayTime, nullAndBadTexts)
{
    EXPECT_TRUE(IntervalDayTime().isNull());
    EXPECT_TRUE(IntervalDayTime(L" ").isNull());
    EXPECT_EQ(IntervalDayTime().toString(), L"");
    // A null interval counts as zero days instead of raising an error.
    EXPECT_EQ(IntervalDayTime().toDays(), 0.0);
    // Each text breaks one limit: hours to 23, minutes and seconds to 59, two digits for a time
    // part, one to nine for a fraction, nine for days. A time cannot follow the days without a
    // space, and nothing may trail.
    for (const wchar_t* text : {L"3 24", L"3 1:60", L"3 1:2:60", L"3 1:2:3.", L"3 1:2:3.1234567890", L"3 001",
                                L"1000000000", L"3:04", L"- 1 x", L"3 1:2:3.5x"}) {
        try {
            IntervalDayTime interval(text);
            ADD_FAILURE() << "accepted " << std::string(text, text + std::wcslen(text));
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Not a valid day-time interval");
        }
    }
}

TEST(IntervalDayTime, componentsAndDays)
{
    const IntervalDayTime interval(2, 12, 0, 0, 0);
    EXPECT_FALSE(interval.isNull());
    EXPECT_DOUBLE_EQ(interval.toDays(), 2.5);
    EXPECT_EQ(interval.toString(), L"2 12:00:00");
    // The time is taken in the same direction as the days: -(1 + 6 / 24) = -1.25.
    EXPECT_DOUBLE_EQ(IntervalDayTime(L"-1 06:00:00").toDays(), -1.25);
}

} // namespace
