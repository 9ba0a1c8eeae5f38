// Dotted version numbers packed into one comparable integer.
#pragma once

#include <cstdint>
#include <string>

namespace orvo::util {

/// major x 10,000,000 + minor x 10,000 + patch.
constexpr std::int32_t packVersion(std::int32_t major, std::int32_t minor, std::int32_t patch) noexcept
{
    return major * 10'000'000 + minor * 10'000 + patch;
}

/// The packed form of up to five dotted fields (only the first three count): 0 for an empty or
/// blank text, -1 for a malformed one. Field digit limits: 2, 3, 4, 6, 6. text must not be null.
std::int32_t parseVersion(const wchar_t* text);

class SegmentedVersion {
public:
    explicit SegmentedVersion(const wchar_t* text);
    SegmentedVersion(std::int32_t major, std::int32_t minor, std::int32_t patch) noexcept;

    /// 0 when the version is malformed.
    std::int32_t getMajor() const noexcept;
    /// 0 when the version is malformed.
    std::int32_t getMinor() const noexcept;

    /// Packed values compared as signed integers: malformed (-1) < empty (0) < any version.
    bool operator<(const SegmentedVersion& other) const noexcept { return packed_ < other.packed_; }
    bool operator>=(const SegmentedVersion& other) const noexcept { return !(*this < other); }

private:
    std::int32_t packed_;
    std::wstring text_;
};

} // namespace orvo::util
