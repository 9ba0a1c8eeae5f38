// The recording generator writes one "<...>" token line where a generator writes its statement.
#pragma once

#include <algorithm>
#include <string>

namespace orvo::sync::testing {

/// The text with every token line blanked, so that the SQL*Plus checker reads the frame around them.
inline std::wstring withoutTokenLines(const std::wstring& text)
{
    std::wstring result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        if (text[start] != L'<')
            result.append(text, start, end - start);
        result += L'\n';
        start = end + 1;
    }
    return result;
}

} // namespace orvo::sync::testing
