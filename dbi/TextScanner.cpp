/*
 * Walks a null-terminated text with one cursor that moves only forward. The readers store their
 * result only on success, but a failed read leaves the cursor after the digits it took.
 */
#include "dbi/TextScanner.h"

#include "foundation/util/CharClass.h"

namespace dbi {

void TextScanner::skipSpace() noexcept
{
    while (orvo::util::isSpace(*pos_))
        ++pos_;
}

bool TextScanner::atDigit() const noexcept
{
    return orvo::util::digitValue(*pos_) >= 0;
}

bool TextScanner::accept(wchar_t ch) noexcept
{
    // Refusing the terminator keeps the cursor from stepping past the end of the text.
    if (*pos_ != ch || ch == L'\0')
        return false;
    ++pos_;
    return true;
}

bool TextScanner::readNumber(int maxDigits, bool countLeadingZeros, std::int32_t& value) noexcept
{
    std::int32_t result = 0;
    int digits = 0;
    int counted = 0;
    for (int digit; (digit = orvo::util::digitValue(*pos_)) >= 0; ++pos_) {
        ++digits;
        if (countLeadingZeros || counted > 0 || digit != 0)
            ++counted;
        // Checked before the multiplication, so at most nine counted digits, 999999999, fit 32
        // bits.
        if (counted > maxDigits)
            return false;
        result = result * 10 + digit;
    }
    if (digits == 0)
        return false;
    value = result;
    return true;
}

bool TextScanner::readFraction(std::int32_t& nanoseconds) noexcept
{
    constexpr int kDigits = 9;
    std::int32_t result = 0;
    int digits = 0;
    for (int digit; (digit = orvo::util::digitValue(*pos_)) >= 0; ++pos_) {
        if (++digits > kDigits)
            return false;
        result = result * 10 + digit;
    }
    if (digits == 0)
        return false;
    // Scales to nanoseconds: "25" gives 25, then seven zeros make it 250000000.
    for (; digits < kDigits; ++digits)
        result *= 10;
    nanoseconds = result;
    return true;
}

} // namespace dbi
