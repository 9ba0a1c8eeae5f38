// Whole-percent progress of one comparison run over a total of weighted objects.
#pragma once

#include <cstdint>

namespace orvo::delta {

/// The callback's answer is not used: a run cannot be cancelled.
using ProgressFn = bool (*)(void* context, unsigned percent);

/// Counts in 64 bits, so the percentage of a large total never wraps.
class CompareProgress {
public:
    /// `total` is the weighted object count; a sixteenth is added for building the maps.
    CompareProgress(ProgressFn progress, void* context, std::uint64_t total) noexcept;

    /// The share of the map building: total >> 4.
    void reportMapsBuilt() { advance(mapShare_); }
    /// Calls back only when the whole percent changes.
    void advance(std::uint64_t step);

    std::uint64_t getTotal() const noexcept { return total_; }

private:
    unsigned percent() const noexcept;

    ProgressFn progress_;
    void* context_;
    std::uint64_t mapShare_;
    std::uint64_t total_;
    std::uint64_t done_ = 0;
};

} // namespace orvo::delta
