// The lines of one hunk of changes, as the hunk analysis reports them.
#pragma once

#include <cstdint>

namespace diff {

/// Line numbers count from the first line after the common prefix; last = first + count - 1.
struct Hunk {
    std::int32_t first0 = 0;
    std::int32_t last0 = 0;
    std::int32_t first1 = 0;
    std::int32_t last1 = 0;
    std::int32_t deletes = 0;
    std::int32_t inserts = 0;
};

} // namespace diff
