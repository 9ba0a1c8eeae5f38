#include "foundation/util/NumberText.h"

#include <charconv>

namespace orvo::util {

std::wstring decimalText(std::int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::wstring(buffer, result.ptr);
}

} // namespace orvo::util
