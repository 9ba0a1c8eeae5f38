// Hashing an (owner, name) pair of identifiers for lookups whose order reaches no output.
#pragma once

#include "foundation/sql/Identifier.h"

#include <cstddef>
#include <utility>

namespace orvo::delta {

using NamePair = std::pair<sql::Identifier, sql::Identifier>;

/// FNV-1a over both names' characters; owner and name are kept apart by a value above every code point.
struct NamePairHash {
    std::size_t operator()(const NamePair& key) const noexcept
    {
        constexpr std::size_t kPrime = 1099511628211ull;
        std::size_t hash = 14695981039346656037ull;
        for (const wchar_t ch : key.first)
            hash = (hash ^ static_cast<std::size_t>(ch)) * kPrime;
        hash = (hash ^ 0x110000u) * kPrime;
        for (const wchar_t ch : key.second)
            hash = (hash ^ static_cast<std::size_t>(ch)) * kPrime;
        return hash;
    }
};

} // namespace orvo::delta
