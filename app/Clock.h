// The system tick count, as a seam that tests replace.
#pragma once

#include <cstdint>

namespace orvo {

class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds since an arbitrary start; wraps around after about 49 days.
    virtual std::uint32_t milliseconds() const = 0;

    /// The milliseconds from start to end, also across a wrap-around.
    static std::uint32_t elapsed(std::uint32_t start, std::uint32_t end) { return end - start; }
};

} // namespace orvo
