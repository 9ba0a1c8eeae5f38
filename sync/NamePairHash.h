// Hashing an (owner, name) pair of identifiers for lookups whose order reaches no output.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/util/Fnv1a.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace orvo::delta {

using NamePair = std::pair<sql::Identifier, sql::Identifier>;

/// The state of hashNamePair once the owner is mixed in, for the names of one owner hashed one after another.
inline util::Fnv1a64 hashNamePairOwner(std::wstring_view owner) noexcept
{
    util::Fnv1a64 hash;
    for (const wchar_t ch : owner)
        hash.mix(static_cast<std::uint64_t>(ch));
    // Owner and name are kept apart by a value above every code point.
    hash.mix(0x110000U);
    return hash;
}

/// hashNamePair from the owner's state.
inline std::size_t hashNamePairName(util::Fnv1a64 hash, std::wstring_view name) noexcept
{
    for (const wchar_t ch : name)
        hash.mix(static_cast<std::uint64_t>(ch));
    return static_cast<std::size_t>(hash.value());
}

/// FNV-1a over both names' characters.
inline std::size_t hashNamePair(std::wstring_view owner, std::wstring_view name) noexcept
{
    return hashNamePairName(hashNamePairOwner(owner), name);
}

struct NamePairHash {
    std::size_t operator()(const NamePair& key) const noexcept
    {
        return hashNamePair(std::wstring_view(key.first.data(), key.first.size()),
                            std::wstring_view(key.second.data(), key.second.size()));
    }
};

} // namespace orvo::delta
