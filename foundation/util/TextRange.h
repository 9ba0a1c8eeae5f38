// Character ranges: trimming and comparing texts without copying them.
#pragma once

#include <cstddef>
#include <string>

namespace orvo::util {

/// [begin, end); both null for the range of a null text.
struct TextRange {
    const wchar_t* begin = nullptr;
    const wchar_t* end = nullptr;

    TextRange() noexcept = default;
    TextRange(const wchar_t* first, const wchar_t* last) noexcept : begin(first), end(last) {}
    /// Up to the NUL; a null text gives the null range.
    explicit TextRange(const wchar_t* text) noexcept;
    explicit TextRange(const std::wstring& text) noexcept : begin(text.data()), end(text.data() + text.size()) {}

    bool empty() const noexcept { return begin == end; }
    std::size_t size() const noexcept { return static_cast<std::size_t>(end - begin); }
};

/// The text without trailing white space and NUL characters; a null text gives "".
std::wstring trimRight(const std::wstring& text);
std::wstring trimRight(const wchar_t* text, std::size_t length);

/// The range without leading and trailing white space and NUL characters; a null begin gives
/// the range of an empty static text.
TextRange trimRange(const wchar_t* begin, const wchar_t* end) noexcept;
TextRange trimmedRange(const std::wstring& text) noexcept;

/// Two empty ranges are equal; otherwise equal lengths and equal characters.
bool rangesEqual(const wchar_t* begin1, const wchar_t* end1, const wchar_t* begin2, const wchar_t* end2) noexcept;
/// As rangesEqual, with each character compared after toUpper.
bool rangesEqualIgnoreCase(const wchar_t* begin1, const wchar_t* end1, const wchar_t* begin2,
                           const wchar_t* end2) noexcept;

} // namespace orvo::util
