// The order in which the comparison's lists and trees show their texts.
#pragma once

#include <string_view>

namespace orvo {

/// Case-insensitive by UTF-16 code units (each folded to lower case), the shorter text first; ties by
/// the exact code units. <0, 0 or >0.
int compareListTexts(std::wstring_view lhs, std::wstring_view rhs);
/// The same order over texts held as UTF-16 code units.
int compareListTexts(std::u16string_view lhs, std::u16string_view rhs) noexcept;

} // namespace orvo
