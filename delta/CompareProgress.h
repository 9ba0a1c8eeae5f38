// Whole-percent progress of one comparison run over a total of weighted objects.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>

namespace orvo::delta {

/// False stops the run, which then throws CompareCancelled.
using ProgressFn = bool (*)(void* context, unsigned percent);

/// Thrown by a comparison that was asked to stop; nothing of it is left.
class CompareCancelled : public std::exception {
public:
    const char* what() const noexcept override;
};

/// Counts in 64 bits, so the percentage of a large total never wraps.
class CompareProgress {
public:
    /// `total` is the weighted object count; a sixteenth is added for building the maps. `cancel` may be null.
    CompareProgress(ProgressFn progress, void* context, std::uint64_t total,
                    const std::atomic<bool>* cancel = nullptr) noexcept;

    /// The share of the map building: total >> 4.
    void reportMapsBuilt() { advance(mapShare_); }
    /// Calls back only when the whole percent changes; throws CompareCancelled when the callback answers false.
    void advance(std::uint64_t step);
    /// Throws CompareCancelled once the cancel flag is set.
    void checkCancel() const
    {
        if (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed))
            throw CompareCancelled();
    }

    std::uint64_t getTotal() const noexcept { return total_; }

private:
    unsigned percent() const noexcept;

    ProgressFn progress_;
    void* context_;
    const std::atomic<bool>* cancel_;
    std::uint64_t mapShare_;
    std::uint64_t total_;
    std::uint64_t done_ = 0;
};

} // namespace orvo::delta
