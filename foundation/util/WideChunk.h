// Wide text in chunks of 16 bytes, for the short-text loops of the writers: no loop per character and no
// library call. A text of at least one chunk is walked in whole chunks, the last one overlapping the one before
// it, so that nothing outside the text is read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace orvo::util::chunk {

using Unit = std::conditional_t<sizeof(wchar_t) == 4, std::uint32_t, std::uint16_t>;
/// A vector of the compiler's vector extension: lane-wise arithmetic and comparisons.
using Chunk = Unit __attribute__((vector_size(16)));
inline constexpr std::size_t kUnits = sizeof(Chunk) / sizeof(wchar_t);

inline Chunk load(const wchar_t* at) noexcept
{
    Chunk chunk;
    std::memcpy(&chunk, at, sizeof chunk);
    return chunk;
}

inline void store(wchar_t* at, Chunk chunk) noexcept
{
    std::memcpy(at, &chunk, sizeof chunk);
}

/// The lanes where the comparison holds all ones, the others zero (a comparison's result as a Chunk).
template <typename Mask> inline Chunk lanes(Mask mask) noexcept
{
    return reinterpret_cast<Chunk>(mask);
}

/// True when some lane is not zero.
inline bool any(Chunk chunk) noexcept
{
    std::uint64_t halves[2];
    std::memcpy(halves, &chunk, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// ASCII case maps without a branch, for a unit or a chunk (objects, so that the copy loops inline them).
struct AsciiUpper {
    wchar_t operator()(wchar_t ch) const noexcept
    {
        return static_cast<wchar_t>(ch ^ (static_cast<std::uint32_t>(ch) - L'a' < 26 ? 0x20 : 0));
    }
    Chunk operator()(Chunk text) const noexcept { return text ^ (lanes(text - Unit{L'a'} < Unit{26}) & Unit{0x20}); }
};

struct AsciiLower {
    wchar_t operator()(wchar_t ch) const noexcept
    {
        return static_cast<wchar_t>(ch | (static_cast<std::uint32_t>(ch) - L'A' < 26 ? 0x20 : 0));
    }
    Chunk operator()(Chunk text) const noexcept { return text | (lanes(text - Unit{L'A'} < Unit{26}) & Unit{0x20}); }
};

struct AsWritten {
    wchar_t operator()(wchar_t ch) const noexcept { return ch; }
    Chunk operator()(Chunk text) const noexcept { return text; }
};

/// Places the mapped text at `target`. With `Check`, false when the text is not ASCII, decided in the same
/// pass (the mapped copy is then of no use); else true.
template <bool Check, typename Map>
inline bool placeMapped(wchar_t* target, const wchar_t* text, std::size_t count, Map map) noexcept
{
    if (count < kUnits) {
        Unit all = 0;
        for (std::size_t index = 0; index != count; ++index) {
            if constexpr (Check)
                all |= static_cast<Unit>(text[index]);
            target[index] = map(text[index]);
        }
        return all < 0x80;
    }
    Chunk all{};
    const std::size_t last = count - kUnits;
    for (std::size_t at = 0; at < last; at += kUnits) {
        const Chunk piece = load(text + at);
        if constexpr (Check)
            all |= piece;
        store(target + at, map(piece));
    }
    const Chunk piece = load(text + last);
    store(target + last, map(piece));
    if constexpr (Check)
        return !any((all | piece) & static_cast<Unit>(~Unit{0x7F}));
    return true;
}

} // namespace orvo::util::chunk
