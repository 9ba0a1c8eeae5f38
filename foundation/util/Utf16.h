// UTF-16 rules for text held as 32-bit wchar_t code points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvo::util {

inline constexpr char32_t kFirstSupplementary = 0x10000;

constexpr bool isSurrogate(wchar_t ch) noexcept
{
    return ch >= 0xD800 && ch <= 0xDFFF;
}

constexpr bool isHighSurrogate(wchar_t ch) noexcept
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}

constexpr bool isLowSurrogate(wchar_t ch) noexcept
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

/// True for a value that UTF-16 writes as two code units.
constexpr bool isSupplementary(wchar_t ch) noexcept
{
    return static_cast<std::uint32_t>(ch) >= kFirstSupplementary;
}

/// The UTF-16 code units of one code point: one unit, or a surrogate pair.
struct Utf16Units {
    char16_t unit[2];
    int count;
};

constexpr Utf16Units toUtf16Units(wchar_t ch) noexcept
{
    const auto cp = static_cast<std::uint32_t>(ch);
    if (cp < kFirstSupplementary)
        return {{static_cast<char16_t>(cp), 0}, 1};
    const std::uint32_t v = cp - kFirstSupplementary;
    return {{static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))}, 2};
}

/// Number of UTF-16 code units of the text.
std::size_t utf16Length(const wchar_t* text, std::size_t count) noexcept;

inline std::size_t utf16Length(std::wstring_view text) noexcept
{
    return utf16Length(text.data(), text.size());
}

/// Compares as the UTF-16 code units stored little-endian, byte by byte (low byte
/// first), over the shorter length; then the shorter text is less. Returns <0, 0 or >0.
int compareUtf16Bytes(const wchar_t* lhs, std::size_t lhsCount, const wchar_t* rhs, std::size_t rhsCount) noexcept;

/// Compares as UTF-16 code units by value (a code point above U+FFFF as its surrogates) over the
/// shorter length; then the shorter text is less. Returns <0, 0 or >0.
int compareUtf16Units(const wchar_t* lhs, std::size_t lhsCount, const wchar_t* rhs, std::size_t rhsCount) noexcept;

inline int compareUtf16Units(std::wstring_view lhs, std::wstring_view rhs) noexcept
{
    return compareUtf16Units(lhs.data(), lhs.size(), rhs.data(), rhs.size());
}

} // namespace orvo::util
