// The shared, reference-counted list behind SchemaDependencyColl.
#pragma once

#include "schema/SchemaDependency.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvo::schema {

/// Never changed while shared; the holders copy it before a write.
class DepColl {
public:
    DepColl() = default;
    DepColl(const DepColl&) = delete;
    DepColl& operator=(const DepColl&) = delete;

    /// A new list (count 1) with a deep copy of the entries.
    std::unique_ptr<DepColl> copy() const;

    /// The one shared empty list, with one more count for the caller.
    static DepColl* retainEmpty();
    void retain() noexcept { refCount_.fetch_add(1, std::memory_order_relaxed); }
    /// Drops one count and deletes the list with its entries at zero.
    static void release(DepColl* list) noexcept;
    bool isShared() const noexcept { return refCount_.load(std::memory_order_acquire) != 1; }
    std::uint32_t getRefCount() const noexcept { return refCount_.load(std::memory_order_relaxed); }

    std::vector<std::unique_ptr<SchemaDependency>>& entries() noexcept { return entries_; }
    const std::vector<std::unique_ptr<SchemaDependency>>& entries() const noexcept { return entries_; }

private:
    std::atomic<std::uint32_t> refCount_{1};
    std::vector<std::unique_ptr<SchemaDependency>> entries_;
};

} // namespace orvo::schema
