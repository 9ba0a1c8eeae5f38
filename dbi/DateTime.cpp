/*
 * Normalises, shifts and compares instants. A day passes checkRange before it is stored, so a
 * value that is not null has 0 to 86399 seconds and lies inside the supported range.
 */
#include "dbi/DateTime.h"

#include "dbi/Date.h"
#include "dbi/SQLException.h"

namespace dbi {

namespace {

constexpr std::int32_t kNoon = 43200;

// The astronomical Julian-date range starts and ends at noon.
void checkRange(long long day, std::int32_t seconds)
{
    if (day < 0 || day > Date::kMaxDay || (day == 0 && seconds < kNoon) || (day == Date::kMaxDay && seconds >= kNoon))
        throw SQLException(L"Julian date is outside of supported range.", 0, std::wstring());
}

} // namespace

DateTime::DateTime(std::int32_t day, std::int32_t seconds, std::uint32_t nanoseconds)
{
    // Division truncates toward zero, so a negative remainder borrows a day: day 10 with -100
    // seconds becomes day 9 with 86300.
    long long fullDay = static_cast<long long>(day) + seconds / kSecondsPerDay;
    std::int32_t rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        --fullDay;
        rest += kSecondsPerDay;
    }
    checkRange(fullDay, rest);
    day_ = static_cast<std::int32_t>(fullDay);
    seconds_ = rest;
    nanoseconds_ = nanoseconds;
}

void DateTime::get(std::int32_t& day, std::int32_t& seconds, std::uint32_t& nanoseconds) const noexcept
{
    day = day_;
    seconds = seconds_;
    nanoseconds = nanoseconds_;
}

DateTime DateTime::operator+(std::int32_t seconds) const
{
    // Null plus zero stays null this way; the constructor would reject day -1.
    if (seconds == 0)
        return *this;
    const long long total = static_cast<long long>(seconds_) + seconds;
    const long long dayShift = total / kSecondsPerDay;
    const long long day = static_cast<long long>(day_) + dayShift;
    if (day < INT32_MIN || day > INT32_MAX)
        checkRange(day, 0);
    // The remainder can be negative here; the constructor then borrows the day.
    return DateTime(static_cast<std::int32_t>(day), static_cast<std::int32_t>(total % kSecondsPerDay), nanoseconds_);
}

void DateTime::addDays(std::int32_t days)
{
    if (isNull())
        return;
    const long long day = static_cast<long long>(day_) + days;
    checkRange(day, seconds_);
    day_ = static_cast<std::int32_t>(day);
}

// Null holds day -1 and so sorts before every other value.
bool DateTime::operator<(const DateTime& other) const noexcept
{
    if (day_ != other.day_)
        return day_ < other.day_;
    if (seconds_ != other.seconds_)
        return seconds_ < other.seconds_;
    return nanoseconds_ < other.nanoseconds_;
}

} // namespace dbi
