// The shared, reference-counted list behind ObjGrants.
#pragma once

#include "schema/Priv.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace orvo::schema {

/// Never changed while shared; the holders copy it before a write.
class GrantColl {
public:
    GrantColl() = default;
    /// A new list with count 1 and a copy of the grants.
    explicit GrantColl(const std::vector<Priv>& grants) : grants_(grants) {}
    GrantColl(const GrantColl&) = delete;
    GrantColl& operator=(const GrantColl&) = delete;

    /// The one shared empty list, with one more count for the caller.
    static GrantColl* retainEmpty();
    void retain() noexcept { refCount_.fetch_add(1, std::memory_order_relaxed); }
    /// Drops one count and deletes the list at zero.
    static void release(GrantColl* list) noexcept;
    bool isShared() const noexcept { return refCount_.load(std::memory_order_acquire) != 1; }

    std::vector<Priv>& grants() noexcept { return grants_; }
    const std::vector<Priv>& grants() const noexcept { return grants_; }

private:
    std::atomic<std::uint32_t> refCount_{1};
    std::vector<Priv> grants_;
};

} // namespace orvo::schema
