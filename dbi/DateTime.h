// An instant as a Julian day, seconds since midnight and nanoseconds; a negative day is null.
#pragma once

#include <cstdint>

namespace dbi {

class DateTime {
public:
    static constexpr std::int32_t kSecondsPerDay = 86400;

    DateTime() noexcept = default;
    /// Carries whole days out of the seconds (0 to 86399 afterwards) and raises SQLException
    /// outside the Julian-date range: day 0 from noon to day 5373484 before noon.
    DateTime(std::int32_t day, std::int32_t seconds, std::uint32_t nanoseconds);

    bool isNull() const noexcept { return day_ < 0; }
    void get(std::int32_t& day, std::int32_t& seconds, std::uint32_t& nanoseconds) const noexcept;

    /// Normalised and range-checked like the constructor.
    DateTime operator+(std::int32_t seconds) const;
    /// A null value stays null; out of range raises SQLException and keeps the old value.
    void addDays(std::int32_t days);

    bool operator==(const DateTime& other) const noexcept = default;
    bool operator<(const DateTime& other) const noexcept;

private:
    std::int32_t day_ = -1;
    std::int32_t seconds_ = 0;
    std::uint32_t nanoseconds_ = 0;
};

} // namespace dbi
