// Reads the numbers and separators of date, time and interval texts.
#pragma once

#include <cstdint>

namespace dbi {

/// Digits are Unicode decimal digits and blanks are orvo::util::isSpace characters.
class TextScanner {
public:
    explicit TextScanner(const wchar_t* text) noexcept : pos_(text) {}

    void skipSpace() noexcept;
    bool atEnd() const noexcept { return *pos_ == L'\0'; }
    bool atDigit() const noexcept;
    /// Steps over ch when it is next.
    bool accept(wchar_t ch) noexcept;

    /// Reads 1 to maxDigits digits (at most 9); false when there is none or one more follows.
    /// Leading zeros count toward the limit unless countLeadingZeros is false.
    bool readNumber(int maxDigits, bool countLeadingZeros, std::int32_t& value) noexcept;
    /// Reads 1 to 9 digits of a decimal fraction of a second, as nanoseconds.
    bool readFraction(std::int32_t& nanoseconds) noexcept;

private:
    const wchar_t* pos_;
};

} // namespace dbi
