// The formatted spelling of a data type, written in the keyword case.
#include "ddl/DdlTypeText.h"

#include "ddl/DdlGen_Base.h"
#include "foundation/util/CaseWriter.h"

#include <cstddef>
#include <cstdint>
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

int writeTypeText(DdlGen_Base& generator, std::wostream& out, const wchar_t* format, int first, int second)
{
    // The keyword case of an ASCII letter is the ASCII case map, which flips bit 0x20 of the 26 letters from
    // `flipFrom`; the text is cased as it is formatted. Letters stay as they are in the other styles.
    const int style = generator.DdlGen_Base::getOptions().keywordStyle;
    const std::uint32_t flipFrom = style == DdlOptions::kKeywordUpper   ? L'a'
                                   : style == DdlOptions::kKeywordLower ? L'A'
                                                                        : 0x80;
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
    std::uint32_t all = 0;
    for (const wchar_t* ch = format; *ch != L'\0'; ++ch) {
        const auto unit = static_cast<std::uint32_t>(*ch);
        if (unit == L'%' && ch[1] == L'd') {
            wchar_t digits[kNumberWidth];
            const wchar_t* const digitsEnd = digits + kNumberWidth;
            for (const wchar_t* digit = formatNumber(digits + kNumberWidth, used++ == 0 ? first : second);
                 digit != digitsEnd; ++digit)
                *to++ = *digit;
            ++ch;
        } else {
            all |= unit;
            *to++ = static_cast<wchar_t>(unit < 0x80 && unit - flipFrom < 26 ? unit ^ 0x20 : unit);
        }
    }
    *to = L'\0';
    // Every spelling is ASCII and goes out in one call; any other text takes the generator's keyword writer,
    // which cases its ASCII letters as they already are.
    if (all >= 0x80)
        return generator.writeKeyword(out, text);
    const auto count = static_cast<std::size_t>(to - text);
    util::writeText(out, text, count);
    return static_cast<int>(count);
}

} // namespace orvo::schema
