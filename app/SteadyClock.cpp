/*
 * Gives the monotonic clock as a millisecond count, which changes to the system time do not move.
 */
#include "app/SteadyClock.h"

#include <chrono>

namespace orvo {

std::uint32_t SteadyClock::milliseconds() const
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

} // namespace orvo
