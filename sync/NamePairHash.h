// Hashing an (owner, name) pair of identifiers for lookups whose order reaches no output.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/util/Fnv1a.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace orvo::delta {

using NamePair = std::pair<sql::Identifier, sql::Identifier>;

/// FNV-1a over both names' characters; owner and name are kept apart by a value above every code point.
inline std::size_t hashNamePair(std::wstring_view owner, std::wstring_view name) noexcept
{
    util::Fnv1a64 hash;
    for (const wchar_t ch : owner)
        hash.mix(static_cast<std::uint64_t>(ch));
    hash.mix(0x110000U);
    for (const wchar_t ch : name)
        hash.mix(static_cast<std::uint64_t>(ch));
    return static_cast<std::size_t>(hash.value());
}

struct NamePairHash {
    std::size_t operator()(const NamePair& key) const noexcept
    {
        return hashNamePair(std::wstring_view(key.first.data(), key.first.size()),
                            std::wstring_view(key.second.data(), key.second.size()));
    }
};

} // namespace orvo::delta
