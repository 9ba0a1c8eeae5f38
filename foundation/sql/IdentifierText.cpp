#include "foundation/sql/IdentifierText.h"

#include "foundation/sql/Identifier.h"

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

} // namespace orvo::sql
