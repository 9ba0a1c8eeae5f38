// The text of a code in a static name table.
#pragma once

#include <cstddef>

namespace orvo::schema {

/// names[code], or the fallback for a code outside the table or at its closing null entry.
template <std::size_t N>
const wchar_t* codeName(const wchar_t* const (&names)[N], int code, const wchar_t* fallback = L"UNKNOWN")
{
    if (code < 0 || static_cast<std::size_t>(code) >= N || !names[code])
        return fallback;
    return names[code];
}

} // namespace orvo::schema
