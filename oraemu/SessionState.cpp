/*
 * Takes one reading of the system clock and stores it as local wall time with its zone
 * displacement, so that the value stays fixed until the next call.
 */
#include "oraemu/SessionState.h"

#include <chrono>
#include <ctime>

namespace oraemu {

void SessionState::markStatementTime()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    // At +02:00 the offset is 7200, so the epoch seconds move two hours ahead and the zone becomes
    // 120 minutes.
    statementTime = DateTimeValue::fromEpochSeconds(static_cast<long long>(seconds) + local.tm_gmtoff,
                                                    static_cast<std::uint32_t>(micros) * 1000u);
    statementTime.hasZone = true;
    statementTime.zoneMinutes = static_cast<int>(local.tm_gmtoff / 60);
}

} // namespace oraemu
