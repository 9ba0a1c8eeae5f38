/*
 * Puts two texts in one total order that ignores case first and falls back to exact code units;
 * the wide-character overload converts both to UTF-16 and hands them on.
 */
#include "compare_ui/ListTextOrder.h"

#include "foundation/util/CharClass.h"
#include "foundation/util/Utf16.h"

#include <algorithm>
#include <string>

namespace orvo {

namespace {

std::u16string utf16Units(std::wstring_view text)
{
    std::u16string units;
    units.reserve(text.size());
    for (const wchar_t ch : text) {
        const util::Utf16Units code = util::toUtf16Units(ch);
        units.append(code.unit, static_cast<std::size_t>(code.count));
    }
    return units;
}

char16_t folded(char16_t unit) noexcept
{
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 0x20) : unit;
    // Half of a surrogate pair is no character by itself, so it keeps its raw value.
    if (util::isSurrogate(static_cast<wchar_t>(unit)))
        return unit;
    return static_cast<char16_t>(util::toLower(static_cast<wchar_t>(unit)));
}

} // namespace

int compareListTexts(std::wstring_view lhs, std::wstring_view rhs)
{
    return compareListTexts(std::u16string_view(utf16Units(lhs)), std::u16string_view(utf16Units(rhs)));
}

int compareListTexts(std::u16string_view lhs, std::u16string_view rhs) noexcept
{
    const std::size_t count = std::min(lhs.size(), rhs.size());
    for (std::size_t at = 0; at < count; ++at) {
        if (lhs[at] == rhs[at])
            continue;
        const char16_t a = folded(lhs[at]);
        const char16_t b = folded(rhs[at]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // Reached when the shared part is equal but for case, so "ab" comes before "ABC".
    if (lhs.size() != rhs.size())
        return lhs.size() < rhs.size() ? -1 : 1;
    // Equal lengths, differing at most in case: "AB" precedes "ab" because 0x41 < 0x61, and 0
    // means identical units.
    const int exact = lhs.compare(rhs);
    return exact < 0 ? -1 : (exact == 0 ? 0 : 1);
}

} // namespace orvo
