// The emulator's own encoders against the golden byte forms.
#include "TestData.h"

#include "oraemu/values/OracleDateTime.h"
#include "oraemu/values/OracleNumber.h"

#include <gtest/gtest.h>

using namespace oraemu;
using oraemu::test::dataLines;
using oraemu::test::parseBytes;
using oraemu::test::splitTrimmed;

namespace {

// Returns just the bytes toBytes reports as used. The call sits in the constructor's arguments, so
// the buffer is filled before the vector copies from it.
std::vector<unsigned char> encode(const OracleNumber& number)
{
    unsigned char bytes[OracleNumber::kMaxBytes];
    return std::vector<unsigned char>(bytes, bytes + number.toBytes(bytes));
}

// The type number of a golden line picks both the parser and the length compared: 7 bytes for 12,
// 13 for 181, 5 for 182, 11 for 180 and 183. A number not listed gives an empty vector, which no
// golden line with bytes can equal. The text must be one its type can parse.
std::vector<unsigned char> dateTimeBytes(int type, const std::string& text)
{
    unsigned char bytes[13] = {};
    switch (type) {
    case 12:
        DateTimeValue::parse(text)->toDateBytes(bytes);
        return {bytes, bytes + 7};
    case 180:
        DateTimeValue::parse(text)->toTimestampBytes(bytes);
        return {bytes, bytes + 11};
    case 181:
        DateTimeValue::parse(text)->toTimestampTzBytes(bytes);
        return {bytes, bytes + 13};
    case 182:
        IntervalYearMonth::parse(text)->toBytes(bytes);
        return {bytes, bytes + 5};
    case 183:
        IntervalDaySecond::parse(text)->toBytes(bytes);
        return {bytes, bytes + 11};
    default:
        return {};
    }
}

} // namespace

// Each golden line reads "number = hex bytes". The same bytes must come out of the parsed text, of
// the integer encoder where the value has an integer form, and of a round trip through decoding
// and text.
TEST(OracleNumber, encodesTheGoldenFormsFromTextIntegersAndBytes)
{
    for (const std::string& line : dataLines("number_bytes.txt")) {
        const auto parts = splitTrimmed(line, "=");
        const auto expected = parseBytes(parts[1], 16);
        const auto parsed = OracleNumber::parse(parts[0]);
        ASSERT_TRUE(parsed) << line;
        EXPECT_EQ(encode(*parsed), expected) << line;
        // Values for which toInt64 gives nothing, such as fractions, skip the integer encoder and
        // are still checked by the other two routes.
        if (const auto integer = parsed->toInt64()) {
            unsigned char bytes[OracleNumber::kMaxBytes];
            const std::size_t length = OracleNumber::encodeInt(*integer, bytes);
            EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + length), expected) << line;
        }
        // Decoding the form and writing its text gives the same form back.
        const auto decoded = OracleNumber::fromBytes(expected.data(), expected.size());
        ASSERT_TRUE(decoded) << line;
        EXPECT_EQ(encode(*OracleNumber::parse(decoded->toText())), expected) << line;
    }
}

// Text drops the zero before the point and trailing zeros after it. A double is cut to fifteen
// digits, so 0.1 + 0.2, held in binary as 0.30000000000000004, comes out as .3, while the 27-digit
// number given as text keeps each digit.
TEST(OracleNumber, writesOracleTextAndRoundsDoublesToFifteenDigits)
{
    EXPECT_EQ(OracleNumber::parse("0.5")->toText(), ".5");
    EXPECT_EQ(OracleNumber::parse("-12.50")->toText(), "-12.5");
    EXPECT_EQ(OracleNumber::parse("1e3")->toText(), "1000");
    EXPECT_EQ(OracleNumber::fromDouble(0.1 + 0.2)->toText(), ".3");
    EXPECT_EQ(OracleNumber::fromDouble(1.0 / 3)->toText(), ".333333333333333");
    EXPECT_EQ(OracleNumber::parse("123456789012345678901234567")->toText(), "123456789012345678901234567");
    // Refused are a trailing letter, a point without digits and an exponent without digits; blanks
    // around a number are accepted.
    EXPECT_FALSE(OracleNumber::parse("12x"));
    EXPECT_FALSE(OracleNumber::parse("."));
    EXPECT_FALSE(OracleNumber::parse("1e"));
    EXPECT_EQ(OracleNumber::parse(" 42 ")->toInt64(), 42);
}

// Results rounded to the internal form's 20 base-100 digits: 40 decimal digits, 39 when the first pair holds one.
TEST(OracleNumber, computesInDecimalToTheInternalFormsDigits)
{
    const auto n = [](const char* text) { return *OracleNumber::parse(text); };
    // The results are computed while this table is built; the loop below only compares their
    // texts. For 1/30 the first base-100 pair is 03, which holds one significant digit, so twenty
    // pairs carry 39 threes.
    const struct {
        const char* name;
        OracleNumber result;
        const char* text;
    } cases[] = {
        {"sumCarriesThroughNines", n("99999999999999999999999999999999999999").plus(n("1")),
         "100000000000000000000000000000000000000"},
        {"sumOfATermBelowThePrecisionRoundsAway", n("1").plus(n("1e-100")), "1"},
        {"sumOfOppositesIsZero", n("-1.25").plus(n("1.25")), "0"},
        {"differenceBorrows", n("1000").minus(n(".001")), "999.999"},
        {"differenceBelowZero", n("1").minus(n("12345678901234567890.5")), "-12345678901234567889.5"},
        {"productRoundsToFortyDigits", n("12345678901234567890").times(n("98765432109876543210")),
         "1219326311370217952237463801111263526900"},
        {"productOfSmallValues", n("-.0002").times(n(".003")), "-.0000006"},
        {"exactQuotient", n("1").dividedBy(n("8")), ".125"},
        {"quotientWithOneDigitFirstPairKeepsThirtyNine", n("1").dividedBy(n("30")),
         ".0333333333333333333333333333333333333333"},
        {"quotientOfLargeByTiny", n("1e100").dividedBy(n("3e-5")), "3.33333333333333333333333333333333333333E+104"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result.toText(), c.text) << c.name;
}

// The 64-bit limits have 19 digits, more than a double can hold, so a detour through floating
// point would show here.
TEST(OracleNumber, keepsIntegerExtremesExact)
{
    // The lowest value is written as a subtraction because 9223372036854775808 does not fit the
    // type before the minus is applied.
    for (const std::int64_t value : {std::int64_t{9223372036854775807}, std::int64_t{-9223372036854775807 - 1},
                                     std::int64_t{1000000}, std::int64_t{-99}}) {
        unsigned char bytes[OracleNumber::kMaxBytes];
        const std::size_t length = OracleNumber::encodeInt(value, bytes);
        const auto decoded = OracleNumber::fromBytes(bytes, length);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->toInt64(), value);
        EXPECT_EQ(encode(OracleNumber::fromInt(value)), std::vector<unsigned char>(bytes, bytes + length));
    }
}

// A line reads "type | text = bytes", with the bytes in decimal, unlike the hexadecimal number
// file.
TEST(OracleDateTime, encodesTheGoldenForms)
{
    for (const std::string& line : dataLines("datetime_bytes.txt")) {
        const auto typeAndRest = splitTrimmed(line, "|");
        const auto parts = splitTrimmed(typeAndRest[1], "=");
        EXPECT_EQ(dateTimeBytes(std::stoi(typeAndRest[0]), parts[0]), parseBytes(parts[1], 10)) << line;
    }
}

TEST(OracleDateTime, readsDateBytesBackAndRefusesInvalidOnes)
{
    // Century and year are stored plus 100 and the time parts plus 1: 120, 110 is 2010, and 1, 1,
    // 1 is midnight.
    const unsigned char golden[7] = {120, 110, 1, 1, 1, 1, 1};
    EXPECT_EQ(DateTimeValue::fromDateBytes(golden)->toText(false), "2010-01-01 00:00:00");
    // Only the month differs from the golden bytes, so the refusal can come from nothing else.
    const unsigned char badMonth[7] = {120, 110, 13, 1, 1, 1, 1};
    EXPECT_FALSE(DateTimeValue::fromDateBytes(badMonth));
    EXPECT_FALSE(DateTimeValue::parse("2010-02-30"));
    EXPECT_FALSE(DateTimeValue::parse("2010-01-01 24:00:00"));
    EXPECT_EQ(DateTimeValue::parse("2010-01-01")->toText(false), "2010-01-01 00:00:00");
}
