/*
 * Builds timestamps from a UTC date and time plus an offset in seconds, and leaves calendar work
 * to the calendar classes. The day operators change a copy through addDays(), so their operand
 * stays as it was.
 */
#include "dbi/Timestamp.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/SQLException.h"

#include <ctime>
#include <ostream>

namespace dbi {

Timestamp::Timestamp(const DateTime& utc, std::int32_t tzd) : utc_(utc), tzd_(tzd)
{
    if (tzd < kMinTZD || tzd > kMaxTZD)
        throw SQLException(L"TZD must be between -12:59:59 and +14:59:59.", 0, std::wstring());
}

Timestamp Timestamp::now()
{
    const std::time_t seconds = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // Must run before timezone is read, because it sets that variable from the environment.
    tzset();
    // POSIX counts timezone as seconds west of UTC, so the sign is flipped: -3600 becomes +3600
    // east.
    const auto tzd = static_cast<std::int32_t>(-timezone);
    // The tm fields count years from 1900 and months from 0, hence the two corrections.
    return GregorianCalendar::getInstance().makeTimestamp(tzd, 0, utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                                                          utc.tm_hour, utc.tm_min, utc.tm_sec, 0);
}

std::wstring Timestamp::toString() const
{
    return Calendar::getDefault().format(*this, nullptr);
}

Timestamp operator+(const Timestamp& timestamp, std::int32_t days)
{
    Timestamp result(timestamp);
    result.addDays(days);
    return result;
}

Timestamp operator-(const Timestamp& timestamp, std::int32_t days)
{
    Timestamp result(timestamp);
    // The most negative count has no negation; any valid day shifted that far is out of range.
    result.addDays(days == INT32_MIN ? INT32_MAX : -days);
    return result;
}

std::wostream& operator<<(std::wostream& os, const Timestamp& timestamp)
{
    return os << timestamp.toString();
}

} // namespace dbi
