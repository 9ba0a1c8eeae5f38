// One change of a change list: a run of old lines replaced by a run of new lines.
#pragma once

#include <cstdint>

namespace diff {

/// Line numbers count from the first line after the common prefix of the two texts.
struct Change {
    Change* link = nullptr;
    std::int32_t line0 = 0;
    std::int32_t deleted = 0;
    std::int32_t line1 = 0;
    std::int32_t inserted = 0;
    std::uint8_t ignore = 0;
};

} // namespace diff
