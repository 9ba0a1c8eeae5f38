/*
 * Turns finished steps into whole-percent callbacks and ends the run with an exception when a
 * callback answers false.
 */
#include "delta/CompareProgress.h"

namespace orvo::delta {

const char* CompareCancelled::what() const noexcept
{
    return "The comparison was cancelled.";
}

// A total of 1600 gives a map share of 100 and a full count of 1700, so reporting the maps moves
// the percentage to 5. A total below 16 has no map share.
CompareProgress::CompareProgress(ProgressFn progress, void* context, std::uint64_t total,
                                 const std::atomic<bool>* cancel) noexcept
    : progress_(progress), context_(context), cancel_(cancel), mapShare_(total >> 4), total_(total + (total >> 4))
{
}

unsigned CompareProgress::percent() const noexcept
{
    if (total_ == 0)
        return 0;
    // done <= total, and total < 2^64 / 100 for any model that fits in memory.
    const std::uint64_t value = done_ * 100 / total_;
    return static_cast<unsigned>(value > 100 ? 100 : value);
}

void CompareProgress::advance(std::uint64_t step)
{
    if (!progress_)
        return;
    const unsigned before = percent();
    done_ += step;
    const unsigned after = percent();
    if (after != before && !progress_(context_, after))
        throw CompareCancelled();
}

} // namespace orvo::delta
