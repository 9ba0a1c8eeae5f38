// A tick count that the test sets.
#pragma once

#include "app/Clock.h"

namespace orvo::test {

class FakeClock : public Clock {
public:
    std::uint32_t milliseconds() const override { return now; }
    std::uint32_t now = 0;
};

} // namespace orvo::test
