/*
 * Decodes the 11-byte stored form of a day-to-second interval into an IntervalDayTime, from which
 * getString makes its text. Only the length is checked here.
 */
#include "dbi/oracle/ResultSetIDSColumn.h"

#include "dbi/oracle/Oracle7ResultSet.h"

#include <cstdint>

namespace dbi {

namespace {

constexpr unsigned kIntervalBytes = 11;

/// A big-endian 32-bit number stored with its top bit inverted.
std::int32_t excess32(const unsigned char* bytes) noexcept
{
    const std::uint32_t stored = (static_cast<std::uint32_t>(bytes[0]) << 24) |
                                 (static_cast<std::uint32_t>(bytes[1]) << 16) |
                                 (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
    // Flipping the top bit restores the sign: 0x80000005 becomes 5 and 0x7FFFFFFF becomes -1.
    return static_cast<std::int32_t>(stored ^ 0x80000000u);
}

} // namespace

ResultSetIDSColumn::~ResultSetIDSColumn() = default;

void ResultSetIDSColumn::defineBuffer()
{
    define(resultSet_.getFetchRows(), getSize(), getType());
}

IntervalDayTime ResultSetIDSColumn::getIntervalDS()
{
    if (isNull())
        return {};
    const unsigned char* bytes = rowData();
    if (rowLength() < kIntervalBytes)
        raiseCorruption(L"DBI: Error on retrieval of interval data-type. Invalid length.", false);
    // Hours, minutes and seconds are stored plus 60, so byte 55 means -5. The last four bytes hold
    // the fraction in the same form as the days.
    return IntervalDayTime(excess32(bytes), static_cast<signed char>(bytes[4] - 60),
                           static_cast<signed char>(bytes[5] - 60), static_cast<signed char>(bytes[6] - 60),
                           excess32(bytes + 7));
}

std::wstring ResultSetIDSColumn::getString()
{
    // NULL needs no test here, since getIntervalDS then returns an empty interval.
    return getIntervalDS().toString();
}

} // namespace dbi
