// Hashing an (owner, name) pair of identifiers for lookups whose order reaches no output.
#pragma once

#include "foundation/sql/Identifier.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace orvo::delta {

using NamePair = std::pair<sql::Identifier, sql::Identifier>;

/// FNV-1a over both names' characters; owner and name are kept apart by a value above every code point.
inline std::size_t hashNamePair(std::wstring_view owner, std::wstring_view name) noexcept
{
    constexpr std::size_t kPrime = 1099511628211ull;
    std::size_t hash = 14695981039346656037ull;
    for (const wchar_t ch : owner)
        hash = (hash ^ static_cast<std::size_t>(ch)) * kPrime;
    hash = (hash ^ 0x110000u) * kPrime;
    for (const wchar_t ch : name)
        hash = (hash ^ static_cast<std::size_t>(ch)) * kPrime;
    return hash;
}

struct NamePairHash {
    std::size_t operator()(const NamePair& key) const noexcept
    {
        return hashNamePair(std::wstring_view(key.first.data(), key.first.size()),
                            std::wstring_view(key.second.data(), key.second.size()));
    }
};

} // namespace orvo::delta
