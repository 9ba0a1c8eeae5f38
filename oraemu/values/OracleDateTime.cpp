/*
 * Converts dates, timestamps and intervals between text, field values and Oracle's byte forms.
 * Parsers and byte readers fill the fields and return nullopt for input they cannot accept, while
 * the writers take the fields as they are and expect an output buffer large enough for the form.
 * Zone changes turn the fields into seconds since 1970, shift them and turn them back. That trip
 * rests on a pair of day-number functions that switch between the Gregorian and Julian calendars
 * at the same borders. The month lengths used for validation follow the same calendar, so a change
 * to one of these has to be made in the others.
 */
#include "oraemu/values/OracleDateTime.h"

#include <cstdio>

namespace oraemu {

namespace {

bool isDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

/// Reads between minDigits and maxDigits decimal digits at pos.
bool readNumber(std::string_view text, std::size_t& pos, int minDigits, int maxDigits, long long& value)
{
    // On failure pos stays after the digits already read. A digit beyond maxDigits is left in
    // place, so "20240-" read as a four-digit year fails at the caller's test for the separator.
    // Callers ask for at most 9 digits, which value holds without overflow.
    int count = 0;
    value = 0;
    while (pos < text.size() && isDigit(text[pos]) && count < maxDigits) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    return count >= minDigits;
}

void skipBlanks(std::string_view text, std::size_t& pos)
{
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
}

// Days from 1970-01-01 of a Gregorian date (H. Hinnant's algorithm).
long long gregorianDays(long long y, unsigned m, unsigned d)
{
    // Years are counted from March, which puts the leap day at the end of the year and out of the
    // way of the month arithmetic.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years, so yoe stays within
    // 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0: 1 March gives 0 and 1 January gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01,
    // so 1970-01-01 comes out as 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of gregorianDays, using the same March-based years and 400-year eras.
void gregorianDate(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of the day of the era before dividing by 365; without that, late
    // days of the era would land in the wrong year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted in the preceding March-based year, so they move to the
    // next one.
    year = static_cast<int>(y + (month <= 2));
}

// The server's calendar: Gregorian from 1582-10-15, Julian before it. Its day numbers (format element J) run
// from 1 on -4712-01-01 to 1721424 on 0001-01-01: years before 1 are historical (-1 is 1 BC, a leap year), and
// date arithmetic passes through a year 0 of 365 days between them.
constexpr long long kJulianOfEpoch = 2440588;   // 1970-01-01
constexpr long long kFirstGregorian = 2299161;  // 1582-10-15
constexpr long long kFirstOfYearOne = 1721424;  // 0001-01-01
constexpr long long kFirstOfYearZero = 1721059; // 0000-01-01

// The Julian day of a Julian-calendar date of an astronomical year.
long long julianRuleDay(long long year, long long month, long long day)
{
    // a is 1 for January and February and 0 otherwise, which again makes March the first month.
    // The 4800 added to the year keeps the divisions below on positive numbers for the supported
    // range.
    const long long a = (14 - month) / 12;
    const long long y = year + 4800 - a;
    const long long m = month + 12 * a - 3;
    // The leap term is y / 4 with no century correction, as the Julian calendar requires. For
    // 0001-01-01 the sum is 1 + 306 + 1752000 + 1200 - 32083 = 1721424, which is kFirstOfYearOne.
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}

// Inverse of julianRuleDay. Four Julian years have 1461 days, and m / 10 is 1 for January and
// February, which moves them into the following year.
void julianRuleDate(long long julian, int& year, int& month, int& day)
{
    const long long c = julian + 32082;
    const long long d = (4 * c + 3) / 1461;
    const long long e = c - 1461 * d / 4;
    const long long m = (5 * e + 2) / 153;
    day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    month = static_cast<int>(m + 3 - 12 * (m / 10));
    year = static_cast<int>(d - 4800 + m / 10);
}

long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // The day numbers run on without a gap at the change of calendar: 1582-10-04 gives -141428 by
    // the Julian rule and 1582-10-15 gives -141427 by the Gregorian one.
    if (y > 1582 || (y == 1582 && (m > 10 || (m == 10 && d >= 15))))
        return gregorianDays(y, m, d);
    long long julian = 0;
    if (y >= 1) {
        julian = julianRuleDay(y, m, d);
    } else if (y == 0) {
        // Year 0 has 365 days, so the day within it is measured in 1970, a year of the same
        // length.
        julian = kFirstOfYearZero + gregorianDays(1970, m, d) - gregorianDays(1970, 1, 1);
    } else {
        // Historical year -1 is astronomical year 0, hence y + 1. The 365 days make room for the
        // extra year 0: the last day of -1 becomes 1721058, one before kFirstOfYearZero.
        julian = julianRuleDay(y + 1, m, d) - 365;
    }
    return julian - kJulianOfEpoch;
}

// Inverse of daysFromCivil. Its borders must match the ones there, or dates near them would not
// survive a round trip. It can return year 0, which isValid rejects.
void civilFromDays(long long z, int& year, int& month, int& day)
{
    const long long julian = z + kJulianOfEpoch;
    if (julian >= kFirstGregorian) {
        gregorianDate(z, year, month, day);
    } else if (julian >= kFirstOfYearOne) {
        julianRuleDate(julian, year, month, day);
    } else if (julian >= kFirstOfYearZero) {
        gregorianDate(gregorianDays(1970, 1, 1) + julian - kFirstOfYearZero, year, month, day);
        year = 0;
    } else {
        // Undoes both shifts for years before 1: the 365 days of year 0 go back in, then the
        // astronomical year becomes the historical one.
        julianRuleDate(julian + 365, year, month, day);
        --year;
    }
}

// Most significant byte first, so comparing the bytes in order gives the same result as comparing
// the values.
void putBigEndian(unsigned char* out, std::uint32_t value)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

std::uint32_t getBigEndian(const unsigned char* in)
{
    // The casts come before the shifts because an unsigned char is promoted to int, where a high
    // byte shifted by 24 could reach the sign bit.
    return (static_cast<std::uint32_t>(in[0]) << 24) | (static_cast<std::uint32_t>(in[1]) << 16) |
           (static_cast<std::uint32_t>(in[2]) << 8) | in[3];
}

/// Reads a fraction of 1 to 9 digits after the point as nanoseconds.
bool readFraction(std::string_view text, std::size_t& pos, std::uint32_t& nanos)
{
    int count = 0;
    std::uint32_t value = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        // Digits after the ninth are consumed but dropped, without rounding. Nine digits fit in 32
        // bits.
        if (count < 9) {
            value = value * 10 + static_cast<std::uint32_t>(text[pos] - '0');
            ++count;
        }
        ++pos;
    }
    if (count == 0)
        return false;
    // Scales a short fraction up to nanoseconds: ".5" is read as 5 and multiplied up to 500000000.
    for (int i = count; i < 9; ++i)
        value *= 10;
    nanos = value;
    return true;
}

} // namespace

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Years up to 1582 follow the Julian rule, so 1500 has a 29 February while 1900 has none.
    // Before year 1 the leap years are -1, -5, -9 and so on, and year 0 has 28 days in February.
    if (month == 2) {
        const bool leap = year > 1582 ? (year % 4 == 0 && year % 100 != 0) || year % 400 == 0
                          : year >= 1 ? year % 4 == 0
                          : year < 0  ? (year + 1) % 4 == 0
                                      : false;
        return leap ? 29 : 28;
    }
    // The month must be within 1 to 12, as it indexes the table directly.
    return kDays[month - 1];
}

std::optional<int> parseZoneOffset(std::string_view text)
{
    std::size_t pos = 0;
    skipBlanks(text, pos);
    std::string_view rest = text.substr(pos);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
        rest.remove_suffix(1);
    // Matched exactly as spelled, so a mixed-case name such as "Utc" is rejected.
    if (rest == "Z" || rest == "UTC" || rest == "GMT" || rest == "utc" || rest == "gmt")
        return 0;
    if (rest.empty() || (rest[0] != '+' && rest[0] != '-'))
        return std::nullopt;
    const bool negative = rest[0] == '-';
    std::size_t at = 1;
    long long hours = 0;
    long long minutes = 0;
    if (!readNumber(rest, at, 1, 2, hours))
        return std::nullopt;
    // The minutes are optional, but need the colon and two digits: "+5" gives 300 and "+05:30"
    // gives 330, while "+0530" is rejected.
    if (at < rest.size()) {
        if (rest[at] != ':')
            return std::nullopt;
        ++at;
        if (!readNumber(rest, at, 2, 2, minutes) || minutes > 59)
            return std::nullopt;
    }
    if (at != rest.size())
        return std::nullopt;
    const int total = static_cast<int>(hours * 60 + minutes);
    // Accepts displacements from -12:59 to +14:59.
    if (negative ? total > 12 * 60 + 59 : total > 14 * 60 + 59)
        return std::nullopt;
    // The sign is kept apart until here because "-00:30" has zero hours, which could not carry it.
    return negative ? -total : total;
}

std::string formatZoneOffset(int minutes)
{
    char buffer[16];
    // Splitting the magnitude keeps the minus sign out of the minutes: -330 becomes "-05:30".
    const int magnitude = minutes < 0 ? -minutes : minutes;
    std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return buffer;
}

bool DateTimeValue::isValid() const
{
    // 1582-10-05 to 1582-10-14 do not exist: the Gregorian calendar starts on the 15th.
    return year >= -4712 && year <= 9999 && year != 0 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month) && (year != 1582 || month != 10 || day <= 4 || day >= 15) && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && nanos < 1000000000u;
}

std::optional<DateTimeValue> DateTimeValue::parse(std::string_view text)
{
    DateTimeValue value;
    std::size_t pos = 0;
    skipBlanks(text, pos);
    bool negativeYear = false;
    if (pos < text.size() && text[pos] == '-') {
        negativeYear = true;
        ++pos;
    }
    long long number = 0;
    // Exactly four digits are needed, so a year such as 44 has to be written "0044".
    if (!readNumber(text, pos, 4, 4, number))
        return std::nullopt;
    value.year = static_cast<int>(negativeYear ? -number : number);
    if (pos >= text.size() || text[pos] != '-')
        return std::nullopt;
    ++pos;
    if (!readNumber(text, pos, 2, 2, number))
        return std::nullopt;
    value.month = static_cast<int>(number);
    if (pos >= text.size() || text[pos] != '-')
        return std::nullopt;
    ++pos;
    if (!readNumber(text, pos, 2, 2, number))
        return std::nullopt;
    value.day = static_cast<int>(number);
    if (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T')) {
        // A blank after the date may introduce a time or a zone. If no digit follows, as in
        // "2024-05-01 +02:00", the position goes back and the rest is read as a zone.
        const std::size_t save = pos;
        ++pos;
        if (pos < text.size() && isDigit(text[pos])) {
            if (!readNumber(text, pos, 2, 2, number))
                return std::nullopt;
            value.hour = static_cast<int>(number);
            if (pos >= text.size() || text[pos] != ':')
                return std::nullopt;
            ++pos;
            if (!readNumber(text, pos, 2, 2, number))
                return std::nullopt;
            value.minute = static_cast<int>(number);
            // Seconds may be left out, but an hour needs its minutes.
            if (pos < text.size() && text[pos] == ':') {
                ++pos;
                if (!readNumber(text, pos, 2, 2, number))
                    return std::nullopt;
                value.second = static_cast<int>(number);
                if (pos < text.size() && text[pos] == '.') {
                    ++pos;
                    if (!readFraction(text, pos, value.nanos))
                        return std::nullopt;
                }
            }
        } else {
            pos = save;
        }
    }
    skipBlanks(text, pos);
    if (pos < text.size()) {
        const auto zone = parseZoneOffset(text.substr(pos));
        if (!zone)
            return std::nullopt;
        value.hasZone = true;
        value.zoneMinutes = *zone;
    }
    // Field ranges are tested here, once everything is read; "2023-02-29" gets this far and then
    // fails.
    if (!value.isValid())
        return std::nullopt;
    return value;
}

std::optional<DateTimeValue> DateTimeValue::fromDateBytes(const unsigned char* bytes)
{
    DateTimeValue value;
    // Both parts carry a bias of 100, and for years before 1 both are negative: bytes 53 and 88
    // give -47 * 100 - 12 = -4712.
    value.year = (bytes[0] - 100) * 100 + (bytes[1] - 100);
    value.month = bytes[2];
    value.day = bytes[3];
    // The time bytes are stored one higher than their values, so a zero byte becomes -1 and
    // isValid rejects it.
    value.hour = bytes[4] - 1;
    value.minute = bytes[5] - 1;
    value.second = bytes[6] - 1;
    if (!value.isValid())
        return std::nullopt;
    return value;
}

std::optional<DateTimeValue> DateTimeValue::fromTimestampBytes(const unsigned char* bytes, std::size_t length)
{
    if (length < 7)
        return std::nullopt;
    auto value = fromDateBytes(bytes);
    // With 7 to 10 bytes the value is taken as a date without fraction, and nanos stays 0.
    if (value && length >= 11)
        value->nanos = getBigEndian(bytes + 7);
    // The first check ran before the fraction was read, so this one catches nanos of a billion or
    // more.
    if (value && !value->isValid())
        return std::nullopt;
    return value;
}

std::string DateTimeValue::toText(bool withFraction) const
{
    char buffer[64];
    // The sign is written separately because "%04d" would count it in the width: -44 must give
    // "-0044", with the four digits parse expects.
    int length = std::snprintf(buffer, sizeof buffer, "%s%04d-%02d-%02d %02d:%02d:%02d", year < 0 ? "-" : "",
                               year < 0 ? -year : year, month, day, hour, minute, second);
    std::string text(buffer, static_cast<std::size_t>(length));
    if (withFraction) {
        length = std::snprintf(buffer, sizeof buffer, ".%09u", static_cast<unsigned>(nanos));
        text.append(buffer, static_cast<std::size_t>(length));
    }
    if (hasZone) {
        text += ' ';
        text += formatZoneOffset(zoneMinutes);
    }
    return text;
}

void DateTimeValue::toDateBytes(unsigned char* out) const
{
    // Century and year of the century by truncating division, each biased by 100.
    out[0] = static_cast<unsigned char>(year / 100 + 100);
    out[1] = static_cast<unsigned char>(year % 100 + 100);
    out[2] = static_cast<unsigned char>(month);
    out[3] = static_cast<unsigned char>(day);
    // One is added to each time part, so midnight is stored as 1, 1, 1.
    out[4] = static_cast<unsigned char>(hour + 1);
    out[5] = static_cast<unsigned char>(minute + 1);
    out[6] = static_cast<unsigned char>(second + 1);
}

void DateTimeValue::toTimestampBytes(unsigned char* out) const
{
    toDateBytes(out);
    putBigEndian(out + 7, nanos);
}

void DateTimeValue::toTimestampTzBytes(unsigned char* out) const
{
    // The stored fields are in UTC and the displacement follows them. A value without a zone is
    // taken as UTC, so its fields do not change.
    const DateTimeValue utc = atZone(0);
    utc.toTimestampBytes(out);
    const int zone = hasZone ? zoneMinutes : 0;
    const int magnitude = zone < 0 ? -zone : zone;
    // Hours and minutes both carry the sign: -330 is stored as -5 + 20 = 15 and -30 + 60 = 30.
    const int zoneHours = zone < 0 ? -(magnitude / 60) : magnitude / 60;
    const int zoneMins = zone < 0 ? -(magnitude % 60) : magnitude % 60;
    out[11] = static_cast<unsigned char>(zoneHours + 20);
    out[12] = static_cast<unsigned char>(zoneMins + 60);
}

long long DateTimeValue::epochDay() const
{
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

long long DateTimeValue::epochSeconds() const
{
    // Counts the fields as they stand, without applying the zone; atZone accounts for the
    // displacement itself.
    return epochDay() * 86400 + hour * 3600 + minute * 60 + second;
}

DateTimeValue DateTimeValue::fromEpochSeconds(long long seconds, std::uint32_t nanos)
{
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Division truncates towards zero, so a negative remainder borrows a day: -1 second becomes
    // day -1 and second 86399, that is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    DateTimeValue value;
    civilFromDays(days, value.year, value.month, value.day);
    value.hour = static_cast<int>(rest / 3600);
    value.minute = static_cast<int>(rest / 60 % 60);
    value.second = static_cast<int>(rest % 60);
    value.nanos = nanos;
    return value;
}

DateTimeValue DateTimeValue::atZone(int targetMinutes) const
{
    const int zone = hasZone ? zoneMinutes : 0;
    // Shifts by the difference of the two displacements: 12:00 at +02:00 moved to 0 changes by
    // -7200 seconds and reads 10:00.
    DateTimeValue shifted = fromEpochSeconds(epochSeconds() + (targetMinutes - zone) * 60LL, nanos);
    shifted.hasZone = hasZone;
    shifted.zoneMinutes = targetMinutes;
    return shifted;
}

std::optional<IntervalYearMonth> IntervalYearMonth::parse(std::string_view text)
{
    IntervalYearMonth value;
    std::size_t pos = 0;
    skipBlanks(text, pos);
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        // The sign lives in its own field so that "-0-06" keeps it although the years are zero.
        value.negative = text[pos] == '-';
        ++pos;
    }
    long long number = 0;
    if (!readNumber(text, pos, 1, 9, number))
        return std::nullopt;
    value.years = number;
    // The months are optional and limited to 11, so "+5" means five years and "+1-12" is rejected.
    if (pos < text.size() && text[pos] == '-') {
        ++pos;
        if (!readNumber(text, pos, 1, 2, number) || number > 11)
            return std::nullopt;
        value.months = static_cast<int>(number);
    }
    skipBlanks(text, pos);
    if (pos != text.size())
        return std::nullopt;
    return value;
}

std::string IntervalYearMonth::toText(int leading) const
{
    char buffer[40];
    // The leading precision is a minimum width: years with more digits are written in full.
    std::snprintf(buffer, sizeof buffer, "%c%0*lld-%02d", negative ? '-' : '+', leading, years, months);
    return buffer;
}

std::string IntervalYearMonth::toText() const
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%c%lld-%02d", negative ? '-' : '+', years, months);
    return buffer;
}

void IntervalYearMonth::toBytes(unsigned char* out) const
{
    const long long signedYears = negative ? -years : years;
    const int signedMonths = negative ? -months : months;
    // The bias of 0x80000000 makes negative years sort below positive ones: 2 is stored as 80 00
    // 00 02 and -2 as 7F FF FF FE. Months use a bias of 60 in the same way.
    putBigEndian(out, static_cast<std::uint32_t>(signedYears + 0x80000000LL));
    out[4] = static_cast<unsigned char>(signedMonths + 60);
}

std::optional<IntervalDaySecond> IntervalDaySecond::parse(std::string_view text)
{
    IntervalDaySecond value;
    std::size_t pos = 0;
    skipBlanks(text, pos);
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        value.negative = text[pos] == '-';
        ++pos;
    }
    long long number = 0;
    if (!readNumber(text, pos, 1, 9, number))
        return std::nullopt;
    value.days = number;
    // The parts are nested, so the text may end after the days, hours, minutes or seconds, but a
    // later part needs the ones before it.
    if (pos < text.size() && text[pos] == ' ') {
        ++pos;
        if (!readNumber(text, pos, 1, 2, number) || number > 23)
            return std::nullopt;
        value.hours = static_cast<int>(number);
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!readNumber(text, pos, 1, 2, number) || number > 59)
                return std::nullopt;
            value.minutes = static_cast<int>(number);
            if (pos < text.size() && text[pos] == ':') {
                ++pos;
                if (!readNumber(text, pos, 1, 2, number) || number > 59)
                    return std::nullopt;
                value.seconds = static_cast<int>(number);
                if (pos < text.size() && text[pos] == '.') {
                    ++pos;
                    if (!readFraction(text, pos, value.nanos))
                        return std::nullopt;
                }
            }
        }
    }
    skipBlanks(text, pos);
    if (pos != text.size())
        return std::nullopt;
    return value;
}

std::string IntervalDaySecond::toText() const
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%c%lld %02d:%02d:%02d.%09u", negative ? '-' : '+', days, hours, minutes,
                  seconds, static_cast<unsigned>(nanos));
    return buffer;
}

IntervalDaySecond IntervalDaySecond::rounded(int fraction) const
{
    // The unit is the value in nanoseconds of the last kept digit: 1000 for 6 digits, and 1 for 9,
    // which changes nothing.
    std::uint32_t unit = 1;
    for (int k = fraction; k < 9; ++k)
        unit *= 10;
    IntervalDaySecond out = *this;
    // Works on the magnitude, so negative intervals round half away from zero as well. The sum
    // stays below 1.5 billion and fits in 32 bits.
    out.nanos = (nanos + unit / 2) / unit * unit;
    if (out.nanos >= 1000000000u) {
        out.nanos -= 1000000000u;
        // The whole time is rebuilt in seconds so that the carry reaches the days: 0
        // 23:59:59.9999999 at 6 digits becomes 1 00:00:00.
        long long total = ((days * 24 + hours) * 60 + minutes) * 60 + seconds + 1;
        out.seconds = static_cast<int>(total % 60);
        total /= 60;
        out.minutes = static_cast<int>(total % 60);
        total /= 60;
        out.hours = static_cast<int>(total % 24);
        out.days = total / 24;
    }
    return out;
}

std::string IntervalDaySecond::toText(int leading, int fraction) const
{
    char buffer[80];
    int length = std::snprintf(buffer, sizeof buffer, "%c%0*lld %02d:%02d:%02d", negative ? '-' : '+', leading, days,
                               hours, minutes, seconds);
    if (fraction > 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%09u", static_cast<unsigned>(nanos));
        // Prints the first digits of the nine and cuts the rest, so 123456789 at 3 digits gives
        // ".123". A caller that wants rounding has to call rounded first.
        length +=
            std::snprintf(buffer + length, sizeof buffer - static_cast<std::size_t>(length), ".%.*s", fraction, digits);
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

void IntervalDaySecond::toBytes(unsigned char* out) const
{
    // The sign goes into every field, not just the days: minus 1 day 12 hours stores -1 +
    // 0x80000000 and -12 + 60 = 48.
    const int sign = negative ? -1 : 1;
    putBigEndian(out, static_cast<std::uint32_t>(sign * days + 0x80000000LL));
    out[4] = static_cast<unsigned char>(sign * hours + 60);
    out[5] = static_cast<unsigned char>(sign * minutes + 60);
    out[6] = static_cast<unsigned char>(sign * seconds + 60);
    // nanos is widened to a signed type first, since multiplying the unsigned value by -1 would
    // wrap around.
    putBigEndian(out + 7, static_cast<std::uint32_t>(sign * static_cast<long long>(nanos) + 0x80000000LL));
}

} // namespace oraemu
