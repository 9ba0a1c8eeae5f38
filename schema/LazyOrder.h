// Containers put in order by the first const read that needs the order. Such reads may run on several threads
// at once; a change of the container needs the model to itself.
#pragma once

#include <algorithm>
#include <atomic>
#include <mutex>

namespace orvo::schema {

/// Whether a container is in order.
class OrderFlag {
public:
    explicit OrderFlag(bool ordered = true) noexcept : ordered_(ordered) {}
    OrderFlag(const OrderFlag& other) noexcept : ordered_(other.isSet()) {}
    OrderFlag& operator=(const OrderFlag& other) noexcept
    {
        set(other.isSet());
        return *this;
    }
    OrderFlag& operator=(bool ordered) noexcept
    {
        set(ordered);
        return *this;
    }

    bool isSet() const noexcept { return ordered_.load(std::memory_order_acquire); }
    void set(bool ordered) noexcept { ordered_.store(ordered, std::memory_order_release); }

private:
    std::atomic<bool> ordered_;
};

/// The lock under which the container at that address is sorted (one of a few, shared by many containers).
std::mutex& orderingLock(const void* container) noexcept;

/// The container, sorted first unless it is in order.
template <typename Container, typename Less>
const Container& sortOnce(Container& container, OrderFlag& ordered, Less less)
{
    if (!ordered.isSet()) {
        // Most containers hold one element or none: in order without a lock.
        if (container.size() > 1) {
            const std::lock_guard lock(orderingLock(&container));
            if (!ordered.isSet()) {
                std::sort(container.begin(), container.end(), less);
                ordered.set(true);
            }
        } else {
            ordered.set(true);
        }
    }
    return container;
}

} // namespace orvo::schema
