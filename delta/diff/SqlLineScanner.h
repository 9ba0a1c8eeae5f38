// The SQL normal form of one line and the lexical state carried to the next line.
#pragma once

#include <cstdint>
#include <string>

namespace diff {

class SqlLineScanner {
public:
    /// Lexical states at a line start.
    static constexpr int kOutside = 0;
    static constexpr int kInLiteral = 1;
    static constexpr int kInQuotedIdentifier = 2;
    static constexpr int kInBlockComment = 4;

    /// Marker written before every word, and before every number.
    static constexpr wchar_t kWordMarker = L'"';
    static constexpr wchar_t kNumberMarker = L'\0';

    /// Replaces `out` by the normal form of the line that starts at `line` and ends at its line feed
    /// (which must exist); returns the state at the next line's start. The form may hold U+0000.
    static int normalize(const wchar_t* line, int state, bool ignoreComments, std::wstring& out);

    /// The state after the lines of [begin, end), which ends after a line feed, scanned from `state`.
    static int stateAfter(const wchar_t* begin, const wchar_t* end, int state, bool ignoreComments);
};

} // namespace diff
