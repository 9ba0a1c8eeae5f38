/*
 * Writes numbers with to_chars, which ignores the locale, and widens the digits while appending
 * them.
 */
#include "dbi/DecimalText.h"

#include <charconv>

namespace dbi {

void appendDecimal(std::wstring& text, long long value, int width, wchar_t pad)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const char* digits = buffer;
    const int length = static_cast<int>(result.ptr - buffer);
    const int fill = width > length ? width - length : 0;
    // Zeros go between sign and digits, other padding before the sign: -5 in width 4 gives "-005"
    // or "  -5".
    if (pad == L'0') {
        if (*digits == '-') {
            text.push_back(L'-');
            ++digits;
        }
        text.append(static_cast<std::size_t>(fill), L'0');
    } else {
        text.append(static_cast<std::size_t>(fill), pad);
    }
    text.append(digits, static_cast<const char*>(result.ptr));
}

} // namespace dbi
