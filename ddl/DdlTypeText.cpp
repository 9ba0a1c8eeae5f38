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
constexpr std::size_t kSmallText = 96;

// The last spelling written on this thread and what it was made of. The columns of a table mostly repeat a
// few types, and a repeated spelling is written again without being formatted again.
struct LastSpelling {
    static constexpr std::size_t kFormatRoom = 48;
    /// The format text last kept, by address: every format is a constant text, so the same address with the
    /// same numbers and style gives the same spelling without a look at the text.
    const wchar_t* address = nullptr;
    wchar_t format[kFormatRoom] = {};
    int first = 0;
    int second = 0;
    int style = -1;
    std::size_t count = 0;
    wchar_t text[kSmallText] = {};

    bool matches(const wchar_t* other, int otherFirst, int otherSecond, int otherStyle) const
    {
        if (style != otherStyle || first != otherFirst || second != otherSecond)
            return false;
        if (other == address)
            return true;
        // Stops at the first difference, so that a shorter text is never read past its end.
        for (std::size_t index = 0;; ++index) {
            if (format[index] != other[index])
                return false;
            if (format[index] == L'\0')
                return true;
        }
    }

    void keep(const wchar_t* from, std::size_t formatLength, int keptFirst, int keptSecond, int keptStyle,
              const wchar_t* spelled, std::size_t spelledCount)
    {
        if (formatLength >= kFormatRoom || spelledCount > kSmallText) {
            address = nullptr;
            style = -1;
            format[0] = L'\0';
            return;
        }
        std::char_traits<wchar_t>::copy(format, from, formatLength + 1);
        address = from;
        first = keptFirst;
        second = keptSecond;
        style = keptStyle;
        count = spelledCount;
        std::char_traits<wchar_t>::copy(text, spelled, spelledCount);
    }
};

thread_local LastSpelling lastSpelling;

} // namespace

int writeTypeText(DdlGen_Base& generator, std::wostream& out, const wchar_t* format, int first, int second)
{
    // The keyword case of an ASCII letter is the ASCII case map, which flips bit 0x20 of the 26 letters from
    // `flipFrom`; the text is cased as it is formatted. Letters stay as they are in the other styles.
    const int style = generator.DdlGen_Base::getOptions().keywordStyle;
    LastSpelling& last = lastSpelling;
    if (last.matches(format, first, second, style)) {
        util::writeText(out, last.text, last.count);
        return static_cast<int>(last.count);
    }
    const std::uint32_t flipFrom = style == DdlOptions::kKeywordUpper   ? L'a'
                                   : style == DdlOptions::kKeywordLower ? L'A'
                                                                        : 0x80;
    // Formatted in place when short, as every type spelling is; a long format takes a string.
    wchar_t small[kSmallText];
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
    last.keep(format, formatLength, first, second, style, text, count);
    util::writeText(out, text, count);
    return static_cast<int>(count);
}

} // namespace orvo::schema
