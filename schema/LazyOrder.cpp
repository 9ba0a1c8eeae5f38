#include "schema/LazyOrder.h"

#include <array>
#include <cstdint>

namespace orvo::schema {

namespace {

constexpr std::size_t kLocks = 64;

} // namespace

std::mutex& orderingLock(const void* container) noexcept
{
    static std::array<std::mutex, kLocks> locks;
    // Containers lie at least a few words apart: the low bits say little.
    const auto address = reinterpret_cast<std::uintptr_t>(container);
    return locks[(address >> 6) % kLocks];
}

} // namespace orvo::schema
