/*
 * Keeps a decimal number as a sign, a digit string and a power of ten, and converts it to and from
 * integers, doubles, text and the base-100 byte form. The conversions into the class fill digits_
 * and exponent_ and then normalize, and the readers count on that result: no zero at either end of
 * the digits, and an empty string for zero. Infinities also have empty digits, so a reader has to
 * look at infinity_ too before it takes a value for zero. Doubles come in through parse, and
 * rounding works on the decimal digits, so no binary error enters there.
 */
#include "oraemu/values/OracleNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace oraemu {

namespace {

// These limits keep the lead byte of toBytes in one byte with the sign readable from it: 193 - 65
// = 128 up to 193 + 62 = 255 for positive values, 62 - 62 = 0 up to 62 + 65 = 127 for negative
// ones.
constexpr int kMinExponent = -65; // base-100 exponent range of the internal form
constexpr int kMaxExponent = 62;
constexpr std::size_t kMaxDigitPairs = 20;

// Division by two that rounds down, where plain int division would round toward zero: -1 gives -1
// and -3 gives -2. Base-100 exponents of fractions depend on it.
int floorDiv2(int value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

} // namespace

// Restores the form that the other methods expect, so anything that builds digits_ by hand must
// call it. Each leading zero dropped lowers the exponent by one, while trailing zeros go without
// changing it: "0120" with exponent 4 becomes "12" with exponent 3, still 120. Zero loses its sign
// here, so "-0" equals "0".
void OracleNumber::normalize()
{
    std::size_t lead = 0;
    while (lead < digits_.size() && digits_[lead] == '0')
        ++lead;
    if (lead == digits_.size()) {
        digits_.clear();
        negative_ = false;
        exponent_ = 0;
        return;
    }
    digits_.erase(0, lead);
    exponent_ -= static_cast<int>(lead);
    while (!digits_.empty() && digits_.back() == '0')
        digits_.pop_back();
}

OracleNumber OracleNumber::fromInt(std::int64_t value)
{
    OracleNumber number;
    if (value == 0)
        return number;
    number.negative_ = value < 0;
    // Negating in unsigned arithmetic also covers the smallest int64, whose magnitude has no
    // signed counterpart.
    const std::uint64_t magnitude =
        number.negative_ ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    number.digits_.assign(buffer, result.ptr);
    // The point stands behind the last digit, so the exponent is the digit count: 1200 starts as
    // "1200" with exponent 4 and normalizes to "12" with the same exponent.
    number.exponent_ = static_cast<int>(number.digits_.size());
    number.normalize();
    return number;
}

OracleNumber OracleNumber::truncated(int scale) const
{
    if (infinity_ != 0 || digits_.empty())
        return *this;
    // The number of leading digits that survive. 12.345 is "12345" with exponent 2, so scale 1
    // keeps 3 digits and gives 12.3. The sum is made in long long so that an extreme scale cannot
    // overflow it.
    const long long keep = static_cast<long long>(exponent_) + scale;
    if (keep >= static_cast<long long>(digits_.size()))
        return *this;
    OracleNumber out;
    if (keep <= 0)
        return out;
    out.negative_ = negative_;
    out.exponent_ = exponent_;
    out.digits_ = digits_.substr(0, static_cast<std::size_t>(keep));
    out.normalize();
    return out;
}

OracleNumber OracleNumber::rounded(int scale) const
{
    if (infinity_ != 0 || digits_.empty())
        return *this;
    const long long keep = static_cast<long long>(exponent_) + scale;
    if (keep >= static_cast<long long>(digits_.size()))
        return *this;
    OracleNumber out;
    // Unlike in truncated, keep == 0 must go on, because the first digit can still round up to a
    // one: .5 at scale 0 becomes 1. Below zero even the first digit lies past the rounding
    // position, as with .05 at scale 0.
    if (keep < 0)
        return out;
    out.negative_ = negative_;
    out.exponent_ = exponent_;
    out.digits_ = digits_.substr(0, static_cast<std::size_t>(keep));
    // The first dropped digit decides alone, and since the sign is stored apart, a half moves away
    // from zero on both sides.
    if (digits_[static_cast<std::size_t>(keep)] >= '5') {
        std::size_t at = out.digits_.size();
        while (at > 0 && out.digits_[at - 1] == '9') {
            out.digits_[at - 1] = '0';
            --at;
        }
        // Every kept digit was a nine, or none was kept, so a new leading one moves the value up a
        // power of ten: 9.96 at scale 1 keeps "99", turns it into "100" with exponent 2 and ends
        // as 10.
        if (at == 0) {
            out.digits_.insert(out.digits_.begin(), '1');
            ++out.exponent_;
        } else {
            ++out.digits_[at - 1];
        }
    }
    out.normalize();
    return out;
}

std::optional<OracleNumber> OracleNumber::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    if (value == 0.0)
        return OracleNumber();
    char buffer[64];
    // Precision 14 counts the digits after the point, which with the one before it makes 15
    // significant digits.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    return parse(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

std::optional<OracleNumber> OracleNumber::parse(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    std::size_t end = text.size();
    while (end > pos && isBlank(text[end - 1]))
        --end;
    OracleNumber number;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
        number.negative_ = text[pos] == '-';
        ++pos;
    }
    bool anyDigit = false;
    // Counts down once for each digit after the point, to take those digits back out of the
    // exponent.
    int pointShift = 0;
    bool afterPoint = false;
    for (; pos < end; ++pos) {
        const char ch = text[pos];
        if (ch >= '0' && ch <= '9') {
            number.digits_.push_back(ch);
            anyDigit = true;
            if (afterPoint)
                --pointShift;
        } else if (ch == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    long long exponent = 0;
    if (pos < end && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        const std::size_t digitsStart = pos;
        while (pos < end && text[pos] >= '0' && text[pos] <= '9') {
            // Stops growing after six digits, so the exponent still fits an int below, while the
            // remaining digits are consumed to keep the syntax check working.
            if (exponent < 100000)
                exponent = exponent * 10 + (text[pos] - '0');
            ++pos;
        }
        if (pos == digitsStart)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (pos != end)
        return std::nullopt;
    // For "12.50e1" this is 4 digits - 2 after the point + 1 = 3, and normalize leaves "125" with
    // exponent 3, which is 125.
    number.exponent_ = static_cast<int>(number.digits_.size()) + pointShift + static_cast<int>(exponent);
    number.normalize();
    return number;
}

std::optional<OracleNumber> OracleNumber::fromBytes(const unsigned char* bytes, std::size_t length)
{
    if (length == 0 || length > kMaxBytes)
        return std::nullopt;
    OracleNumber number;
    const unsigned char head = bytes[0];
    if (length == 1) {
        if (head == 0x80)
            return number;
        if (head == 0x00) {
            number.negative_ = true;
            number.infinity_ = -1;
            return number;
        }
        return std::nullopt;
    }
    if (length == 2 && head == 0xFF && bytes[1] == 0x65) {
        number.infinity_ = 1;
        return number;
    }
    // Negative values store the exponent and the digits complemented, so that comparing the bytes
    // as unsigned gives numeric order.
    const bool negative = head < 0x80;
    const int exponent = negative ? 62 - head : head - 193;
    std::size_t count = length - 1;
    // A closing 102 is a terminator and not a digit. It is optional here because a negative value
    // with all 20 pairs has no room for it.
    if (negative && bytes[length - 1] == 102)
        --count;
    if (count == 0)
        return std::nullopt;
    for (std::size_t i = 1; i <= count; ++i) {
        const int digit = negative ? 101 - bytes[i] : bytes[i] - 1;
        if (digit < 0 || digit > 99)
            return std::nullopt;
        number.digits_.push_back(static_cast<char>('0' + digit / 10));
        number.digits_.push_back(static_cast<char>('0' + digit % 10));
    }
    number.negative_ = negative;
    // The first pair covers the powers 2e + 1 and 2e, hence the + 2. Bytes C2 02 18 give e = 1 and
    // the pairs 01 and 23, so "0123" with exponent 4, which is 123.
    number.exponent_ = 2 * exponent + 2;
    number.normalize();
    // Pairs that are all zero are rejected, since zero has its own single-byte form.
    if (number.digits_.empty())
        return std::nullopt;
    return number;
}

std::size_t OracleNumber::toBytes(unsigned char* out) const
{
    if (infinity_ < 0) {
        out[0] = 0x00;
        return 1;
    }
    if (infinity_ > 0) {
        out[0] = 0xFF;
        out[1] = 0x65;
        return 2;
    }
    if (digits_.empty()) {
        out[0] = 0x80;
        return 1;
    }
    // The first digit stands at the power exponent_ - 1; pairs align with even powers.
    const int firstPower = exponent_ - 1;
    int pairExponent = floorDiv2(firstPower);
    std::string aligned;
    // An even first power means that the leading digit is the units half of its pair, so a zero
    // fills the tens half: 123 has first power 2 and becomes 01 23, while 1234 needs no filler.
    if (firstPower % 2 == 0)
        aligned.push_back('0');
    aligned += digits_;
    if (aligned.size() % 2 != 0)
        aligned.push_back('0');
    std::size_t pairCount = aligned.size() / 2;
    // Slot 0 stays free for a carry out of the first pair; the digits start at slot 1.
    unsigned char pairs[kMaxDigitPairs + 1] = {};
    if (pairCount > kMaxDigitPairs) {
        // Round half up at the last pair that fits.
        const bool roundUp = aligned[2 * kMaxDigitPairs] >= '5';
        pairCount = kMaxDigitPairs;
        for (std::size_t i = 0; i < pairCount; ++i)
            pairs[i + 1] = static_cast<unsigned char>((aligned[2 * i] - '0') * 10 + (aligned[2 * i + 1] - '0'));
        if (roundUp) {
            std::size_t i = pairCount;
            // A pair that reaches 100 wraps to 0 and passes the carry on. If all 20 pairs were 99,
            // slot 0 becomes 1 and the exponent rises by one.
            while (i > 0 && ++pairs[i] == 100) {
                pairs[i] = 0;
                --i;
            }
            if (i == 0) {
                pairs[0] = 1;
                ++pairExponent;
            }
        }
    } else {
        for (std::size_t i = 0; i < pairCount; ++i)
            pairs[i + 1] = static_cast<unsigned char>((aligned[2 * i] - '0') * 10 + (aligned[2 * i + 1] - '0'));
    }
    const unsigned char* first = pairs[0] != 0 ? pairs : pairs + 1;
    std::size_t count = pairs[0] != 0 ? pairCount + 1 : pairCount;
    if (count > kMaxDigitPairs)
        count = kMaxDigitPairs;
    while (count > 0 && first[count - 1] == 0)
        --count;
    // Checked only after rounding, because the carry can push the exponent past the limit. Too
    // large is reported as length 0, but too small is written as zero.
    if (pairExponent > kMaxExponent)
        return 0;
    if (pairExponent < kMinExponent) {
        out[0] = 0x80;
        return 1;
    }
    std::size_t length = 0;
    out[length++] = static_cast<unsigned char>(negative_ ? 62 - pairExponent : 193 + pairExponent);
    for (std::size_t i = 0; i < count; ++i)
        out[length++] = static_cast<unsigned char>(negative_ ? 101 - first[i] : first[i] + 1);
    // 102 is above every complemented digit (2 to 101), so a shorter negative number sorts after a
    // longer one with the same start. With 20 pairs the buffer is already full and it is left out.
    if (negative_ && length < kMaxBytes)
        out[length++] = 102;
    return length;
}

// Works on base-100 pairs in a local array, so it allocates nothing. The result takes at most 12
// bytes: -1200 gives 61, 89, 102.
std::size_t OracleNumber::encodeInt(std::int64_t value, unsigned char* out) noexcept
{
    if (value == 0) {
        out[0] = 0x80;
        return 1;
    }
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    // An int64 magnitude has at most 19 decimal digits, so ten pairs are enough. They are stored
    // lowest first.
    unsigned char pairs[10];
    int count = 0;
    while (magnitude != 0) {
        pairs[count++] = static_cast<unsigned char>(magnitude % 100);
        magnitude /= 100;
    }
    int low = 0;
    // Skips the trailing zero pairs that the byte form omits. The loop ends because a nonzero
    // value has a nonzero pair.
    while (pairs[low] == 0)
        ++low;
    std::size_t length = 0;
    const int exponent = count - 1;
    out[length++] = static_cast<unsigned char>(negative ? 62 - exponent : 193 + exponent);
    for (int i = count - 1; i >= low; --i)
        out[length++] = static_cast<unsigned char>(negative ? 101 - pairs[i] : pairs[i] + 1);
    if (negative)
        out[length++] = 102;
    return length;
}

// Relies on trailing zeros being stripped: 120 is "12" with exponent 3, while 1.2 has exponent 1
// against two digits.
bool OracleNumber::isInteger() const noexcept
{
    return infinity_ == 0 && exponent_ >= static_cast<int>(digits_.size());
}

std::optional<std::int64_t> OracleNumber::toInt64() const
{
    if (digits_.empty())
        return infinity_ == 0 ? std::optional<std::int64_t>(0) : std::nullopt;
    // No int64 has more than 19 digits. This also bounds the zeros appended below; from_chars
    // catches the 19-digit values that are still too large.
    if (!isInteger() || exponent_ > 19)
        return std::nullopt;
    std::string text = digits_;
    text.append(static_cast<std::size_t>(exponent_) - digits_.size(), '0');
    if (negative_)
        text.insert(text.begin(), '-');
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

double OracleNumber::toDouble() const
{
    if (infinity_ != 0)
        return infinity_ > 0 ? HUGE_VAL : -HUGE_VAL;
    if (digits_.empty())
        return 0.0;
    // Spells out the stored form directly, so -12.5 is read as "-0.125e2".
    std::string text = negative_ ? "-0." : "0.";
    text += digits_;
    text += 'e';
    text += std::to_string(exponent_);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string OracleNumber::toText() const
{
    if (infinity_ != 0)
        return infinity_ > 0 ? "~" : "-~";
    if (digits_.empty())
        return "0";
    std::string text = negative_ ? "-" : "";
    const int count = static_cast<int>(digits_.size());
    // A value below one gets no zero before the point: .05 has exponent -1 and prints the point,
    // one zero and the 5.
    if (exponent_ <= 0) {
        text += '.';
        text.append(static_cast<std::size_t>(-exponent_), '0');
        text += digits_;
    } else if (exponent_ >= count) {
        text += digits_;
        text.append(static_cast<std::size_t>(exponent_ - count), '0');
    } else {
        text.append(digits_, 0, static_cast<std::size_t>(exponent_));
        text += '.';
        text.append(digits_, static_cast<std::size_t>(exponent_), std::string::npos);
    }
    if (text.size() <= 64)
        return text;
    // Scientific form for values whose positional text would not fit.
    text = negative_ ? "-" : "";
    text += digits_[0];
    if (count > 1) {
        text += '.';
        text.append(digits_, 1, std::string::npos);
    }
    // One digit now stands before the point instead of none, so the power is one below the stored
    // exponent: a one followed by 70 zeros has exponent 71 and prints as "1E+70".
    const int power = exponent_ - 1;
    text += power < 0 ? "E-" : "E+";
    const int magnitude = power < 0 ? -power : power;
    if (magnitude < 10)
        text += '0';
    text += std::to_string(magnitude);
    return text;
}

// Texts can stand in for the values because normalized digits give one text per value. Infinities
// return false, since fromDouble refuses them.
bool OracleNumber::isExactAsDouble() const
{
    const auto back = fromDouble(toDouble());
    return back && back->toText() == toText();
}

} // namespace oraemu
