// Result-set columns: the conversions of every column class, from bytes the emulator encodes.
#include "ResultSetFixture.h"
#include "TzGuard.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/SQLDataConversionError.h"
#include "dbi/SQLDataCorruption.h"

#include <stdexcept>
#include <string>

namespace dbi::test {
namespace {

/// The UTC fields of a timestamp as "YYYY-MM-DD hh:mm:ss.nnnnnnnnn", and its displacement.
std::string utcText(const Timestamp& timestamp)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    unsigned nanoseconds = 0;
    // The zero is the shift applied to the stored instant, so the fields come out in UTC. Midnight
    // of 2010-01-01 at +01:00 therefore reads 2009-12-31 23:00.
    GregorianCalendar::getInstance().breakDown(timestamp, 0, year, month, day, hour, minute, second, nanoseconds);
    char text[64];
    // The displacement is written in seconds with its sign, as in +3600 or +19800.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%09u %+d", year, month, day, hour, minute, second,
                  nanoseconds, timestamp.getTZD());
    return text;
}

// A date has neither time nor displacement, so its three fields are the whole value to compare.
std::string dateText(const Date& date)
{
    int year = 0, month = 0, day = 0;
    GregorianCalendar::getInstance().breakDown(date, year, month, day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

// Adds to the result-set fixture a way to reach one row of a test table. The connection is opened
// by the first call of row() in a test and reused by the later ones, so rows of several ids are
// read in the same session.
class ColumnTest : public ResultSetTest {
protected:
    /// The row of the table with the id, from a session whose displacement is +01:00.
    ResultSet* row(const std::wstring& table, int id)
    {
        if (connection_ == nullptr) {
            // In POSIX notation CET-1 lies one hour east of UTC and has no summer time. The guard
            // lives just for this block, so the session has to take its displacement while
            // connecting; the queries run after the guard is gone.
            TzGuard zone("CET-1");
            connection_ = connect(L"results_utf8");
            database_ = L"results_utf8";
        }
        // The tests compare getSQL() of raised errors with this exact text, so a change in its
        // spelling breaks them.
        ResultSet* rows = query(L"SELECT * FROM " + table + L" WHERE id = " + std::to_wstring(id));
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(rows->next());
        return rows;
    }
};

TEST_F(ColumnTest, dateAndTimestampColumnsAreSessionTimes)
{
    ResultSet* rows = row(L"kinds", 1);
    EXPECT_EQ(connection_->getSessionTZD(), 3600);
    // A DATE column has no zone of its own: its midnight is taken as session time, which is 23:00
    // UTC of the previous day.
    EXPECT_EQ(utcText(rows->getTimestamp(L"DT")), "2009-12-31 23:00:00.000000000 +3600");
    EXPECT_EQ(rows->getString(L"DT"), L"2010-01-01  +01:00");
    EXPECT_EQ(dateText(rows->getDate(L"DT")), "2010-01-01");
    EXPECT_EQ(utcText(rows->getTimestamp(L"TS")), "2010-01-01 11:30:45.500000000 +3600");
    EXPECT_EQ(dateText(rows->getDate(L"TS")), "2010-01-01");
    // WITH TIME ZONE keeps its own displacement; its date is the date in that zone.
    EXPECT_EQ(utcText(rows->getTimestamp(L"TSTZ")), "2010-06-15 08:00:00.000000000 +7200");
    EXPECT_EQ(rows->getString(L"TSTZ"), L"2010-06-15 10:00:00 +02:00");
    // WITH LOCAL TIME ZONE is stored in the database's zone (+00:00) and shown in the session's.
    EXPECT_EQ(utcText(rows->getTimestamp(L"TSLTZ")), "2010-06-15 08:00:00.000000000 +3600");
    EXPECT_EQ(dateText(rows->getDate(L"TSLTZ")), "2010-06-15");

    rows = row(L"kinds", 2);
    // 19:00 UTC plus 19800 seconds is 00:30 on the next day, so the date below is 1 January
    // although the UTC day is 31 December.
    EXPECT_EQ(utcText(rows->getTimestamp(L"TSTZ")), "2009-12-31 19:00:00.000000000 +19800");
    EXPECT_EQ(dateText(rows->getDate(L"TSTZ")), "2010-01-01");
    // The same step over midnight for the session's zone: 23:30 UTC plus one hour falls in 2011.
    EXPECT_EQ(utcText(rows->getTimestamp(L"TSLTZ")), "2010-12-31 23:30:00.000000000 +3600");
    EXPECT_EQ(dateText(rows->getDate(L"TSLTZ")), "2011-01-01");

    rows = row(L"kinds", 3);
    // A null column raises nothing: it gives a null timestamp, a null date or an empty string.
    EXPECT_TRUE(rows->getTimestamp(L"DT").isNull());
    EXPECT_TRUE(rows->getDate(L"TSTZ").isNull());
    EXPECT_EQ(rows->getString(L"TS"), L"");
}

TEST_F(ColumnTest, corruptDateBytesRaiseDataCorruption)
{
    ResultSet* rows = row(L"kinds", 1);
    unsigned char* bytes = fetchedBytes(rows, rows->findColumn(L"DT"));
    ASSERT_NE(bytes, nullptr);
    // The third byte of an Oracle DATE is the month. Changing it in the fetched row means the
    // getters below meet the bad value when they decode, without another query.
    bytes[2] = 13;
    // Each lambda has a type of its own, so they are wrapped in std::function to share one list.
    for (const auto& call : {std::function<void()>([&] { rows->getTimestamp(L"DT"); }),
                             std::function<void()>([&] { rows->getDate(L"DT"); }),
                             std::function<void()>([&] { rows->getString(L"DT"); })}) {
        const auto error = raised<SQLDataCorruption>(call);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->getMessage(), L"DBI: Month must be in range 1 to 12");
        // The dump shows the seven DATE bytes in decimal. Century and year are stored plus 100, so
        // 120,110 is 2010, and the time fields plus 1, so 1,1,1 is midnight.
        EXPECT_EQ(error->getData(), L"Typ=12 Len=7: 120,110,13,1,1,1,1");
        EXPECT_EQ(error->getName(), L"DT");
        EXPECT_EQ(error->getPosition(), 1);
        EXPECT_EQ(error->getSQL(), L"SELECT * FROM kinds WHERE id = 1");
    }
    // A zone byte out of range is no displacement a timestamp can hold.
    bytes = fetchedBytes(rows, rows->findColumn(L"TSTZ"));
    // Seven date bytes and four bytes of fraction come before the zone, so index 11 is its hour,
    // stored plus 20. The value 40 means 20 hours, beyond the limit of +14:59:59.
    bytes[11] = 40;
    const auto zone = raised<SQLDataCorruption>([&] { rows->getTimestamp(L"TSTZ"); });
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->getMessage(), L"DBI: TZD must be between -12:59:59 and +14:59:59.");
}

TEST_F(ColumnTest, characterColumnsConvertTheirText)
{
    ResultSet* rows = row(L"texts", 1);
    // getString() keeps the blanks that pad the fixed-width column, while the conversion to
    // Boolean ignores them.
    EXPECT_EQ(rows->getString(L"CH"), L"Yes  ");
    EXPECT_TRUE(rows->getBoolean(L"CH"));
    EXPECT_TRUE(rows->getBoolean(L"TXT"));

    rows = row(L"texts", 2);
    EXPECT_FALSE(rows->getBoolean(L"CH"));
    auto conversion = raised<SQLDataConversionError>([&] { rows->getBoolean(L"TXT"); });
    ASSERT_NE(conversion, nullptr);
    EXPECT_EQ(conversion->getMessage(), L"DBI: Error on conversion of character string to Boolean.");
    EXPECT_EQ(conversion->getData(), L"maybe");
    EXPECT_EQ(conversion->getName(), L"TXT");
    EXPECT_EQ(conversion->getPosition(), 1);

    rows = row(L"texts", 3);
    EXPECT_FALSE(rows->getBoolean(L"CH"));
    // This value converts to false, a null number, a null interval and the integer 0, so the plain
    // types cannot express its absence.
    EXPECT_TRUE(rows->getNumber(L"CH").isNull());
    EXPECT_TRUE(rows->getIntervalYM(L"CH").isNull());
    EXPECT_EQ(rows->getInt(L"CH"), 0);
    // The whole text has to be a number; the leading 12 of "12abc" is not taken on its own.
    conversion = raised<SQLDataConversionError>([&] { rows->getNumber(L"TXT"); });
    ASSERT_NE(conversion, nullptr);
    EXPECT_EQ(conversion->getMessage(),
              L"DBI: Error on conversion of character data-type to Number. Not a valid number.");
    EXPECT_EQ(conversion->getData(), L"12abc");
    EXPECT_NE(raised<SQLDataConversionError>([&] { rows->getIntervalDS(L"TXT"); }), nullptr);

    rows = row(L"texts", 4);
    EXPECT_EQ(rows->getNumber(L"TXT").toString(L'.'), L"42.5");
    EXPECT_DOUBLE_EQ(rows->getDouble(L"TXT"), 42.5);
    // The conversion to an integer type drops the fraction of 42.5 without raising an error.
    EXPECT_EQ(rows->getShort(L"TXT"), 42);
    EXPECT_FALSE(rows->getBoolean(L"CH"));

    rows = row(L"texts", 5);
    // Fourteen months are one year and two months, and the sign covers the whole interval.
    EXPECT_EQ(rows->getIntervalYM(L"TXT").getTotalMonths(), -14);
    conversion = raised<SQLDataConversionError>([&] { rows->getIntervalDS(L"CH"); });
    ASSERT_NE(conversion, nullptr);
    EXPECT_EQ(conversion->getMessage(), L"DBI: Error on conversion of character string to day-time interval.");
    // The error reports the column's text with its padding, not a trimmed copy. The same value is
    // no Boolean either: the beginning of a word such as TRUE is not enough.
    EXPECT_EQ(conversion->getData(), L"TR   ");
    EXPECT_NE(raised<SQLDataConversionError>([&] { rows->getBoolean(L"CH"); }), nullptr);

    rows = row(L"texts", 6);
    EXPECT_EQ(rows->getIntervalDS(L"TXT").toString(), L"-3 04:05:06.500000000");
    EXPECT_TRUE(rows->getBoolean(L"CH"));
    conversion = raised<SQLDataConversionError>([&] { rows->getIntervalYM(L"CH"); });
    ASSERT_NE(conversion, nullptr);
    EXPECT_EQ(conversion->getMessage(), L"DBI: Error on conversion of character string to year-month interval.");

    // Bytes that are no UTF-8 are reported with their dump.
    rows = row(L"texts", 1);
    // The byte 0xFF cannot occur in UTF-8. It replaces the "e" of "Yes", so the dump reads 59 ff
    // 73. The row is fetched anew first, because rows now refers to row 6.
    fetchedBytes(rows, rows->findColumn(L"TXT"))[1] = 0xFF;
    for (const auto& call : {std::function<void()>([&] { rows->getString(L"TXT"); }),
                             std::function<void()>([&] { rows->getBoolean(L"TXT"); })}) {
        const auto corrupt = raised<SQLDataCorruption>(call);
        ASSERT_NE(corrupt, nullptr);
        EXPECT_EQ(corrupt->getMessage(),
                  L"DBI: Error on retrieval of character data-type. Corrupt or invalid UTF-8 sequence.");
        // Character columns are dumped in hexadecimal, unlike the decimal dump of a DATE column.
        EXPECT_EQ(corrupt->getData(), L"Typ=1 Len=3 Hex: 59 ff 73");
    }
}

TEST_F(ColumnTest, numberColumnsCheckTheIntegerRanges)
{
    ResultSet* rows = row(L"kinds", 1);
    EXPECT_EQ(rows->getInt(L"NUM"), 70000);
    EXPECT_EQ(rows->getUInt(L"NUM"), 70000u);
    EXPECT_EQ(rows->getString(L"NUM"), L"70000");
    EXPECT_TRUE(rows->getBoolean(L"NUM"));
    // 70000 lies above both 32767 and 65535, so both 16-bit getters refuse it instead of cutting
    // it down, and the message gives the limits of the type asked for.
    auto range = raised<SQLDataConversionError>([&] { rows->getShort(L"NUM"); });
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->getMessage(),
              L"DBI: Numeric range error on conversion to integer. Must be between -32768 and 32767.");
    EXPECT_EQ(range->getData(), L"70000");
    EXPECT_EQ(range->getName(), L"NUM");
    range = raised<SQLDataConversionError>([&] { rows->getUShort(L"NUM"); });
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->getMessage(),
              L"DBI: Numeric range error on conversion to unsigned integer. Must be between 0 and 65535.");

    rows = row(L"kinds", 2);
    // The lowest value a short can hold is still accepted.
    EXPECT_EQ(rows->getShort(L"NUM"), -32768);
    EXPECT_DOUBLE_EQ(rows->getDouble(L"NUM"), -32768.0);
    // The unsigned conversion of the number refuses a negative value before any range test.
    EXPECT_THROW(rows->getUShort(L"NUM"), std::runtime_error);

    rows = row(L"kinds", 3);
    EXPECT_TRUE(rows->getNumber(L"NUM").isNull());
    EXPECT_FALSE(rows->getBoolean(L"NUM"));
    // Null reads as 0 here and as false above, so a caller who must tell null from zero needs
    // getNumber() or isNull().
    EXPECT_EQ(rows->getShort(L"NUM"), 0);
    EXPECT_EQ(rows->getString(L"NUM"), L"");

    ResultSet* zero = query(L"SELECT 0 AS zero, 0.5 AS half FROM dual");
    ASSERT_TRUE(zero->next());
    EXPECT_FALSE(zero->getBoolean(1));
    // The Boolean looks at the whole number, not at its integer part: 0.5 is true although
    // getInt() gives 0 for it.
    EXPECT_TRUE(zero->getBoolean(2));
    EXPECT_EQ(zero->getInt(2), 0);
}

TEST_F(ColumnTest, intervalColumnsDecodeBothKinds)
{
    ResultSet* rows = row(L"kinds", 1);
    // Year-month intervals are counted in months: 1 * 12 + 2 = 14.
    EXPECT_EQ(rows->getIntervalYM(L"IYM").getTotalMonths(), 14);
    EXPECT_EQ(rows->getString(L"IYM"), L"1-02");
    const IntervalDayTime interval = rows->getIntervalDS(L"IDS");
    EXPECT_EQ(interval.getDays(), 3);
    EXPECT_EQ(interval.getHours(), 4);
    EXPECT_EQ(interval.getMinutes(), 5);
    EXPECT_EQ(interval.getSeconds(), 6);
    EXPECT_EQ(interval.getNanoseconds(), 500000000);
    EXPECT_EQ(rows->getString(L"IDS"), L"3 04:05:06.500000000");

    rows = row(L"kinds", 2);
    EXPECT_EQ(rows->getIntervalYM(L"IYM").getTotalMonths(), -14);
    EXPECT_EQ(rows->getString(L"IYM"), L"-1-02");
    // In a negative interval the nanoseconds are negative too, while the text carries one minus
    // sign in front of the days.
    EXPECT_EQ(rows->getIntervalDS(L"IDS").getNanoseconds(), -500000000);
    EXPECT_EQ(rows->getString(L"IDS"), L"-3 04:05:06.500000000");

    rows = row(L"kinds", 3);
    EXPECT_TRUE(rows->getIntervalYM(L"IYM").isNull());
    EXPECT_TRUE(rows->getIntervalDS(L"IDS").isNull());
    EXPECT_EQ(rows->getString(L"IDS"), L"");
}

TEST_F(ColumnTest, unsupportedConversionsNameTheColumnAndType)
{
    ResultSet* rows = row(L"kinds", 1);
    struct Case {
        std::function<void()> call;
        std::wstring message;
    };
    // The lambdas hold rows by reference, so they have to run before rows moves on to another row.
    // getInt() is reported as getNumber() because the integer conversion goes through the number.
    const Case cases[] = {
        {[&] { rows->getDate(L"RW"); }, L"DBI: Cannot call getDate() for column \"RW\" (datatype RAW)"},
        {[&] { rows->getString(L"RW"); }, L"DBI: Cannot call getString() for column \"RW\" (datatype RAW)"},
        {[&] { rows->getInt(L"RW"); }, L"DBI: Cannot call getNumber() for column \"RW\" (datatype RAW)"},
        {[&] { rows->getIntervalYM(L"DT"); }, L"DBI: Cannot call getIntervalYM() for column \"DT\" (datatype DATE)"},
        {[&] { rows->getBoolean(L"IDS"); },
         L"DBI: Cannot call getBoolean() for column \"IDS\" (datatype INTERVAL DAY TO SECOND)"},
        {[&] { rows->getTimestamp(L"NUM"); }, L"DBI: Cannot call getTimestamp() for column \"NUM\" (datatype NUMBER)"},
        {[&] { rows->getn(rows->findColumn(L"TSTZ"), nullptr, 0); },
         L"DBI: Cannot call getn() for column \"TSTZ\" (datatype TIMESTAMP WITH TIME ZONE)"},
    };
    for (const Case& entry : cases) {
        const auto error = raised<SQLException>(entry.call);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->getMessage(), entry.message);
        EXPECT_EQ(error->getSQL(), L"SELECT * FROM kinds WHERE id = 1");
    }
    const unsigned char* data = nullptr;
    unsigned length = 0;
    ASSERT_TRUE(rows->getData(L"RW", data, length));
    // The bytes of a RAW column are compared as a vector built from the returned pointer and
    // length.
    EXPECT_EQ(std::vector<unsigned char>(data, data + length), (std::vector<unsigned char>{1, 2, 0xFF}));

    rows = row(L"kinds", 3);
    EXPECT_FALSE(rows->getData(L"RW", data, length));
    // The length was 3 after the call before, so zero shows that a null column resets it.
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(rows->isNull(L"RW"));
}

} // namespace
} // namespace dbi::test
