// Nullable boolean in one byte: 255 null, 0 false, 1 true.
#pragma once

#include <cstdint>

namespace bdt {

class Boolean {
public:
    constexpr Boolean() noexcept = default;
    constexpr Boolean(bool value) noexcept : value_(value ? 1 : 0) {}
    /// Negative is null, 0 false, positive true.
    constexpr Boolean(int value) noexcept : value_(value < 0 ? kNull : (value == 0 ? 0 : 1)) {}

    constexpr Boolean& operator=(bool value) noexcept
    {
        value_ = value ? 1 : 0;
        return *this;
    }

    constexpr bool isNull() const noexcept { return value_ == kNull; }
    /// Not null and not false.
    constexpr bool isTrue() const noexcept { return value_ != kNull && value_ != 0; }
    constexpr std::uint8_t raw() const noexcept { return value_; }

    constexpr bool operator==(const Boolean& other) const noexcept = default;

private:
    static constexpr std::uint8_t kNull = 255;
    std::uint8_t value_ = kNull;
};

} // namespace bdt
