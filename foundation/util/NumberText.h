// Locale-independent decimal text of integers.
#pragma once

#include <cstdint>
#include <string>

namespace orvo::util {

std::wstring decimalText(std::int64_t value);

} // namespace orvo::util
