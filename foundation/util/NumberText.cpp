/*
 * Formats integers with std::to_chars, which ignores the locale, and widens the digits. The
 * toString overloads share one template.
 */
#include "foundation/util/NumberText.h"

#include <charconv>

namespace orvo::util {

std::wstring decimalText(std::int64_t value)
{
    // The longest 64-bit result has 20 characters, so the conversion cannot run out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so result.ptr marks the end.
    return std::wstring(buffer, result.ptr);
}

namespace {

template <typename Integer> std::wstring integerText(Integer value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::wstring(buffer, result.ptr);
}

} // namespace

std::wstring toString(int value)
{
    return integerText(value);
}

std::wstring toString(unsigned value)
{
    return integerText(value);
}

std::wstring toString(long value)
{
    return integerText(value);
}

std::wstring toString(unsigned long value)
{
    return integerText(value);
}

} // namespace orvo::util
