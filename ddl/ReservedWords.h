// Membership in the reserved-word sets of the Oracle, MySQL and SQL-92 dialects.
#pragma once

#include <string_view>

namespace orvo::schema {

/// Exact, case-sensitive membership; every word of the sets is upper case.
bool isOracleReservedWord(std::wstring_view word);
bool isMySqlReservedWord(std::wstring_view word);
bool isSql92ReservedWord(std::wstring_view word);

/// Every Oracle word holds only the letters A to Z and the digit 2: a name with any other character is none of
/// them and needs no lookup.
constexpr bool mayBeInOracleReservedWord(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') || ch == L'2';
}

} // namespace orvo::schema
