// The comparison state of a navigator node and of a property, and their images in the state images.
#pragma once

#include <cstdint>

namespace orvo::delta {
enum class DeltaState : int;
}

namespace orvo {

/// The state of a navigator node; the values are the indexes of the state images (ilDeltaState).
enum class NavState : int {
    None = 0,
    Equivalent = 1,
    Extra = 2,
    Absent = 3,
    Different = 4,
    /// The root of a comparison without differences.
    NoDifferences = 5,
};

/// The node state of a property state: not compared is none, equal equivalent, not equal different.
constexpr NavState navStateOf(delta::DeltaState state) noexcept
{
    return static_cast<NavState>(static_cast<int>(state) + 1);
}

/// The index of a state's image in the state images; none has no image.
constexpr int stateImage(NavState state) noexcept
{
    return static_cast<int>(state);
}

constexpr int stateImage(delta::DeltaState state) noexcept
{
    return stateImage(navStateOf(state));
}

/// A text colour as RGB.
enum class CellColour : std::uint32_t {
    Black = 0x000000,
    Green = 0x008000,
    Red = 0xFF0000,
    Blue = 0x0000FF,
};

/// The colour of a state's texts: extra green, absent red, different blue, else black.
constexpr CellColour stateColour(NavState state) noexcept
{
    switch (state) {
    case NavState::Extra:
        return CellColour::Green;
    case NavState::Absent:
        return CellColour::Red;
    case NavState::Different:
        return CellColour::Blue;
    default:
        return CellColour::Black;
    }
}

} // namespace orvo
