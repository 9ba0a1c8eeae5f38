/*
 * Holds decimal numbers as an exponent byte followed by base-100 digit bytes, and converts them to
 * and from integers, doubles and text. Integers are encoded directly, while doubles take the same
 * route as text through the parser. Conversions out first take the bytes apart into sign, exponent
 * and digits, then work on those. The bytes of negative numbers are complemented so that
 * comparison can work on raw bytes, which relies on the encoders producing one form per value,
 * without trailing zero digits.
 */
#include "dbi/Number.h"

#include "foundation/util/CharClass.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ostream>
#include <stdexcept>

namespace dbi {

namespace {

// Zero and negative infinity are single bytes. Finite numbers can start with the same bytes at the
// ends of the exponent range, but have at least one more byte, so the length tells them apart.
constexpr unsigned char kZeroByte = 0x80;
constexpr unsigned char kNegativeInfinityByte = 0x00;
constexpr unsigned char kPositiveInfinityByte = 0xFF;
// 101 is one above the byte of the largest positive digit (99 + 1), so this tail cannot be
// mistaken for a finite number with the highest exponent.
constexpr unsigned char kPositiveInfinityTail = 0x65;
// Lies above each complemented digit byte, 101 - 0 at most. A negative number that is a prefix of
// a longer one therefore sorts after it: -123 is greater than -123.45.
constexpr unsigned char kNegativeTerminator = 102;
constexpr int kPositiveExponentBase = 193;
constexpr int kNegativeExponentBase = 62;
// With these limits the first byte is 128 to 255 for positive numbers and 0 to 127 for negative
// ones, so the top bit gives the sign.
constexpr int kMinExponent = -65;
constexpr int kMaxExponent = 62;
constexpr int kMaxMantissaDigits = 40;
constexpr int kMaxTextDigits = 256;
constexpr int kScientificLimit = 38;

// "%E" of the largest finite double, which stands for an infinity in text.
constexpr const char* kInfinityText = "1.797693E+308";
constexpr double kInfinityValue = 1.7976931348623157e308;

[[noreturn]] void throwCorrupt()
{
    throw std::runtime_error("Number object contains corrupt data.");
}

[[noreturn]] void throwNotRecognizable(const char* reason)
{
    throw std::runtime_error(std::string("Character string is not a recognizable number [") + reason + "]");
}

enum class Kind { Null, Zero, NegativeInfinity, PositiveInfinity, Corrupt, Finite };

// The internal form taken apart into sign, base-100 exponent and base-100 digits.
struct Decoded {
    Kind kind = Kind::Null;
    bool negative = false;
    // The power of 100 that the first digit is multiplied by; each later digit counts one power
    // less.
    int exponent = 0;
    int count = 0;
    int digits[Number::kMaxLength] = {};
};

// Splits the stored bytes without changing them. 194, 2, 24 gives exponent 1 and digits 1 and 23,
// which is 123; 61, 100, 78, 102 gives the same digits with the negative flag set.
Decoded decode(const unsigned char* data, unsigned length)
{
    Decoded result;
    if (length == 0)
        return result;
    if (length == 1) {
        result.kind = data[0] == kZeroByte               ? Kind::Zero
                      : data[0] == kNegativeInfinityByte ? Kind::NegativeInfinity
                                                         : Kind::Corrupt;
        return result;
    }
    if (length == 2 && data[0] == kPositiveInfinityByte && data[1] == kPositiveInfinityTail) {
        result.kind = Kind::PositiveInfinity;
        return result;
    }
    result.negative = data[0] < kZeroByte;
    unsigned end = length;
    if (result.negative) {
        result.exponent = kNegativeExponentBase - data[0];
        // A negative number that fills all the bytes has no room for a terminator, so its last
        // byte is a digit and must be kept.
        if (length < Number::kMaxLength && data[length - 1] == kNegativeTerminator)
            --end;
        for (unsigned idx = 1; idx < end; ++idx)
            result.digits[result.count++] = 101 - data[idx];
    } else {
        result.exponent = data[0] - kPositiveExponentBase;
        for (unsigned idx = 1; idx < end; ++idx)
            result.digits[result.count++] = data[idx] - 1;
    }
    // A negative exponent byte followed only by the terminator leaves no digits and counts as
    // corrupt.
    result.kind = result.count > 0 ? Kind::Finite : Kind::Corrupt;
    return result;
}

// Two decimal digits of a base-100 digit; stored bytes are taken as they are, so a
// digit outside 0 to 99 is written in full rather than rejected.
template <typename Text> void appendPair(Text& text, int pair)
{
    if (pair >= 0 && pair <= 99) {
        text.push_back(static_cast<typename Text::value_type>('0' + pair / 10));
        text.push_back(static_cast<typename Text::value_type>('0' + pair % 10));
        return;
    }
    char buffer[8];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, pair);
    text.append(buffer, result.ptr);
}

template <typename Text> void appendInteger(Text& text, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

// Scientific form: the leading pair as one digit, or as two around the decimal point.
template <typename Text>
void appendScientific(Text& text, const Decoded& number, typename Text::value_type decimalPoint)
{
    using Char = typename Text::value_type;
    if (number.negative)
        text.push_back(Char('-'));
    // The base-100 exponent is doubled to a decimal one. Digit 12 with exponent 0 becomes
    // "1.2E+1": moving the point between the two digits of the pair adds one to the exponent.
    const int lead = number.digits[0];
    int decimalExponent = 2 * number.exponent;
    if (lead >= 10 && lead <= 99) {
        text.push_back(static_cast<Char>('0' + lead / 10));
        text.push_back(decimalPoint);
        text.push_back(static_cast<Char>('0' + lead % 10));
        ++decimalExponent;
    } else {
        if (lead >= 0 && lead <= 9)
            text.push_back(static_cast<Char>('0' + lead));
        else
            appendInteger(text, lead);
        text.push_back(decimalPoint);
    }
    for (int idx = 1; idx < number.count; ++idx)
        appendPair(text, number.digits[idx]);
    if (decimalExponent != 0) {
        text.push_back(Char('E'));
        text.push_back(decimalExponent < 0 ? Char('-') : Char('+'));
        appendInteger(text, decimalExponent < 0 ? -decimalExponent : decimalExponent);
    }
}

// Removes the zero that pairing adds to a fraction, as in ".50" for 0.5. One is enough because an
// encoded number does not end in a zero pair; call it only after fraction digits, or it would
// shorten an integer.
void dropTrailingZero(std::wstring& text)
{
    if (!text.empty() && text.back() == L'0')
        text.pop_back();
}

// Parse state kept on the stack; digits are decimal, most significant first.
struct ParsedText {
    bool negative = false;
    // Tells "0", which is a number, from text without digits, since leading zeros are not stored.
    bool zeroSeen = false;
    int count = 0;
    // The power of ten of the last stored digit: "12.5" gives digits 1, 2, 5 and exponent -1.
    long long exponent = 0;
    unsigned char digits[kMaxTextDigits + 1] = {};

    // Leading zeros never get here, so only digits from the first nonzero one count towards the
    // limit.
    void addDigit(int value)
    {
        if (count == kMaxTextDigits)
            throw std::runtime_error("Character string is too long to convert to Number");
        digits[count++] = static_cast<unsigned char>(value);
    }

    // Leaves the value unchanged: 1500 becomes digits 1, 5 with exponent 2.
    void dropTrailingZeros()
    {
        while (count > 0 && digits[count - 1] == 0) {
            --count;
            ++exponent;
        }
    }
};

} // namespace

Number::Number(std::int32_t value) noexcept
{
    const bool negative = value < 0;
    // Unsigned negation also gives the right magnitude for INT32_MIN, which has no positive 32-bit
    // counterpart.
    encode(negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value), negative);
}

Number::Number(std::uint32_t value) noexcept
{
    encode(value, false);
}

Number::Number(double value)
{
    // Also catches -0.0, so zero has one stored form.
    if (value == 0.0) {
        data_[0] = kZeroByte;
        length_ = 1;
        return;
    }
    // The shortest text that reads back as the same double: at most 17 significant digits.
    char narrow[64];
    const auto result = std::to_chars(narrow, narrow + sizeof narrow - 1, value);
    wchar_t wide[64];
    const auto size = static_cast<std::size_t>(result.ptr - narrow);
    std::copy(narrow, result.ptr, wide);
    wide[size] = L'\0';
    // The point is fixed because to_chars ignores the locale. Infinities and NaN arrive as letters
    // and are refused by the parser; finite values beyond its exponent range raise
    // std::range_error.
    parse(wide, L'.');
}

Number::Number(const wchar_t* text, wchar_t decimalPoint)
{
    // Only null or empty text skips the parser. Blanks alone reach it and raise "mantissa absent".
    if (text && *text)
        parse(text, decimalPoint);
}

Number::Number(const std::wstring& text, wchar_t decimalPoint)
{
    if (!text.empty())
        parse(text.c_str(), decimalPoint);
}

Number& Number::operator=(std::int32_t value) noexcept
{
    *this = Number(value);
    return *this;
}

void Number::encode(std::uint32_t magnitude, bool negative) noexcept
{
    if (magnitude == 0) {
        data_[0] = kZeroByte;
        length_ = 1;
        return;
    }
    // Five pairs cover the ten digits of the largest 32-bit value. They are collected lowest first
    // and written highest first.
    int pairs[5];
    int positions = 0;
    for (; magnitude != 0; magnitude /= 100)
        pairs[positions++] = static_cast<int>(magnitude % 100);
    // Zero pairs at the low end are left out, since the exponent byte already implies them: 1000
    // has pairs 0 and 10 and is stored as 194, 11. The loop ends because the magnitude is not
    // zero.
    int lowest = 0;
    while (pairs[lowest] == 0)
        ++lowest;
    unsigned length = 0;
    data_[length++] = static_cast<unsigned char>(negative ? 63 - positions : 192 + positions);
    for (int idx = positions - 1; idx >= lowest; --idx)
        data_[length++] = static_cast<unsigned char>(negative ? 101 - pairs[idx] : pairs[idx] + 1);
    if (negative)
        data_[length++] = kNegativeTerminator;
    length_ = static_cast<unsigned char>(length);
}

void Number::parse(const wchar_t* text, wchar_t decimalPoint)
{
    using orvo::util::digitValue;
    using orvo::util::isSpace;

    ParsedText parsed;
    const wchar_t* pos = text;
    while (isSpace(*pos))
        ++pos;
    if (*pos == L'+' || *pos == L'-')
        parsed.negative = *pos++ == L'-';
    while (digitValue(*pos) == 0) {
        parsed.zeroSeen = true;
        ++pos;
    }
    for (int value; (value = digitValue(*pos)) >= 0; ++pos)
        parsed.addDigit(value);
    // A null decimal point must not match here: it would equal the terminator, and the scan would
    // run past the end of the text.
    if (*pos == decimalPoint && decimalPoint != L'\0') {
        ++pos;
        // While no digit is stored, zeros after the point only lower the exponent: "0.005" gives
        // digit 5 with exponent -3.
        if (parsed.count == 0) {
            while (digitValue(*pos) == 0) {
                parsed.zeroSeen = true;
                --parsed.exponent;
                ++pos;
            }
        }
        for (int value; (value = digitValue(*pos)) >= 0; ++pos) {
            parsed.addDigit(value);
            --parsed.exponent;
        }
    }
    if (*pos == L'E' || *pos == L'e') {
        ++pos;
        bool negativeExponent = false;
        if (*pos == L'+' || *pos == L'-')
            negativeExponent = *pos++ == L'-';
        if (digitValue(*pos) < 0)
            throwNotRecognizable("bad exponent");
        long long exponent = 0;
        // Saturates far beyond the representable range, which the range check then reports.
        for (int value; (value = digitValue(*pos)) >= 0; ++pos)
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + value;
        parsed.exponent += negativeExponent ? -exponent : exponent;
    }
    while (isSpace(*pos))
        ++pos;
    if (*pos != L'\0')
        throwNotRecognizable("trailing garbage");
    // The sign and any exponent are dropped, so "-0" and "0E5" are both stored as plain zero.
    if (parsed.count == 0) {
        if (!parsed.zeroSeen)
            throwNotRecognizable("mantissa absent");
        data_[0] = kZeroByte;
        length_ = 1;
        return;
    }

    parsed.dropTrailingZeros();
    // Digits beyond the limit are cut off, not rounded. An odd exponent costs one more digit,
    // because the pairs must line up with the decimal point: 41 digits with exponent 0 end as 39
    // digits with exponent 2.
    if (parsed.count >= kMaxMantissaDigits) {
        parsed.exponent += parsed.count - kMaxMantissaDigits;
        parsed.count = kMaxMantissaDigits;
        if (parsed.exponent % 2 != 0) {
            --parsed.count;
            ++parsed.exponent;
        }
        // Cutting may leave zeros at the end; the internal form never ends in a zero digit.
        parsed.dropTrailingZeros();
    }
    // Makes the exponent even so that it converts to a power of 100: "12.5" becomes digits 1, 2,
    // 5, 0 with exponent -2, that is the pairs 12 and 50.
    if (parsed.exponent % 2 != 0) {
        parsed.digits[parsed.count++] = 0;
        --parsed.exponent;
    }

    // Pairs after the first, plus the exponent of the last pair. For "12.5" this is 1 - 1 = 0,
    // giving the bytes 193, 13, 51.
    const long long exponent = (parsed.count - 1) / 2 + parsed.exponent / 2;
    if (exponent < kMinExponent || exponent > kMaxExponent)
        throw std::range_error("A number's exponent must be in the range E-130 to E+124");

    const bool negative = parsed.negative;
    unsigned length = 0;
    data_[length++] =
        static_cast<unsigned char>(negative ? kNegativeExponentBase - exponent : kPositiveExponentBase + exponent);
    int idx = 0;
    // An odd count puts a single digit in the leading pair, so that the remaining ones pair up
    // exactly.
    if (parsed.count % 2 != 0) {
        const int pair = parsed.digits[idx++];
        data_[length++] = static_cast<unsigned char>(negative ? 101 - pair : pair + 1);
    }
    for (; idx < parsed.count; idx += 2) {
        const int pair = parsed.digits[idx] * 10 + parsed.digits[idx + 1];
        data_[length++] = static_cast<unsigned char>(negative ? 101 - pair : pair + 1);
    }
    if (negative && length < kMaxLength)
        data_[length++] = kNegativeTerminator;
    length_ = static_cast<unsigned char>(length);
}

// Only the length is checked. The bytes are kept as given, and their form is first judged when
// they are converted.
void Number::setData(const unsigned char* bytes, unsigned length)
{
    if (length > kMaxLength)
        throw std::length_error("Number data longer than 21 bytes");
    if (length > 0)
        std::memcpy(data_, bytes, length);
    length_ = static_cast<unsigned char>(length);
}

// The caller's buffer must have room for the stored length, up to kMaxLength bytes. Nothing is
// written when the length is 0.
unsigned Number::getData(unsigned char* bytes) const noexcept
{
    if (length_ > 0)
        std::memcpy(bytes, data_, length_);
    return length_;
}

// Null and zero both give 0, and a fraction is cut toward zero because digits below the units are
// not read.
std::int32_t Number::toLong() const
{
    const Decoded number = decode(data_, length_);
    switch (number.kind) {
    case Kind::Null:
    case Kind::Zero:
        return 0;
    case Kind::NegativeInfinity:
        throw std::runtime_error("Cannot convert negative infinity to long");
    case Kind::PositiveInfinity:
        throw std::runtime_error("Cannot convert positive infinity to long");
    case Kind::Corrupt:
        throwCorrupt();
    case Kind::Finite:
        break;
    }
    if (number.exponent < 0)
        return 0;
    long long accumulator = 0;
    // Positions past the stored digits are the zeros that encoding left out. The range is tested
    // before each step: the limits -2147483648 and 2147483647 split into 21474836 and a last pair
    // of 48 or 47. Negative numbers accumulate downwards so that the lowest value is reachable.
    for (int position = 0; position <= number.exponent; ++position) {
        const int digit = position < number.count ? number.digits[position] : 0;
        if (number.negative) {
            if (accumulator < -21474836 || (accumulator == -21474836 && digit > 48))
                throw std::range_error("Number too large to convert to long");
            accumulator = accumulator * 100 - digit;
        } else {
            if (accumulator > 21474836 || (accumulator == 21474836 && digit > 47))
                throw std::range_error("Number too large to convert to long");
            accumulator = accumulator * 100 + digit;
        }
    }
    return static_cast<std::int32_t>(accumulator);
}

std::uint32_t Number::toULong() const
{
    const Decoded number = decode(data_, length_);
    switch (number.kind) {
    case Kind::Null:
    case Kind::Zero:
        return 0;
    case Kind::NegativeInfinity:
        throw std::runtime_error("Cannot convert negative infinity to unsigned long");
    case Kind::PositiveInfinity:
        throw std::runtime_error("Cannot convert positive infinity to unsigned long");
    case Kind::Corrupt:
        throwCorrupt();
    case Kind::Finite:
        break;
    }
    // Tested before the exponent, so -0.5 is refused rather than cut to 0.
    if (number.negative)
        throw std::runtime_error("Cannot convert negative number to unsigned long");
    if (number.exponent < 0)
        return 0;
    unsigned long long accumulator = 0;
    for (int position = 0; position <= number.exponent; ++position) {
        const int digit = position < number.count ? number.digits[position] : 0;
        // 4294967295 splits into 42949672 and 95.
        if (accumulator > 42949672 || (accumulator == 42949672 && digit > 95))
            throw std::range_error("Number too large to convert to unsigned long");
        accumulator = accumulator * 100 + static_cast<unsigned>(digit);
    }
    return static_cast<std::uint32_t>(accumulator);
}

double Number::toDouble() const
{
    const Decoded number = decode(data_, length_);
    switch (number.kind) {
    case Kind::Null:
    case Kind::Zero:
        return 0.0;
    case Kind::NegativeInfinity:
        return -kInfinityValue;
    case Kind::PositiveInfinity:
        return kInfinityValue;
    case Kind::Corrupt:
        throwCorrupt();
    case Kind::Finite:
        break;
    }
    // Going through decimal text leaves a single rounding to from_chars, where multiplying up
    // powers of 100 could round several times.
    std::string text;
    appendScientific(text, number, '.');
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::wstring Number::toString(wchar_t decimalPoint) const
{
    const Decoded number = decode(data_, length_);
    std::wstring text;
    switch (number.kind) {
    case Kind::Null:
        return text;
    case Kind::Zero:
        return L"0";
    case Kind::NegativeInfinity:
        text.push_back(L'-');
        [[fallthrough]];
    case Kind::PositiveInfinity:
        // This text keeps its own point, whatever decimalPoint is.
        text.append(kInfinityText, kInfinityText + std::strlen(kInfinityText));
        return text;
    case Kind::Corrupt:
        throwCorrupt();
    case Kind::Finite:
        break;
    }
    // The number of integer digits after the leading pair; negative when the number is below 1.
    int scale = 2 * number.exponent;
    const int lead = number.digits[0];
    // Plain form holds up to 40 digits. A negative number with all 40 would need one more
    // character for its sign, so it switches to scientific form.
    if (scale < -kScientificLimit || scale > kScientificLimit ||
        (number.negative && scale == kScientificLimit && lead >= 10)) {
        appendScientific(text, number, decimalPoint);
        return text;
    }
    if (number.negative)
        text.push_back(L'-');
    if (scale < 0) {
        text.push_back(decimalPoint);
        // No zero is written before the point. 0.005 has the single digit 50 and scale -4, so two
        // zeros and "50" follow the point, and dropping the last zero gives ".005".
        text.append(static_cast<std::size_t>(-scale - 2), L'0');
        for (int idx = 0; idx < number.count; ++idx)
            appendPair(text, number.digits[idx]);
        dropTrailingZero(text);
        return text;
    }
    appendInteger(text, lead);
    int idx = 1;
    // Each pair uses up two integer digits. For 123.45 the scale goes from 2 to 0 after "23", and
    // 45 is left for the fraction; for 1000 no pair is left and the remaining scale of 2 is filled
    // with zeros.
    for (; idx < number.count && scale >= 1; ++idx, scale -= 2)
        appendPair(text, number.digits[idx]);
    if (idx < number.count) {
        text.push_back(decimalPoint);
        for (; idx < number.count; ++idx)
            appendPair(text, number.digits[idx]);
        dropTrailingZero(text);
    } else {
        text.append(static_cast<std::size_t>(scale), L'0');
    }
    return text;
}

bool Number::operator==(const Number& other) const noexcept
{
    // Compares stored forms, so two nulls are equal and differently encoded bytes are not, even if
    // they mean the same value.
    return length_ == other.length_ && std::memcmp(data_, other.data_, length_) == 0;
}

// Null sorts before every other value and is not less than another null. Otherwise byte order is
// numeric order; when one number is a prefix of the other, the shorter is less, as 123 is before
// 123.45.
bool Number::operator<(const Number& other) const noexcept
{
    if (other.isNull())
        return false;
    if (isNull())
        return true;
    const unsigned common = std::min(length_, other.length_);
    const int order = std::memcmp(data_, other.data_, common);
    return order != 0 ? order < 0 : length_ < other.length_;
}

bool Number::operator<=(const Number& other) const noexcept
{
    // Testing this side first makes null <= null true.
    if (isNull())
        return true;
    if (other.isNull())
        return false;
    return !(other < *this);
}

std::wostream& operator<<(std::wostream& os, const Number& number)
{
    if (!number.isNull())
        os << number.toString(L'.');
    return os;
}

} // namespace dbi
