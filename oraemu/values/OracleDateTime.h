// Date, timestamp and interval values as the emulator stores them (ISO-like text) and their Oracle byte forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace oraemu {

/// A calendar date and time of day, with an optional zone displacement in minutes east of UTC.
struct DateTimeValue {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::uint32_t nanos = 0;
    bool hasZone = false;
    int zoneMinutes = 0;

    /// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS[.fffffffff]" (or 'T'), optionally followed by "+HH:MM", "Z" or "UTC".
    static std::optional<DateTimeValue> parse(std::string_view text);
    /// The 7 bytes of an Oracle DATE; nullopt when the bytes do not form a date.
    static std::optional<DateTimeValue> fromDateBytes(const unsigned char* bytes);
    /// The 11 bytes of a TIMESTAMP (7 DATE bytes and big-endian nanoseconds).
    static std::optional<DateTimeValue> fromTimestampBytes(const unsigned char* bytes, std::size_t length);

    /// "YYYY-MM-DD HH:MM:SS", with ".fffffffff" when withFraction, and " +HH:MM" when the value has a zone.
    std::string toText(bool withFraction) const;
    void toDateBytes(unsigned char* out) const;
    void toTimestampBytes(unsigned char* out) const;
    /// 13 bytes: the instant in UTC, then zone hour + 20 and zone minute + 60.
    void toTimestampTzBytes(unsigned char* out) const;
    /// The same instant shown at another displacement.
    DateTimeValue atZone(int zoneMinutes) const;
    /// Days since 1970-01-01 of the date part, in the server's calendar (Julian before 1582-10-15).
    long long epochDay() const;
    static DateTimeValue fromEpochSeconds(long long seconds, std::uint32_t nanos);
    long long epochSeconds() const;
    bool isValid() const;
};

/// Parses "+HH:MM" / "-HH:MM" (also "Z", "UTC", "GMT") into minutes east of UTC.
std::optional<int> parseZoneOffset(std::string_view text);
/// "+HH:MM" of a displacement in minutes.
std::string formatZoneOffset(int minutes);
int daysInMonth(int year, int month);

/// INTERVAL YEAR TO MONTH: stored as "+Y-MM".
struct IntervalYearMonth {
    bool negative = false;
    long long years = 0;
    int months = 0;

    static std::optional<IntervalYearMonth> parse(std::string_view text);
    std::string toText() const;
    /// As a column of INTERVAL YEAR(leading) TO MONTH keeps it: "+02-06".
    std::string toText(int leading) const;
    void toBytes(unsigned char* out) const;
};

/// INTERVAL DAY TO SECOND: stored as "+D HH:MM:SS.fffffffff".
struct IntervalDaySecond {
    bool negative = false;
    long long days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    std::uint32_t nanos = 0;

    static std::optional<IntervalDaySecond> parse(std::string_view text);
    std::string toText() const;
    /// The fraction rounded to that many digits, carried into the seconds and up.
    IntervalDaySecond rounded(int fraction) const;
    /// As a column of INTERVAL DAY(leading) TO SECOND(fraction) keeps it: "+001 12:00:00.000000".
    std::string toText(int leading, int fraction) const;
    void toBytes(unsigned char* out) const;
};

} // namespace oraemu
