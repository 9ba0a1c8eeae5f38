/*
 * Checks names character by character before they are quoted in SQL, and makes control characters
 * visible for messages. The overloads differ in how the text ends: at a NUL, or at a given end,
 * where a NUL inside is refused. An empty text passes.
 */
#include "foundation/sql/IdentifierText.h"

#include "foundation/sql/Identifier.h"
#include "foundation/util/CharClass.h"

#include <cstdint>

namespace orvo::sql {
namespace {

bool isValidIdentifierChar(wchar_t ch) noexcept
{
    // Oracle allows neither in a name, and either would break the quoting of generated SQL.
    return !(ch == L'"' || ch < 0x20 || (ch >= 0x7F && ch <= 0x9F));
}

} // namespace

bool isValidIdentifierText(const wchar_t* text) noexcept
{
    for (const wchar_t* pos = text; *pos; ++pos)
        if (!isValidIdentifierChar(*pos))
            return false;
    return true;
}

bool isValidIdentifierText(const wchar_t* begin, const wchar_t* end) noexcept
{
    for (const wchar_t* pos = begin; pos != end; ++pos)
        if (!isValidIdentifierChar(*pos))
            return false;
    return true;
}

bool isValidIdentifierText(const Identifier& ident) noexcept
{
    return isValidIdentifierText(ident.begin(), ident.end());
}

bool isValidColumnPathText(const wchar_t* text) noexcept
{
    // The text "A"."B" with its quotes passes here, though as a plain name it would be refused;
    // A"B does not start with a quote and is refused.
    if (*text != L'"')
        return isValidIdentifierText(text);
    for (const wchar_t* pos = text; *pos; ++pos)
        if (*pos != L'"' && !isValidIdentifierChar(*pos))
            return false;
    return true;
}

std::wstring shownName(const std::wstring& name)
{
    std::wstring result;
    result.reserve(name.size());
    for (wchar_t ch : name) {
        if (!util::isCntrl(ch)) {
            result += ch;
            continue;
        }
        static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
        result += L"<U+";
        // Four hex digits, highest first: a line feed, 0x000A, gives 0, 0, 0, A.
        for (int shift = 12; shift >= 0; shift -= 4)
            result += kHex[(static_cast<std::uint32_t>(ch) >> shift) & 0xF];
        result += L'>';
    }
    return result;
}

std::wstring shownName(const Identifier& name)
{
    return shownName(name.toString());
}

} // namespace orvo::sql
