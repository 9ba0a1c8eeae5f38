// Line hashes and line equality under the line rules of one comparison.
#pragma once

#include "delta/diff/LineRules.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace diff {

class LineMatcher {
public:
    explicit LineMatcher(const LineRules& rules);

    /// What the rules keep of one line.
    struct Key {
        std::uint32_t hash = 0;
        /// Number of hashed code units.
        std::int32_t significantLength = 0;
        /// SQL state at the next line's start (the start state outside SQL mode).
        int nextState = 0;
    };

    /// The key of the line [begin, lineFeed), *lineFeed being its line feed; `state` is the SQL state at its start.
    Key key(const wchar_t* begin, const wchar_t* lineFeed, int state);

    /// Whether two lines (lengths without the line feed, which must follow each) are equal under the rules.
    bool equal(const wchar_t* line0, std::size_t length0, int state0, const wchar_t* line1, std::size_t length1,
               int state1);

    const LineRules& rules() const noexcept { return rules_; }

    static std::uint32_t step(std::uint32_t hash, std::uint32_t unit) noexcept
    {
        return ((hash << 7) | (hash >> 25)) + unit;
    }

private:
    LineRules rules_;
    bool anyRule_;
    std::wstring form0_;
    std::wstring form1_;
};

} // namespace diff
