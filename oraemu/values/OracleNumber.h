// A decimal value and its Oracle NUMBER internal form, written independently of the driver's values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace oraemu {

class OracleNumber {
public:
    /// Longest internal form: an exponent byte and 20 base-100 digits.
    static constexpr std::size_t kMaxBytes = 21;

    OracleNumber() = default;
    static OracleNumber fromInt(std::int64_t value);
    /// The double rounded to 15 significant digits, so binary noise (0.1 + 0.2) does not show.
    static std::optional<OracleNumber> fromDouble(double value);
    /// Decimal text as TO_NUMBER reads it: blanks around, sign, digits, point, exponent.
    static std::optional<OracleNumber> parse(std::string_view text);
    /// The internal form; nullopt when it is not one.
    static std::optional<OracleNumber> fromBytes(const unsigned char* bytes, std::size_t length);

    /// Writes the internal form (at most kMaxBytes) and returns its length; 0 when out of range.
    std::size_t toBytes(unsigned char* out) const;
    /// Oracle's default text: positional (".5", "-12.25", "100"), scientific beyond 64 characters.
    std::string toText() const;
    double toDouble() const;
    /// The value when it is an integer that fits.
    std::optional<std::int64_t> toInt64() const;

    bool isZero() const noexcept { return digits_.empty() && infinity_ == 0; }
    bool isNegative() const noexcept { return negative_; }
    bool isInteger() const noexcept;
    /// Whether toDouble gives back this value (beyond 15 significant digits it does not).
    bool isExactAsDouble() const;

    /// Rounded half away from zero to the digits after the point (before it, for a negative scale).
    OracleNumber rounded(int scale) const;
    /// Cut toward zero to the digits after the point (before it, for a negative scale).
    OracleNumber truncated(int scale) const;
    /// Digits after the point (0 for an integer).
    int scale() const noexcept
    {
        const int after = static_cast<int>(digits_.size()) - exponent_;
        return after > 0 ? after : 0;
    }
    /// Digits left of the point (0 for a value below 1).
    int integerDigits() const noexcept { return isZero() || exponent_ < 0 ? 0 : exponent_; }

    /// Sum, difference, product and quotient in decimal, rounded as a server rounds its results: to the 20
    /// base-100 digits of the internal form (40 decimal digits, 39 when the first pair holds one).
    /// Infinities are not operands; the quotient's divisor is not zero.
    OracleNumber plus(const OracleNumber& other) const;
    OracleNumber minus(const OracleNumber& other) const;
    OracleNumber times(const OracleNumber& other) const;
    OracleNumber dividedBy(const OracleNumber& divisor) const;
    /// Rounded half away from zero to the internal form's 20 base-100 digits.
    OracleNumber toServerPrecision() const;

    /// Internal form of an integer without going through digits.
    static std::size_t encodeInt(std::int64_t value, unsigned char* out) noexcept;

private:
    bool negative_ = false;
    int infinity_ = 0;   // -1 or 1 for the two infinities of the internal form
    std::string digits_; // significant decimal digits, no leading or trailing zeros
    int exponent_ = 0;   // value = 0.digits × 10^exponent

    void normalize();
};

} // namespace oraemu
