// Locale-independent decimal text of integers.
#pragma once

#include <cstdint>
#include <string>

namespace orvo::util {

std::wstring decimalText(std::int64_t value);

/// Decimal text as "%d", "%u", "%ld" and "%lu" give it, independent of the locale.
std::wstring toString(int value);
std::wstring toString(unsigned value);
std::wstring toString(long value);
std::wstring toString(unsigned long value);

} // namespace orvo::util
