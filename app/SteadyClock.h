// The tick count of the monotonic clock.
#pragma once

#include "app/Clock.h"

namespace orvo {

class SteadyClock : public Clock {
public:
    std::uint32_t milliseconds() const override;
};

} // namespace orvo
