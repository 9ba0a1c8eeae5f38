// An instant in UTC with the time-zone displacement in which it is shown.
#pragma once

#include "dbi/DateTime.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace dbi {

class Timestamp {
public:
    /// Displacements in seconds east of UTC: -12:59:59 to +14:59:59.
    static constexpr std::int32_t kMinTZD = -46799;
    static constexpr std::int32_t kMaxTZD = 53999;

    Timestamp() noexcept = default;
    /// Raises SQLException for a displacement outside kMinTZD to kMaxTZD.
    Timestamp(const DateTime& utc, std::int32_t tzd);

    /// The current time at the process's standard time-zone offset (no daylight saving).
    static Timestamp now();

    bool isNull() const noexcept { return utc_.isNull(); }
    std::int32_t getTZD() const noexcept { return tzd_; }
    /// The instant in UTC.
    const DateTime& getDateTime() const noexcept { return utc_; }
    void get(std::int32_t& day, std::int32_t& seconds, std::uint32_t& nanoseconds) const noexcept
    {
        utc_.get(day, seconds, nanoseconds);
    }
    void addDays(std::int32_t days) { utc_.addDays(days); }

    /// Equal instants are equal whatever their displacements.
    bool operator==(const Timestamp& other) const noexcept { return utc_ == other.utc_; }
    bool operator<(const Timestamp& other) const noexcept { return utc_ < other.utc_; }

    /// The default calendar's default timestamp text, at most 255 characters.
    std::wstring toString() const;

private:
    DateTime utc_;
    std::int32_t tzd_ = 0;
};

Timestamp operator+(const Timestamp& timestamp, std::int32_t days);
Timestamp operator-(const Timestamp& timestamp, std::int32_t days);

std::wostream& operator<<(std::wostream& os, const Timestamp& timestamp);

} // namespace dbi
