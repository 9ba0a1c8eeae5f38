// Nullable 32-bit integer; the smallest value is null.
#pragma once

#include <cstdint>
#include <string>

namespace bdt {

class NInteger {
public:
    static constexpr std::int32_t kNull = INT32_MIN;

    constexpr NInteger() noexcept = default;
    constexpr NInteger(std::int32_t value) noexcept : value_(value) {}
    constexpr NInteger& operator=(std::int32_t value) noexcept
    {
        value_ = value;
        return *this;
    }

    constexpr void setNull() noexcept { value_ = kNull; }
    constexpr bool isNull() const noexcept { return value_ == kNull; }
    /// The value, or 0 when null.
    constexpr std::int32_t getValue() const noexcept { return value_ == kNull ? 0 : value_; }
    constexpr std::int32_t raw() const noexcept { return value_; }

    constexpr bool operator==(const NInteger& other) const noexcept = default;

    /// Decimal text, empty when null.
    std::wstring toString() const;

private:
    std::int32_t value_ = kNull;
};

} // namespace bdt
