// The formatted spelling of a data type, written in the keyword case.
#include "ddl/DdlTypeText.h"

#include "ddl/DdlGenerator.h"

#include <cstddef>
#include <string>

namespace orvo::schema {

namespace {

// Writes the value's digits, with its sign, before `end`; returns where they begin.
wchar_t* formatNumber(wchar_t* end, int value)
{
    wchar_t* first = end;
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        *--first = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--first = L'-';
    return first;
}

constexpr std::size_t kNumberWidth = 12;

} // namespace

int writeTypeText(DdlGenerator& generator, std::wostream& out, const wchar_t* format, int first, int second)
{
    // Formatted in place when short, as every type spelling is; a long format takes a string.
    wchar_t small[96];
    std::wstring large;
    const std::size_t formatLength = std::char_traits<wchar_t>::length(format);
    const std::size_t most = formatLength + formatLength / 2 * kNumberWidth + 1;
    if (most > sizeof small / sizeof small[0])
        large.resize(most);
    wchar_t* const text = large.empty() ? small : large.data();
    wchar_t* to = text;
    int used = 0;
    for (const wchar_t* ch = format; *ch != L'\0'; ++ch) {
        if (ch[0] == L'%' && ch[1] == L'd') {
            wchar_t digits[kNumberWidth];
            const wchar_t* const digitsEnd = digits + kNumberWidth;
            for (const wchar_t* digit = formatNumber(digits + kNumberWidth, used++ == 0 ? first : second);
                 digit != digitsEnd; ++digit)
                *to++ = *digit;
            ++ch;
        } else {
            *to++ = *ch;
        }
    }
    *to = L'\0';
    return generator.writeKeyword(out, text);
}

} // namespace orvo::schema
