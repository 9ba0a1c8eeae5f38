// The comparison state of a navigator node and of a property, and their images in the state images.
#pragma once

namespace orvo::delta {
enum DeltaState : int;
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

/// A property state as the delta's getters return it.
constexpr delta::DeltaState deltaStateOf(int code) noexcept
{
    return static_cast<delta::DeltaState>(code);
}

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

} // namespace orvo
