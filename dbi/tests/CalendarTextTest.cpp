/*
 * Checks how the Gregorian calendar prints timestamps and dates and how it reads ISO 8601 text
 * back. Small helpers build a value from local time fields and print it through the calendar's
 * shared instance, so an expected text can be written as a local clock shows it. A timestamp holds
 * a UTC instant plus a displacement: formatting applies the displacement, parsing takes it off
 * again. The formatting tests go through conversion codes, clock edge cases, null values and short
 * buffers; the parsing tests go through accepted texts, the stored instant, a round trip and the
 * messages for refused texts.
 */
#include "dbi/Date.h"
#include "dbi/GregorianCalendar.h"
#include "dbi/SQLException.h"
#include "dbi/Timestamp.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace calendar_text_test {
namespace {

using dbi::GregorianCalendar;
using dbi::Timestamp;

const GregorianCalendar& calendar()
{
    return GregorianCalendar::getInstance();
}

// A timestamp from its local time at the displacement tzd.
Timestamp local(int year, int month, int day, int hour, int minute, int second, unsigned nanoseconds, int tzd)
{
    // The first argument is the displacement the timestamp keeps, the second the shift that takes
    // the local fields to UTC, hence the opposite sign: 10:20:30 at 3600 is stored as 09:20:30.
    return calendar().makeTimestamp(tzd, -tzd, year, month, day, hour, minute, second, nanoseconds);
}

std::wstring text(const Timestamp& timestamp, const wchar_t* format, unsigned size = 256)
{
    // The filler makes the terminator check below meaningful: a buffer of zeros would pass even if
    // format() wrote no terminator.
    std::wstring buffer(size, L'#');
    const unsigned length = calendar().format(buffer.data(), size, &timestamp, format);
    EXPECT_EQ(buffer[length], L'\0');
    return buffer.substr(0, length);
}

std::wstring text(const dbi::Date& date, const wchar_t* format)
{
    wchar_t buffer[256];
    const unsigned length = calendar().format(buffer, 256, &date, format);
    return std::wstring(buffer, length);
}

dbi::Date date(int year, int month, int day)
{
    dbi::Date result;
    // makeDate() reports success as 0 and fills its first argument. Years before Christ are
    // negative, so -44 is 44 BC.
    EXPECT_EQ(calendar().makeDate(result, year, month, day), 0);
    return result;
}

struct FormatCase {
    const wchar_t* format;
    const wchar_t* expected;
};

TEST(CalendarFormat, conversionsOfATimestamp)
{
    // 5 March 2024 is a Tuesday and day 31 + 29 + 5 = 65 of its leap year, which is where the
    // expected %j and weekday values come from.
    const Timestamp tuesday = local(2024, 3, 5, 10, 20, 30, 250000000, 3600);
    // Modifiers stay in force for the conversions after them: %#%m/%d blanks the leading zero of
    // both numbers, and %*%A|%B. drops the padding of both names. Without %*, names are padded to
    // nine characters. %e leaves two blanks for a year AD where %E prints the era. %L strips
    // blanks at the start and %R at the end, tabs included. An unknown code or a lone % at the end
    // is copied as it stands.
    const FormatCase cases[] = {
        {nullptr, L"2024-03-05 10:20:30 +01:00"},
        {L"%Y-%m-%dT%H:%M:%S%z", L"2024-03-05T10:20:30+01:00"},
        {L"%A|%B|%a|%b", L"Tuesday  |March    |Tue|Mar"},
        {L"%u%A|%l%b", L"TUESDAY  |mar"},
        {L"%*%A|%B.", L"Tuesday|March."},
        {L"%I %p %t", L"10 am 10:20:30 am"},
        {L"%u%p %E %e|", L"AM AD   |"},
        {L"%p%E", L"amad"},
        {L"%j %w %y", L"065 2 24"},
        {L"%s|%*%s|", L" ||"},
        {L"%f", L".250000000"},
        {L"100%%", L"100%"},
        {L"%q%", L"%q%"},
        {L"%#%m/%d", L" 3/ 5"},
        {L"%*%m/%d %H", L"3/5 10"},
        {L"%#%j", L" 65"},
        {L"%R  x  ", L"  x"},
        {L"%L  x  ", L"x  "},
        {L"%L%R \t x \t", L"x"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(text(tuesday, c.format), c.expected)
            << (c.format ? std::string(c.format, c.format + wcslen(c.format)) : "default");
}

TEST(CalendarFormat, clockTimes)
{
    const Timestamp early = local(2024, 3, 5, 1, 2, 3, 0, 0);
    // Local midnight at +01:00 is 23:00 UTC of the day before, so the midnight rules are shown to
    // follow local time, not the stored instant.
    const Timestamp midnight = local(2024, 3, 5, 0, 0, 0, 0, 3600);
    const Timestamp halfPast = local(2024, 3, 5, 0, 30, 0, 0, 0);
    const Timestamp noon = local(2024, 3, 5, 12, 0, 0, 0, 0);
    const Timestamp evening = local(2024, 3, 5, 23, 5, 0, 0, 0);
    EXPECT_EQ(text(early, L"%T|%#%T|%*%T"), L"01:02:03| 1:02:03|01:02:03");
    EXPECT_EQ(text(early, L"%t|%#%t|%*%t"), L"01:02:03 am| 1:02:03 am|01:02:03 am");
    // Zero nanoseconds print nothing, not a point with nine zeros.
    EXPECT_EQ(text(early, L"%f"), L"");
    // The default format leaves out the time at midnight but keeps both separating blanks.
    EXPECT_EQ(text(midnight, nullptr), L"2024-03-05  +01:00");
    // Under %* a midnight time vanishes from %T, and %t keeps just its "am".
    EXPECT_EQ(text(midnight, L"%T|%t|%*%T|%t"), L"00:00:00|12:00:00 am||am");
    EXPECT_EQ(text(halfPast, L"%I:%M %p"), L"12:30 am");
    EXPECT_EQ(text(noon, L"%I %p %t"), L"12 pm 12:00:00 pm");
    EXPECT_EQ(text(evening, L"%I %H %t"), L"11 23 11:05:00 pm");
}

TEST(CalendarFormat, displacements)
{
    EXPECT_EQ(text(local(2024, 3, 5, 10, 0, 0, 0, -(3 * 3600 + 1800)), L"%z"), L"-03:30");
    // The hour part is zero here, so the minus sign has to come from the whole displacement of
    // -1800 seconds.
    EXPECT_EQ(text(local(2024, 3, 5, 10, 0, 0, 0, -1800), L"%z"), L"-00:30");
    EXPECT_EQ(text(local(2024, 3, 5, 10, 0, 0, 0, 14 * 3600), L"%z"), L"+14:00");
    EXPECT_EQ(text(local(2024, 3, 5, 10, 0, 0, 0, 0), L"%z"), L"+00:00");
    // The text shows the local time of the timestamp's own displacement.
    EXPECT_EQ(text(local(2024, 3, 5, 1, 0, 0, 0, -(5 * 3600)), L"%Y-%m-%d %H"), L"2024-03-05 01");
}

TEST(CalendarFormat, dates)
{
    EXPECT_EQ(text(date(2024, 3, 5), nullptr), L"2024-03-05");
    EXPECT_EQ(text(date(-44, 3, 15), nullptr), L"0044-03-15bc");
    EXPECT_EQ(text(date(-44, 3, 15), L"%Y|%s|%E|%e|%u%E|%e|%y"), L"0044|-|bc|bc|BC|BC|44");
    // A date prints like a timestamp at midnight with displacement zero: %T gives zeros, %*%T and
    // %f give nothing.
    EXPECT_EQ(text(date(2000, 1, 1), L"%A %d %B %Y %T|%*%T|%f|%z"), L"Saturday  01 January   2000 00:00:00|||+00:00");
    EXPECT_EQ(text(date(1, 1, 1), L"%Y %E"), L"0001 ad");
}

TEST(CalendarFormat, nullValuesGiveEmptyText)
{
    // The old content shows that a null value overwrites the buffer with an empty text instead of
    // leaving it untouched.
    wchar_t buffer[16] = L"xyz";
    const dbi::Date nullDate;
    const Timestamp nullTimestamp;
    EXPECT_EQ(calendar().format(buffer, 16, &nullDate, nullptr), 0u);
    EXPECT_EQ(buffer[0], L'\0');
    buffer[0] = L'x';
    EXPECT_EQ(calendar().format(buffer, 16, &nullTimestamp, nullptr), 0u);
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_EQ(calendar().format(nullTimestamp, nullptr), L"");
}

TEST(CalendarFormat, stopsBeforeTheLastTwelveCharacters)
{
    const Timestamp tuesday = local(2024, 3, 5, 10, 20, 30, 0, 3600);
    // With 20 characters of buffer, output stops once 20 - 12 = 8 have been written, so the day no
    // longer appears. The limit is tested before a conversion, not inside it: a size of 13 leaves
    // room for one character, yet %Y still writes its four.
    EXPECT_EQ(text(tuesday, L"%Y-%m-%d %H", 20), L"2024-03-");
    EXPECT_EQ(text(tuesday, L"abcdefghijklmnop", 20), L"abcdefgh");
    EXPECT_EQ(text(tuesday, L"%Y", 12), L"");
    EXPECT_EQ(text(tuesday, L"%Y", 13), L"2024");
    EXPECT_EQ(calendar().format(nullptr, 0, &tuesday, L"%Y"), 0u);
    EXPECT_EQ(calendar().format(tuesday, std::wstring(300, L'x').c_str()), std::wstring(243, L'x'));
}

TEST(ParseTimestamp, isoTexts)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* printed;
        int tzd;
        unsigned nanoseconds;
    };
    // A date alone needs no zone and gets +00:00, while a time must end in Z or a displacement.
    // Minutes and seconds may be left out, blanks may surround the parts, and other Unicode
    // decimal digits count as digits. A fraction is scaled to nanoseconds, so .25 becomes
    // 250000000.
    const Case cases[] = {
        {L"2024-03-05", L"2024-03-05  +00:00", 0, 0},
        {L"2024-03-05T10:20:30+01:00", L"2024-03-05 10:20:30 +01:00", 3600, 0},
        {L"2024-03-05T10Z", L"2024-03-05 10:00:00 +00:00", 0, 0},
        {L"2024-03-05T10:20:30.25Z", L"2024-03-05 10:20:30 +00:00", 0, 250000000},
        {L"2024-03-05T10:20:30.123456789z", L"2024-03-05 10:20:30 +00:00", 0, 123456789},
        {L"2024-3-5T1:2:3-5", L"2024-03-05 01:02:03 -05:00", -18000, 0},
        {L" 2024 - 03 - 05 T 10 : 20 + 01 : 30 ", L"2024-03-05 10:20:00 +01:30", 5400, 0},
        {L"+2024-03-05T10:20-00:30", L"2024-03-05 10:20:00 -00:30", -1800, 0},
        {L"2024-03-05T10:20+14:59", L"2024-03-05 10:20:00 +14:59", 53940, 0},
        {L"2024-03-05T10:20-12:59", L"2024-03-05 10:20:00 -12:59", -46740, 0},
        {L"-0044-03-15", L"0044-03-15bc  +00:00", 0, 0},
        {L"\u0662\u0660\u0662\u0664-\u0660\u0663-\u0660\u0665", L"2024-03-05  +00:00", 0, 0},
    };
    for (const Case& c : cases) {
        const Timestamp parsed = calendar().parseTimestamp(c.text);
        EXPECT_EQ(parsed.toString(), c.printed) << std::string(c.text, c.text + wcslen(c.text));
        EXPECT_EQ(parsed.getTZD(), c.tzd);
        int day = 0;
        int seconds = 0;
        unsigned nanoseconds = 0;
        // The printed text has no fraction, so the nanoseconds are compared separately.
        parsed.get(day, seconds, nanoseconds);
        EXPECT_EQ(nanoseconds, c.nanoseconds);
    }
}

TEST(ParseTimestamp, storesTheInstantInUtc)
{
    const Timestamp parsed = calendar().parseTimestamp(L"2024-03-05T10:20:30+01:00");
    EXPECT_EQ(parsed.getDateTime(), dbi::DateTime(2460375, 9 * 3600 + 20 * 60 + 30, 0));
    EXPECT_EQ(parsed, calendar().parseTimestamp(L"2024-03-05T09:20:30Z"));
    // Half past midnight at +01:00 is 23:30 UTC on the previous day, and 23 * 3600 + 30 * 60 =
    // 84600.
    EXPECT_EQ(calendar().parseTimestamp(L"2024-03-05T00:30+01:00").getDateTime(), dbi::DateTime(2460374, 84600, 0));
    // An empty text gives a null timestamp, whereas a text of blanks is refused.
    EXPECT_TRUE(calendar().parseTimestamp(L"").isNull());
}

TEST(ParseTimestamp, readsBackWhatTheXmlFormatWrites)
{
    // The displacements are whole minutes because %z writes no seconds. The negative ones also
    // carry the instant into the year 2000 in UTC.
    for (const int tzd : {0, 3600, -16200, 14 * 3600 + 45 * 60, -(12 * 3600 + 59 * 60)}) {
        const Timestamp original = local(1999, 12, 31, 23, 59, 58, 0, tzd);
        const std::wstring written = calendar().format(original, L"%Y-%m-%dT%H:%M:%S%z");
        const Timestamp read = calendar().parseTimestamp(written.c_str());
        EXPECT_EQ(read, original) << tzd;
        // Timestamp equality ignores the displacement, so it needs its own check.
        EXPECT_EQ(read.getTZD(), tzd);
    }
}

TEST(ParseTimestamp, rejectsOtherTexts)
{
    const std::wstring iso =
        L"String is not a valid ISO 8601 timestamp (expected format: YYYY-MM-DDThh:mm:ss[.fff] [+|-]hh:mm)";
    struct Case {
        const wchar_t* text;
        std::wstring message;
    };
    // Wrong syntax and fields beyond their fixed limits, such as month 13, give the ISO message. A
    // well-formed text can still fail later: 30 February and year zero are refused with calendar
    // messages, and midnight on 1 January -4713 lies half a day before the supported range, which
    // starts at noon.
    const Case cases[] = {
        {L"2024-03-05T10:20", iso},
        {L"   ", iso},
        {L"2024-03-05T", iso},
        {L"2024-03-05T10:20:30", iso},
        {L"2024-03-05T24:00Z", iso},
        {L"2024-03-05T10:60Z", iso},
        {L"2024-03-05T10:20:60Z", iso},
        {L"2024-03-05T10:20:30.Z", iso},
        {L"2024-03-05T10:20:30.1234567890Z", iso},
        {L"2024-03-05T10+15:00", iso},
        {L"2024-03-05T10-13:00", iso},
        {L"2024-03-05T10+01:60", iso},
        {L"2024-03-05T10+001", iso},
        {L"02024-03-05", iso},
        {L"2024-013-05", iso},
        {L"2024-13-05", iso},
        {L"2024-03-32", iso},
        {L"2024/03/05", iso},
        {L"2024-03-05 x", iso},
        {L"2024-03-05Z", iso},
        {L"-4714-12-31", iso},
        {L"2023-02-30", L"Day must be in range 1 to end of month"},
        {L"0000-01-01", L"Year must be in range -4713 to 9999 and not zero"},
        {L"-4713-01-01T00:00Z", L"Julian date is outside of supported range."},
    };
    for (const Case& c : cases) {
        try {
            calendar().parseTimestamp(c.text);
            ADD_FAILURE() << "accepted " << std::string(c.text, c.text + wcslen(c.text));
        } catch (const dbi::SQLException& error) {
            EXPECT_EQ(error.getMessage(), c.message) << std::string(c.text, c.text + wcslen(c.text));
            EXPECT_EQ(error.getErrorCode(), 0);
        }
    }
}

} // namespace
} // namespace calendar_text_test
