// FNV-1a hashing, for hash tables and stable numbers whose order reaches no output.
#pragma once

#include <cstdint>

namespace orvo::util {

/// Mixes values one at a time: hash = (hash ^ value) * prime.
template <class Word, Word kOffsetBasis, Word kPrime> class Fnv1a {
public:
    constexpr void mix(Word value) noexcept { hash_ = (hash_ ^ value) * kPrime; }
    constexpr Word value() const noexcept { return hash_; }

private:
    Word hash_ = kOffsetBasis;
};

using Fnv1a32 = Fnv1a<std::uint32_t, 2166136261U, 16777619U>;
using Fnv1a64 = Fnv1a<std::uint64_t, 14695981039346656037ULL, 1099511628211ULL>;

} // namespace orvo::util
