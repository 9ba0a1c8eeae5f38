// Locale-independent decimal text with the padding of printf's "%d", "%0*d" and "%*d".
#pragma once

#include <string>

namespace dbi {

/// Appends value right-aligned in width characters, filled with pad ('0' after the sign).
void appendDecimal(std::wstring& text, long long value, int width = 0, wchar_t pad = L'0');

} // namespace dbi
