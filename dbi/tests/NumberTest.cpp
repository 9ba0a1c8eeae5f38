/*
 * Checks dbi::Number, a decimal number kept in Oracle's variable-length byte form, through its
 * text, integer, double and raw byte interfaces. Most tests build a Number from one representation
 * and compare it with another, using bytesOf() and fromBytes() to get at the stored bytes. Raw
 * bytes are also the way to reach the infinities and corrupt values. Since equality and order are
 * expected to follow the bytes, several tests insist that one value has one stored form. The last
 * test repeats the round trips and the ordering over random integers and doubles.
 */
#include "dbi/Number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <initializer_list>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using dbi::Number;
using Bytes = std::vector<unsigned char>;

// kMaxLength is the room getData() needs for the longest form. The result is cut to the length it
// returns, so a null Number gives an empty vector.
Bytes bytesOf(const Number& number)
{
    unsigned char data[Number::kMaxLength];
    const unsigned length = number.getData(data);
    return Bytes(data, data + length);
}

// No text is parsed here, and setData() accepts bytes that form no valid number. Such values are
// found out later, by the conversions.
Number fromBytes(const Bytes& bytes)
{
    Number number;
    number.setData(bytes.data(), static_cast<unsigned>(bytes.size()));
    return number;
}

// Runs the action and returns the message of the exception of type Error it raises.
template <typename Error, typename Action> std::string messageOf(Action action)
{
    // An exception of an unrelated type passes through and fails the test. Derived types are
    // caught too: std::range_error also matches std::runtime_error, so there the message has to
    // tell them apart.
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "(nothing raised)";
}

// One value in three forms: the text parsed, the bytes stored and the text printed. The two texts
// may differ, as with 0.5, which prints as .5.
struct ByteForm {
    const wchar_t* text;
    Bytes bytes;
    const wchar_t* printed;
};

TEST(Number, internalFormsInBothDirections)
{
    // The first byte holds the power of 100 and each further byte one base-100 digit plus 1. 12345
    // is 1, 23, 45, which gives 0x02, 0x18, 0x2E after 0xC3 (0xC1 + 2). Negative values complement
    // the first byte (0x3C), store 101 minus the digit (0x64, 0x4E, 0x38) and end with 0x66. Zero
    // is the lone byte 0x80; 1E-130 starts with the same byte but has a digit after it.
    const ByteForm cases[] = {
        {L"0", {0x80}, L"0"},
        {L"1", {0xC1, 0x02}, L"1"},
        {L"100", {0xC2, 0x02}, L"100"},
        {L"12345", {0xC3, 0x02, 0x18, 0x2E}, L"12345"},
        {L"12.5", {0xC1, 0x0D, 0x33}, L"12.5"},
        {L"0.5", {0xC0, 0x33}, L".5"},
        {L"-1", {0x3E, 0x64, 0x66}, L"-1"},
        {L"-12345", {0x3C, 0x64, 0x4E, 0x38, 0x66}, L"-12345"},
        {L"-0.5", {0x3F, 0x33, 0x66}, L"-.5"},
        {L"-12.5", {0x3E, 0x59, 0x33, 0x66}, L"-12.5"},
        {L"2147483647", {0xC5, 0x16, 0x30, 0x31, 0x25, 0x30}, L"2147483647"},
        {L"1E-130", {0x80, 0x02}, L"1.E-130"},
        {L"0.0001", {0xBF, 0x02}, L".0001"},
    };
    for (const ByteForm& form : cases) {
        SCOPED_TRACE(::testing::Message() << "text " << std::string(form.text, form.text + std::wcslen(form.text)));
        EXPECT_EQ(bytesOf(Number(form.text, L'.')), form.bytes);
        EXPECT_EQ(fromBytes(form.bytes).toString(L'.'), form.printed);
        // The printed text must parse back to an equal value, even in a form such as "1.E-130".
        EXPECT_EQ(Number(std::wstring(form.printed), L'.'), Number(form.text, L'.'));
    }
}

TEST(Number, integersEncodeLikeTheirText)
{
    // The smallest value is written as a subtraction because the literal 2147483648 does not fit a
    // 32-bit int, and the list needs elements of one type.
    for (const std::int32_t value :
         {0, 1, -1, 7, 100, -100, 10000, 12345, -12345, 1000000, 2147483647, -2147483647 - 1}) {
        const std::wstring text = std::to_wstring(value);
        EXPECT_EQ(bytesOf(Number(value)), bytesOf(Number(text, L'.'))) << value;
        EXPECT_EQ(Number(value).toString(L'.'), text);
        EXPECT_EQ(Number(value).toLong(), value);
    }
    // This value has the bit pattern of -1, so a detour through a signed integer would show at
    // once.
    EXPECT_EQ(bytesOf(Number(std::uint32_t{4294967295u})), bytesOf(Number(L"4294967295", L'.')));
    Number assigned(L"3.5", L'.');
    // The assignment must replace the whole old value, its length included: 3.5 takes three bytes
    // and -42 also three, but with the terminator of a negative number.
    assigned = -42;
    EXPECT_EQ(assigned.toString(L'.'), L"-42");
}

TEST(Number, nullAndEmptyTexts)
{
    // A missing or empty text makes a null, and a null converts to 0 or an empty text without
    // raising. A text of blanks is different: it is rejected for its absent mantissa.
    EXPECT_TRUE(Number().isNull());
    EXPECT_TRUE(Number(static_cast<const wchar_t*>(nullptr), L'.').isNull());
    EXPECT_TRUE(Number(L"", L'.').isNull());
    EXPECT_TRUE(Number(std::wstring(), L'.').isNull());
    EXPECT_EQ(Number().toString(L'.'), L"");
    EXPECT_EQ(Number().toLong(), 0);
    EXPECT_EQ(Number().toULong(), 0u);
    EXPECT_EQ(Number().toDouble(), 0.0);
    unsigned char data[Number::kMaxLength];
    EXPECT_EQ(Number().getData(data), 0u);
}

TEST(Number, parsesTextLeniently)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* printed;
    };
    // Surrounding blanks may be any of the Unicode spaces used here, and digits need not be ASCII.
    // Zero has one form, so its sign is dropped, and its exponent does not matter:
    // -0e99999999999999 is 0, whereas the same exponent on another digit is out of range.
    const Case cases[] = {
        {L"  007  ", L"7"},
        {L"-0", L"0"},
        {L"0.000", L"0"},
        {L"+.5", L".5"},
        {L"5.", L"5"},
        {L"1.5e3", L"1500"},
        {L"15E-1", L"1.5"},
        {L"0.000123", L".000123"},
        {L"\u3000\t12\u00A0", L"12"},
        {L"\u0661\u0662.\u0665", L"12.5"}, // Arabic-Indic digits
        {L"-0e99999999999999", L"0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Number(c.text, L'.').toString(L'.'), c.printed);
    EXPECT_EQ(Number(L"12,5", L',').toString(L','), L"12,5");
    // Leading zeros take no bytes: 007 is the single digit 7, stored as 0x08.
    EXPECT_EQ(bytesOf(Number(L" 007 ", L'.')), (Bytes{0xC1, 0x08}));
}

TEST(Number, rejectsTextThatIsNoNumber)
{
    struct Case {
        const wchar_t* text;
        const char* message;
    };
    // The message names the part that stopped the parser. With a point as decimal separator, the
    // comma in "1,5" ends the number after the 1, and the rest counts as garbage.
    const Case cases[] = {
        {L".", "Character string is not a recognizable number [mantissa absent]"},
        {L"-", "Character string is not a recognizable number [mantissa absent]"},
        {L"  ", "Character string is not a recognizable number [mantissa absent]"},
        {L"1e", "Character string is not a recognizable number [bad exponent]"},
        {L"1e+", "Character string is not a recognizable number [bad exponent]"},
        {L"12x", "Character string is not a recognizable number [trailing garbage]"},
        {L"1 2", "Character string is not a recognizable number [trailing garbage]"},
        {L"1,5", "Character string is not a recognizable number [trailing garbage]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageOf<std::runtime_error>([&] { Number(c.text, L'.'); }), c.message);

    // The limit is 256 digits, and a leading "0." does not count: 256 sevens pass after it, and
    // 257 fail with or without it. Of the accepted digits 40 are kept.
    const std::wstring longest(256, L'7');
    EXPECT_EQ(Number(L"0." + longest, L'.').toString(L'.'), L"." + std::wstring(40, L'7'));
    EXPECT_EQ(messageOf<std::runtime_error>([&] { Number(longest + L"7", L'.'); }),
              "Character string is too long to convert to Number");
    EXPECT_EQ(messageOf<std::runtime_error>([&] { Number(L"0." + longest + L"7", L'.'); }),
              "Character string is too long to convert to Number");
}

TEST(Number, exponentRange)
{
    // The last text has an exponent too long for a 64-bit integer. It must be reported as out of
    // range like the others and not wrap round to a small value.
    for (const wchar_t* text : {L"1E-131", L"1E+126", L"-1E+126", L"1e999999999999999999"})
        EXPECT_EQ(messageOf<std::range_error>([&] { Number(text, L'.'); }),
                  "A number's exponent must be in the range E-130 to E+124");
    // The largest power is still usable. The digits come in pairs, 99 and 90, which is why the
    // text ends in 9.990 with a zero.
    EXPECT_EQ(Number(L"9.99E+125", L'.').toString(L'.'), L"9.990E+125");
    EXPECT_EQ(Number(L"-9.99E+125", L'.').toString(L'.'), L"-9.990E+125");
}

TEST(Number, switchesToScientificFormAtTheThresholds)
{
    struct Case {
        std::wstring text;
        std::wstring printed;
    };
    // Positive integers are written out up to 40 digits, so 1E+39 is plain and 1E+40 is not.
    // Negative ones switch a digit earlier, at -1E+39. Fractions are plain up to 38 places. The
    // mantissa shows whole base-100 digits: 1E+40 starts with the pair 01 and prints "1.", 1E-39
    // starts with 10 and prints "1.0".
    const Case cases[] = {
        {L"1E+38", L"1" + std::wstring(38, L'0')},
        {L"-1E+38", L"-1" + std::wstring(38, L'0')},
        {L"1E+39", L"1" + std::wstring(39, L'0')},
        {L"-1E+39", L"-1.0E+39"},
        {L"1E+40", L"1.E+40"},
        {L"1E-38", L"." + std::wstring(37, L'0') + L"1"},
        {L"1E-39", L"1.0E-39"},
        {L"1.5E-39", L"1.5E-39"},
        {L"-1.23E+50", L"-1.23E+50"},
        {L"1.2E+41", L"1.2E+41"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Number(c.text, L'.').toString(L'.'), c.printed);
}

TEST(Number, keepsFortyDigitsWithoutRounding)
{
    // 42 digits: the first 40 are kept, the rest only count for the exponent.
    const Number number(L"123456789012345678901234567890123456789999", L'.');
    EXPECT_EQ(number.toString(L'.'), L"1.234567890123456789012345678901234567899E+41");
    // One exponent byte and 20 bytes of two decimal digits each; a positive number has no
    // terminator.
    EXPECT_EQ(bytesOf(number).size(), 21u);

    // Forty digits after an odd exponent lose one more.
    EXPECT_EQ(Number(L"1234567890123456789012345678901234567891E+1", L'.').toString(L'.'),
              L"1.23456789012345678901234567890123456789E+40");

    // Zeros left at the end by the cut are not stored: the form stays canonical.
    const Number cut(L"100000000000000000000000000000000000000001", L'.');
    // The final 1 is the 42nd digit and falls away, leaving zeros that would differ bytewise from
    // 1E+41 if they were stored.
    EXPECT_EQ(cut, Number(L"1E+41", L'.'));
    EXPECT_EQ(cut.toString(L'.'), L"1.0E+41");
}

TEST(Number, convertsToLong)
{
    struct Case {
        const wchar_t* text;
        std::int32_t value;
    };
    // The fraction is cut off towards zero before the range check, so 2147483647.9 still fits and
    // -1.5 gives -1.
    const Case cases[] = {
        {L"2147483647.9", 2147483647},
        {L"-2147483648", -2147483647 - 1},
        {L"-1.5", -1},
        {L"0.99", 0},
        {L"-0.99", 0},
        {L"1E+9", 1000000000},
        {L"0", 0},
        {L"1E-130", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Number(c.text, L'.').toLong(), c.value) << std::string(c.text, c.text + std::wcslen(c.text));

    // The first two are one beyond each end of the 32-bit range.
    for (const wchar_t* text : {L"2147483648", L"-2147483649", L"1E+10", L"-1E+20"})
        EXPECT_EQ(messageOf<std::range_error>([&] { Number(text, L'.').toLong(); }),
                  "Number too large to convert to long");
    // The single byte 0x00 is negative infinity, and 0xFF 0x65 is positive infinity.
    EXPECT_EQ(messageOf<std::runtime_error>([] { fromBytes({0x00}).toLong(); }),
              "Cannot convert negative infinity to long");
    EXPECT_EQ(messageOf<std::runtime_error>([] {
                  fromBytes({0xFF, 0x65}).toLong();
              }),
              "Cannot convert positive infinity to long");
}

TEST(Number, convertsToUnsignedLong)
{
    EXPECT_EQ(Number(L"4294967295.5", L'.').toULong(), 4294967295u);
    EXPECT_EQ(Number(L"0.5", L'.').toULong(), 0u);
    EXPECT_EQ(Number(L"3000000000", L'.').toULong(), 3000000000u);
    EXPECT_EQ(messageOf<std::range_error>([] { Number(L"4294967296", L'.').toULong(); }),
              "Number too large to convert to unsigned long");
    // The sign is tested on the value itself: -0.5 is refused although cutting its fraction would
    // leave 0.
    for (const wchar_t* text : {L"-0.5", L"-1"})
        EXPECT_EQ(messageOf<std::runtime_error>([&] { Number(text, L'.').toULong(); }),
                  "Cannot convert negative number to unsigned long");
    EXPECT_EQ(messageOf<std::runtime_error>([] { fromBytes({0x00}).toULong(); }),
              "Cannot convert negative infinity to unsigned long");
    EXPECT_EQ(messageOf<std::runtime_error>([] {
                  fromBytes({0xFF, 0x65}).toULong();
              }),
              "Cannot convert positive infinity to unsigned long");
}

TEST(Number, infinitiesAndCorruptForms)
{
    // Infinities come out as the largest finite double. The text has an exponent of 308, far above
    // what a finite Number can reach.
    EXPECT_EQ(fromBytes({0x00}).toString(L'.'), L"-1.797693E+308");
    EXPECT_EQ(fromBytes({0xFF, 0x65}).toString(L'.'), L"1.797693E+308");
    EXPECT_EQ(fromBytes({0x00}).toDouble(), -DBL_MAX);
    EXPECT_EQ(fromBytes({0xFF, 0x65}).toDouble(), DBL_MAX);

    // A lone 0x42 is an exponent byte with no digit after it. Storing it raises nothing; each
    // conversion has to notice.
    const Number corrupt = fromBytes({0x42});
    const std::string message = "Number object contains corrupt data.";
    EXPECT_EQ(messageOf<std::runtime_error>([&] { corrupt.toString(L'.'); }), message);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { corrupt.toLong(); }), message);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { corrupt.toULong(); }), message);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { corrupt.toDouble(); }), message);

    const unsigned char tooLong[Number::kMaxLength + 1] = {0xC1};
    // A refused setData() must leave the old value untouched, which the last line confirms.
    Number number(5);
    EXPECT_THROW(number.setData(tooLong, Number::kMaxLength + 1), std::length_error);
    EXPECT_EQ(number, Number(5));
}

TEST(Number, doublesKeepEverySignificantDigit)
{
    // Seven significant digits would make this 123456800.
    EXPECT_EQ(Number(123456789.0).toString(L'.'), L"123456789");
    EXPECT_EQ(Number(0.1).toString(L'.'), L".1");
    EXPECT_EQ(Number(-2.5e-7).toString(L'.'), L"-.00000025");
    // The digits are as many as the double needs to be read back exactly: sixteen threes here, and
    // a single 1 for 0.1, without the tail of its binary value.
    EXPECT_EQ(Number(1.0 / 3.0).toString(L'.'), L".3333333333333333");
    EXPECT_EQ(Number(1.0 / 3.0).toDouble(), 1.0 / 3.0);
    EXPECT_EQ(Number(0.0), Number(0));
    EXPECT_EQ(Number(-0.0), Number(0));
    EXPECT_EQ(Number(L"12.5", L'.').toDouble(), 12.5);
    EXPECT_EQ(Number(L"-1E-130", L'.').toDouble(), -1e-130);

    // A finite double that is too large raises std::range_error, while NaN and infinity are no
    // numbers at all and raise std::runtime_error.
    EXPECT_THROW(Number(1e300), std::range_error);
    EXPECT_THROW(Number(std::numeric_limits<double>::quiet_NaN()), std::runtime_error);
    EXPECT_THROW(Number(std::numeric_limits<double>::infinity()), std::runtime_error);
}

TEST(Number, ordersByBytes)
{
    // Null sorts before everything, negative infinity included. The pair -1.01 and -1 shows the
    // use of the terminator: after 0x3E 0x64 the bytes are 0x64 and 0x66, so the shorter -1 ranks
    // higher, as it should.
    const std::vector<Number> ascending = {
        Number(),
        fromBytes({0x00}),
        Number(L"-12345", L'.'),
        Number(L"-1.01", L'.'),
        Number(L"-1", L'.'),
        Number(L"-0.5", L'.'),
        Number(0),
        Number(L"1E-130", L'.'),
        Number(L"0.5", L'.'),
        Number(1),
        Number(L"1.01", L'.'),
        Number(12345),
        fromBytes({0xFF, 0x65}),
    };
    // Comparing every pair both ways also covers a value against itself and shows that no two
    // neighbours are equal.
    for (std::size_t left = 0; left < ascending.size(); ++left) {
        for (std::size_t right = 0; right < ascending.size(); ++right) {
            EXPECT_EQ(ascending[left] < ascending[right], left < right) << left << " < " << right;
            EXPECT_EQ(ascending[left] <= ascending[right], left <= right) << left << " <= " << right;
            EXPECT_EQ(ascending[left] == ascending[right], left == right) << left << " == " << right;
        }
    }
}

TEST(Number, streamsItsText)
{
    std::wostringstream out;
    // A null writes nothing, so the two bars stand side by side.
    out << Number(L"-12.5", L'.') << L'|' << Number() << L'|';
    EXPECT_EQ(out.str(), L"-12.5||");
}

// Random values from every magnitude; the fixed seed keeps the run reproducible.
TEST(Number, randomValuesRoundTripAndOrderByBytes)
{
    constexpr int kCount = 100000;
    std::mt19937_64 rng(20240305);

    std::uniform_int_distribution<std::int32_t> anyInt(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<int> bits(0, 31);
    std::vector<std::pair<std::int32_t, Number>> integers;
    integers.reserve(kCount);
    for (int idx = 0; idx < kCount; ++idx) {
        // Half of the values are small so that short forms and trailing zero digits occur.
        std::int32_t value = anyInt(rng);
        // The modulus is a power of two from 1 to 2147483648. The largest does not fit 32 bits,
        // hence the 64-bit one.
        if (idx % 2 == 1)
            value = static_cast<std::int32_t>(value % (std::int64_t{1} << bits(rng)));
        // Clearing the last two decimal digits leaves a zero base-100 digit at the end, which the
        // stored form must omit.
        if (idx % 5 == 0)
            value = value / 100 * 100;
        const Number number(value);
        ASSERT_EQ(number.toLong(), value);
        ASSERT_EQ(Number(number.toString(L'.'), L'.'), number) << value;
        integers.emplace_back(value, number);
    }
    // The integers stay in random order, so neighbours compare in both directions.
    for (int idx = 1; idx < kCount; ++idx) {
        const auto& [a, na] = integers[idx - 1];
        const auto& [b, nb] = integers[idx];
        ASSERT_EQ(a < b, na < nb) << a << " " << b;
        ASSERT_EQ(a == b, na == nb) << a << " " << b;
    }

    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // With a mantissa below 10 the values stay under 1E+121, inside the range that Number accepts.
    std::uniform_int_distribution<int> exponent(-120, 120);
    std::vector<std::pair<double, Number>> doubles;
    doubles.reserve(kCount);
    for (int idx = 0; idx < kCount; ++idx) {
        double value = mantissa(rng) * std::pow(10.0, exponent(rng));
        // Rounding to six places gives short decimals, and it turns very small values into 0. The
        // sort below brings these zeros together, some of them negated, so that equality is tested
        // as well.
        if (idx % 7 == 0)
            value = std::round(value * 1e6) / 1e6;
        if (rng() & 1)
            value = -value;
        const Number number(value);
        ASSERT_EQ(number.toDouble(), value) << value;
        ASSERT_EQ(Number(number.toString(L'.'), L'.'), number) << value;
        doubles.emplace_back(value, number);
    }
    // Random doubles mostly differ in magnitude, and the exponent byte alone would decide. Sorted
    // neighbours lie close together, so the later digit bytes have to decide too.
    std::sort(doubles.begin(), doubles.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    for (int idx = 1; idx < kCount; ++idx) {
        const auto& [a, na] = doubles[idx - 1];
        const auto& [b, nb] = doubles[idx];
        ASSERT_EQ(a < b, na < nb) << a << " " << b;
        ASSERT_EQ(a == b, na == nb) << a << " " << b;
    }
}

} // namespace
