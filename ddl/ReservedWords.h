// Membership in the reserved-word sets of the Oracle, MySQL and SQL-92 dialects.
#pragma once

#include <string_view>

namespace orvo::schema {

/// Exact, case-sensitive membership; every word of the sets is upper case.
bool isOracleReservedWord(std::wstring_view word);
bool isMySqlReservedWord(std::wstring_view word);
bool isSql92ReservedWord(std::wstring_view word);

} // namespace orvo::schema
