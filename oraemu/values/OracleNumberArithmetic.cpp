// Decimal arithmetic on OracleNumber: schoolbook operations on digit strings, rounded to the internal form.
#include "oraemu/values/OracleNumber.h"

#include <algorithm>
#include <vector>

namespace oraemu {

namespace {

// Digits kept beyond the result's precision before it is rounded: enough that rounding once is exact.
constexpr int kGuardDigits = 4;
constexpr int kWorkingDigits = 40 + kGuardDigits;

/// Magnitudes as decimal digit strings, most significant first, no leading zeros ("" is zero).
int compareMagnitudes(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::string addMagnitudes(const std::string& a, const std::string& b)
{
    std::string out(std::max(a.size(), b.size()) + 1, '0');
    int carry = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        int sum = carry;
        if (i < a.size())
            sum += a[a.size() - 1 - i] - '0';
        if (i < b.size())
            sum += b[b.size() - 1 - i] - '0';
        out[out.size() - 1 - i] = static_cast<char>('0' + sum % 10);
        carry = sum / 10;
    }
    const std::size_t lead = out.find_first_not_of('0');
    return lead == std::string::npos ? std::string() : out.substr(lead);
}

/// a - b for a >= b.
std::string subtractMagnitudes(const std::string& a, const std::string& b)
{
    std::string out = a;
    int borrow = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        int digit = out[out.size() - 1 - i] - '0' - borrow;
        if (i < b.size())
            digit -= b[b.size() - 1 - i] - '0';
        borrow = digit < 0 ? 1 : 0;
        out[out.size() - 1 - i] = static_cast<char>('0' + digit + 10 * borrow);
    }
    const std::size_t lead = out.find_first_not_of('0');
    return lead == std::string::npos ? std::string() : out.substr(lead);
}

} // namespace

OracleNumber OracleNumber::toServerPrecision() const
{
    if (digits_.empty() || infinity_ != 0)
        return *this;
    // value = 0.digits × 10^exponent: with an even exponent the first base-100 pair holds two digits.
    const int keep = exponent_ % 2 == 0 ? 40 : 39;
    return static_cast<int>(digits_.size()) <= keep ? *this : rounded(keep - exponent_);
}

OracleNumber OracleNumber::plus(const OracleNumber& other) const
{
    if (other.digits_.empty())
        return toServerPrecision();
    if (digits_.empty())
        return other.toServerPrecision();
    // An operand wholly below the other's precision changes only the rounding: it is cut to guard digits.
    const OracleNumber& big = exponent_ >= other.exponent_ ? *this : other;
    const OracleNumber& small = exponent_ >= other.exponent_ ? other : *this;
    OracleNumber low = small;
    if (big.exponent_ - small.exponent_ > kWorkingDigits) {
        low.digits_ = "1";
        low.exponent_ = big.exponent_ - kWorkingDigits - 1;
    }
    // Both as integers scaled to the lowest digit position.
    const int bigEnd = big.exponent_ - static_cast<int>(big.digits_.size());
    const int lowEnd = low.exponent_ - static_cast<int>(low.digits_.size());
    const int end = std::min(bigEnd, lowEnd);
    const std::string a = big.digits_ + std::string(static_cast<std::size_t>(bigEnd - end), '0');
    const std::string b = low.digits_ + std::string(static_cast<std::size_t>(lowEnd - end), '0');
    OracleNumber out;
    if (big.negative_ == low.negative_) {
        out.digits_ = addMagnitudes(a, b);
        out.negative_ = big.negative_;
    } else {
        const int order = compareMagnitudes(a, b);
        if (order == 0)
            return out;
        out.digits_ = order > 0 ? subtractMagnitudes(a, b) : subtractMagnitudes(b, a);
        out.negative_ = order > 0 ? big.negative_ : low.negative_;
    }
    out.exponent_ = end + static_cast<int>(out.digits_.size());
    out.normalize();
    return out.toServerPrecision();
}

OracleNumber OracleNumber::minus(const OracleNumber& other) const
{
    OracleNumber negated = other;
    if (!negated.digits_.empty())
        negated.negative_ = !negated.negative_;
    return plus(negated);
}

OracleNumber OracleNumber::times(const OracleNumber& other) const
{
    OracleNumber out;
    if (digits_.empty() || other.digits_.empty())
        return out;
    std::vector<int> product(digits_.size() + other.digits_.size(), 0);
    for (std::size_t i = digits_.size(); i-- > 0;) {
        for (std::size_t j = other.digits_.size(); j-- > 0;)
            product[i + j + 1] += (digits_[i] - '0') * (other.digits_[j] - '0');
    }
    for (std::size_t k = product.size(); k-- > 1;) {
        product[k - 1] += product[k] / 10;
        product[k] %= 10;
    }
    out.digits_.reserve(product.size());
    for (const int digit : product)
        out.digits_ += static_cast<char>('0' + digit);
    out.negative_ = negative_ != other.negative_;
    out.exponent_ = exponent_ + other.exponent_;
    out.normalize();
    return out.toServerPrecision();
}

OracleNumber OracleNumber::dividedBy(const OracleNumber& divisor) const
{
    OracleNumber out;
    if (digits_.empty() || divisor.digits_.empty())
        return out;
    // Long division of the digits, one quotient digit at a time, to the working digits.
    const std::string& d = divisor.digits_;
    std::string remainder;
    std::size_t next = 0;
    std::string quotient;
    int firstPosition = 0; // quotient digits produced before the first dividend digit was used up
    bool exact = false;
    while (static_cast<int>(quotient.size()) < kWorkingDigits + 1) {
        remainder += next < digits_.size() ? digits_[next] : '0';
        ++next;
        const std::size_t lead = remainder.find_first_not_of('0');
        remainder = lead == std::string::npos ? std::string() : remainder.substr(lead);
        int digit = 0;
        while (compareMagnitudes(remainder, d) >= 0) {
            remainder = subtractMagnitudes(remainder, d);
            ++digit;
        }
        if (quotient.empty() && digit == 0) {
            ++firstPosition;
            continue;
        }
        quotient += static_cast<char>('0' + digit);
        if (remainder.empty() && next >= digits_.size()) {
            exact = true;
            break;
        }
    }
    if (!exact)
        quotient += '1'; // a remainder is left: a sticky digit so that rounding sees it
    // 0.a × 10^ea / 0.b × 10^eb: the first quotient digit sits at the position the division reached.
    out.digits_ = quotient;
    out.negative_ = negative_ != divisor.negative_;
    out.exponent_ = exponent_ - divisor.exponent_ + static_cast<int>(d.size()) - firstPosition;
    out.normalize();
    return out.toServerPrecision();
}

} // namespace oraemu
