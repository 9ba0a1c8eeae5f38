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
    if (util::isSurrogate(static_cast<wchar_t>(unit)))
        return unit;
    return static_cast<char16_t>(util::toLower(static_cast<wchar_t>(unit)));
}

} // namespace

int compareListTexts(std::wstring_view lhs, std::wstring_view rhs)
{
    const std::u16string left = utf16Units(lhs);
    const std::u16string right = utf16Units(rhs);
    const std::size_t count = std::min(left.size(), right.size());
    for (std::size_t at = 0; at < count; ++at) {
        const char16_t a = folded(left[at]);
        const char16_t b = folded(right[at]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    return left.compare(right) < 0 ? -1 : (left == right ? 0 : 1);
}

} // namespace orvo
