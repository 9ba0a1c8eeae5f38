// Character classes and case mapping over the program's Unicode 3.0 tables.
#pragma once

#include <cstdint>

namespace orvo::util {

/// General category byte: the top five bits give the major class, the whole byte the category.
enum class CharCategory : std::uint8_t {
    Unassigned = 0x00,
    Mark = 0x10,
    Mn = 0x11,
    Mc = 0x12,
    Me = 0x13,
    Number = 0x18,
    Nd = 0x19,
    Nl = 0x1A,
    No = 0x1B,
    Separator = 0x20,
    Zs = 0x21,
    Zl = 0x22,
    Zp = 0x23,
    Other = 0x28,
    Cc = 0x29,
    Cf = 0x2A,
    Cs = 0x2B,
    Co = 0x2C,
    Punctuation = 0x30,
    Pc = 0x31,
    Pd = 0x32,
    Ps = 0x33,
    Pe = 0x34,
    Pi = 0x35,
    Pf = 0x36,
    Po = 0x37,
    Symbol = 0x38,
    Sm = 0x39,
    Sc = 0x3A,
    Sk = 0x3B,
    So = 0x3C,
    Letter = 0x80,
    Lu = 0x81,
    Ll = 0x82,
    Lt = 0x83,
    Lm = 0x84,
    Lo = 0x85,
};

// Every function takes one UTF-16 code unit. A value above 0xFFFF stands for two
// surrogates and is looked up as a high surrogate: in no class, and case maps leave it.

CharCategory charCategory(wchar_t ch) noexcept;

/// The major class of a category: Mark, Number, Separator, Other, Punctuation, Symbol,
/// Letter, or Unassigned.
constexpr CharCategory majorClass(CharCategory category) noexcept
{
    return static_cast<CharCategory>(static_cast<std::uint8_t>(category) & 0xF8);
}

constexpr CharCategory minorClass(CharCategory category) noexcept
{
    return category;
}

/// Zs, Zl, Zp, or a control other than U+0000.
bool isSpace(wchar_t ch) noexcept;
/// Category Nd.
bool isDigit(wchar_t ch) noexcept;
/// The decimal digit value 0 to 9, or -1.
int digitValue(wchar_t ch) noexcept;
/// The ASCII digit of a character with a digit value, else the character itself.
wchar_t toAsciiDigit(wchar_t ch) noexcept;
bool isLetter(wchar_t ch) noexcept;
/// Category Lu.
bool isUpper(wchar_t ch) noexcept;
/// Category Ll.
bool isLower(wchar_t ch) noexcept;
/// The simple upper-case mapping, or the character itself.
wchar_t toUpper(wchar_t ch) noexcept;
/// The simple lower-case mapping (not case folding), or the character itself.
wchar_t toLower(wchar_t ch) noexcept;

// Classes of regular-expression bracket expressions ("alpha" is isLetter, "digit" isDigit,
// "lower" isLower, "space" isSpace, "upper" isUpper).

/// A letter or category Nd.
bool isAlnum(wchar_t ch) noexcept;
/// U+0020 or U+0009.
bool isBlank(wchar_t ch) noexcept;
/// Category Cc.
bool isCntrl(wchar_t ch) noexcept;
/// U+0021 to U+007E.
bool isGraph(wchar_t ch) noexcept;
/// U+0021 to U+007E, the same set as isGraph (U+0020 is not in it).
bool isPrint(wchar_t ch) noexcept;
/// Major class punctuation or symbol.
bool isPunct(wchar_t ch) noexcept;
/// Category Nd, A to F, or a to f.
bool isXDigit(wchar_t ch) noexcept;

namespace detail {

/// Row 0 (unassigned) plus one row per BMP line of UnicodeData 3.0.
inline constexpr std::uint32_t kUnicodeRowCount = 10618;

/// Row of each code unit, then the row's properties; 0 in a case map means none.
struct UnicodeTables {
    std::uint16_t rowIndex[0x10000];
    CharCategory category[kUnicodeRowCount];
    std::int8_t digitValue[kUnicodeRowCount];
    std::uint16_t upper[kUnicodeRowCount];
    std::uint16_t lower[kUnicodeRowCount];
};

/// Generated in UnicodeTables.cpp.
extern const UnicodeTables unicodeTables;

} // namespace detail

} // namespace orvo::util
