// An Oracle INTERVAL DAY TO SECOND value; every component carries the sign of the interval.
#pragma once

#include <cstdint>
#include <string>

namespace dbi {

class IntervalDayTime {
public:
    IntervalDayTime() noexcept = default;
    /// Stores the components unchanged.
    IntervalDayTime(std::int32_t days, signed char hours, signed char minutes, signed char seconds,
                    std::int32_t nanoseconds) noexcept;
    /// Reads "[+|-]days [hh[:mm[:ss[.fffffffff]]]]"; empty or blank text gives null. Raises
    /// std::runtime_error "Not a valid day-time interval" for any other text.
    explicit IntervalDayTime(const wchar_t* text);
    explicit IntervalDayTime(const std::wstring& text);

    bool isNull() const noexcept { return null_ != 0; }
    std::int32_t getDays() const noexcept { return isNull() ? 0 : days_; }
    int getHours() const noexcept { return isNull() ? 0 : hours_; }
    int getMinutes() const noexcept { return isNull() ? 0 : minutes_; }
    int getSeconds() const noexcept { return isNull() ? 0 : seconds_; }
    std::int32_t getNanoseconds() const noexcept { return isNull() ? 0 : nanoseconds_; }

    /// The whole interval in days; 0 when null.
    double toDays() const noexcept;
    /// "3 04:05:06", "-3 04:05:06.500000000"; empty when null.
    std::wstring toString() const;

private:
    unsigned char null_ = 1;
    signed char hours_ = 0;
    signed char minutes_ = 0;
    signed char seconds_ = 0;
    std::int32_t nanoseconds_ = 0;
    std::int32_t days_ = 0;
};

} // namespace dbi
