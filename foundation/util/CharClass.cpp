/*
 * Classifies and case-maps characters by table lookup. A character is first turned into a row
 * number, and that row then indexes parallel arrays for category, digit value and case mappings.
 * Most predicates compare the category or its major class. The blank and graph tests compare code
 * points directly and never touch the tables.
 */
#include "foundation/util/CharClass.h"

namespace orvo::util {

namespace {

using detail::unicodeTables;

// wchar_t holds code points here, but the tables are per UTF-16 code unit: anything past
// the BMP (or negative) takes the row of a high surrogate.
std::uint16_t rowOf(wchar_t ch) noexcept
{
    const auto unit = static_cast<std::uint32_t>(ch);
    return unicodeTables.rowIndex[unit <= 0xFFFF ? unit : 0xD800];
}

CharCategory majorOf(wchar_t ch) noexcept
{
    return majorClass(charCategory(ch));
}

} // namespace

CharCategory charCategory(wchar_t ch) noexcept
{
    return unicodeTables.category[rowOf(ch)];
}

bool isSpace(wchar_t ch) noexcept
{
    const CharCategory category = charCategory(ch);
    // U+0000 is itself a control character. Leaving it out lets a loop that skips spaces, such as
    // readField's, stop at the terminator of a text.
    return majorClass(category) == CharCategory::Separator || (category == CharCategory::Cc && ch != 0);
}

bool isDigit(wchar_t ch) noexcept
{
    return charCategory(ch) == CharCategory::Nd;
}

int digitValue(wchar_t ch) noexcept
{
    return unicodeTables.digitValue[rowOf(ch)];
}

wchar_t toAsciiDigit(wchar_t ch) noexcept
{
    const int value = digitValue(ch);
    // Digits of other scripts become L'0' plus their value, so a digit worth 7 gives L'7'. A value
    // of -1 leaves the character alone.
    return value >= 0 ? static_cast<wchar_t>(L'0' + value) : ch;
}

bool isLetter(wchar_t ch) noexcept
{
    return majorOf(ch) == CharCategory::Letter;
}

bool isUpper(wchar_t ch) noexcept
{
    return charCategory(ch) == CharCategory::Lu;
}

bool isLower(wchar_t ch) noexcept
{
    return charCategory(ch) == CharCategory::Ll;
}

wchar_t toUpper(wchar_t ch) noexcept
{
    const std::uint16_t mapped = unicodeTables.upper[rowOf(ch)];
    return mapped != 0 ? static_cast<wchar_t>(mapped) : ch;
}

wchar_t toLower(wchar_t ch) noexcept
{
    const std::uint16_t mapped = unicodeTables.lower[rowOf(ch)];
    return mapped != 0 ? static_cast<wchar_t>(mapped) : ch;
}

bool isAlnum(wchar_t ch) noexcept
{
    const CharCategory category = charCategory(ch);
    return majorClass(category) == CharCategory::Letter || category == CharCategory::Nd;
}

bool isBlank(wchar_t ch) noexcept
{
    return ch == L' ' || ch == L'\t';
}

bool isCntrl(wchar_t ch) noexcept
{
    return charCategory(ch) == CharCategory::Cc;
}

bool isGraph(wchar_t ch) noexcept
{
    return ch >= 0x21 && ch <= 0x7E;
}

bool isPrint(wchar_t ch) noexcept
{
    return isGraph(ch);
}

bool isPunct(wchar_t ch) noexcept
{
    const CharCategory major = majorOf(ch);
    return major == CharCategory::Punctuation || major == CharCategory::Symbol;
}

bool isXDigit(wchar_t ch) noexcept
{
    // The digit part accepts category Nd of any script while the letters are ASCII only, so
    // subtracting L'0' from an accepted character need not give its value.
    return isDigit(ch) || (ch >= L'A' && ch <= L'F') || (ch >= L'a' && ch <= L'f');
}

} // namespace orvo::util
