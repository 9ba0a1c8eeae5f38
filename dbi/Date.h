// A calendar day as a Julian day number; negative is null.
#pragma once

#include <cstdint>

namespace dbi {

class Date {
public:
    /// Day 5373484 is 9999-12-31.
    static constexpr std::int32_t kMaxDay = 5373484;

    Date() noexcept = default;
    /// Raises SQLException for a day outside 0 to kMaxDay.
    explicit Date(std::int32_t day);

    /// Raises SQLException for a day outside 0 to kMaxDay and keeps the old value.
    void setDay(std::int32_t day);

    bool isNull() const noexcept { return day_ < 0; }
    /// The day, or 0 when null.
    std::int32_t getDay() const noexcept { return day_ < 0 ? 0 : day_; }

private:
    std::int32_t day_ = -1;
};

} // namespace dbi
