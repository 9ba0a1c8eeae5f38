/*
 * Decodes the 5-byte stored form of a year-to-month interval by way of a signed total of months,
 * which is written as text and parsed by IntervalYearMonth. A value that class rejects is reported
 * as corruption.
 */
#include "dbi/oracle/ResultSetIYMColumn.h"

#include "dbi/oracle/Oracle7ResultSet.h"

#include <cstdint>
#include <stdexcept>

namespace dbi {

namespace {

constexpr unsigned kIntervalBytes = 5;

} // namespace

ResultSetIYMColumn::~ResultSetIYMColumn() = default;

void ResultSetIYMColumn::defineBuffer()
{
    define(resultSet_.getFetchRows(), getSize(), getType());
}

IntervalYearMonth ResultSetIYMColumn::getIntervalYM()
{
    if (isNull())
        return {};
    const unsigned char* bytes = rowData();
    if (rowLength() < kIntervalBytes)
        raiseCorruption(L"DBI: Error on retrieval of interval data-type. Invalid length.", false);
    // The years are stored with the top bit inverted, the months plus 60.
    const std::uint32_t stored = (static_cast<std::uint32_t>(bytes[0]) << 24) |
                                 (static_cast<std::uint32_t>(bytes[1]) << 16) |
                                 (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
    const auto years = static_cast<std::int32_t>(stored ^ 0x80000000u);
    const int months = bytes[4] - 60;
    // Computed in 64 bits, because 32-bit years times 12 can overflow.
    const long long total = static_cast<long long>(years) * 12 + months;
    // The sign is taken off first so that division and remainder work on a positive number. Years
    // -1 and months -6 give -18, hence magnitude 18 and the text "-1-6".
    const unsigned long long magnitude =
        total < 0 ? static_cast<unsigned long long>(-total) : static_cast<unsigned long long>(total);
    // The value class is built from its text, which also checks that the total fits.
    std::wstring text;
    if (total < 0)
        text += L'-';
    text += std::to_wstring(magnitude / 12) + L'-' + std::to_wstring(magnitude % 12);
    try {
        return IntervalYearMonth(text);
    } catch (const std::runtime_error&) {
        raiseCorruption(L"DBI: Not a valid year-month interval", false);
    }
}

std::wstring ResultSetIYMColumn::getString()
{
    return getIntervalYM().toString();
}

} // namespace dbi
