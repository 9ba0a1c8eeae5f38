#include "delta/diff/EquivHash.h"

#include "delta/diff/LineMatcher.h"

#include <array>
#include <stdexcept>

namespace diff {

namespace {

// The largest prime below each power of two from 2^9 to 2^31.
constexpr std::array<std::uint32_t, 23> kPrimes = {509,       1021,      2039,      4093,       8191,      16381,
                                                   32749,     65521,     131071,    262139,     524287,    1048573,
                                                   2097143,   4194301,   8388593,   16777213,   33554393,  67108859,
                                                   134217689, 268435399, 536870909, 1073741789, 2147483647};

} // namespace

EquivHash::EquivHash(std::size_t capacity)
{
    std::size_t index = 0;
    while (index < kPrimes.size() && std::uint64_t{kPrimes[index]} * 3 < capacity)
        ++index;
    if (index == kPrimes.size())
        throw std::logic_error("EquivHash::equivalenceLines(): Prime number index out of bounds!");
    bucketCount_ = kPrimes[index];
    // Slot 0 comes before the first bucket.
    buckets_.assign(bucketCount_ + 1, 0);
    records_.reserve(capacity < kFirstRealClass ? kFirstRealClass : capacity);
    records_.resize(kFirstRealClass, Record{0, 0, nullptr, 0, 0, 0});
}

std::int32_t EquivHash::classOf(const wchar_t* line, std::size_t length, std::uint32_t hash,
                                std::int32_t significantLength, int state, LineMatcher& matcher)
{
    // The stored significant length is 16 bits wide; it only filters, so both sides are cut alike.
    const auto shortLength = static_cast<std::uint16_t>(significantLength);
    std::uint32_t& bucket = buckets_[1 + hash % bucketCount_];
    for (std::uint32_t index = bucket; index != 0; index = records_[index].next) {
        const Record& record = records_[index];
        if (record.hash == hash && record.significantLength == shortLength &&
            matcher.equal(record.line, record.length, record.state, line, length, state))
            return static_cast<std::int32_t>(index);
    }
    // The vector doubles its capacity when full; a failed allocation throws std::bad_alloc.
    records_.push_back(
        Record{bucket, hash, line, static_cast<std::uint32_t>(length), static_cast<std::uint16_t>(state), shortLength});
    bucket = static_cast<std::uint32_t>(nextClass_);
    return nextClass_++;
}

} // namespace diff
