/*
 * Converts between Julian day numbers and calendar dates, Julian up to 1582-10-04 and Gregorian
 * from 1582-10-15, and formats and parses dates and timestamps. Years have no zero: 1 follows -1.
 * toDays and timeToSeconds check their input and return codes that getErrorMessage puts into
 * words; dateToDays and toDate calculate without reporting errors. Timestamps are kept in UTC with
 * a displacement, so makeTimestamp shifts local time to UTC and localDay shifts it back. format
 * fills a Fields value, and a Formatter writes it as the format string directs.
 */
#include "dbi/GregorianCalendar.h"

#include "dbi/Date.h"
#include "dbi/DecimalText.h"
#include "dbi/SQLException.h"
#include "dbi/TextScanner.h"
#include "dbi/Timestamp.h"

#include "foundation/util/CharClass.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace dbi {

namespace {

constexpr int kMinYear = -4713;
constexpr int kMaxYear = 9999;
constexpr int kSecondsPerDay = 86400;
// Characters kept free at the end of a format buffer: the longest conversion and the NUL.
constexpr unsigned kFormatReserve = 12;

// %Y writes no sign, so %e marks years before 1; %* stops it from writing two blanks for the
// others. 15 March of year -44 gives "0044-03-15bc".
constexpr const wchar_t* kDefaultDateFormat = L"%Y-%m-%d%*%e%R";
constexpr const wchar_t* kDefaultTimestampFormat = L"%Y-%m-%d%*%e %T %z%R";
constexpr const wchar_t* kIsoMessage =
    L"String is not a valid ISO 8601 timestamp (expected format: YYYY-MM-DDThh:mm:ss[.fff] [+|-]hh:mm)";

constexpr std::wstring_view kWeekdays[] = {L"sunday",   L"monday", L"tuesday", L"wednesday",
                                           L"thursday", L"friday", L"saturday"};
constexpr std::wstring_view kWeekdaysShort[] = {L"sun", L"mon", L"tue", L"wed", L"thu", L"fri", L"sat"};
constexpr std::wstring_view kMonths[] = {L"january", L"february", L"march",     L"april",   L"may",      L"june",
                                         L"july",    L"august",   L"september", L"october", L"november", L"december"};
constexpr std::wstring_view kMonthsShort[] = {L"jan", L"feb", L"mar", L"apr", L"may", L"jun",
                                              L"jul", L"aug", L"sep", L"oct", L"nov", L"dec"};

[[noreturn]] void raise(const wchar_t* message)
{
    throw SQLException(message, 0, std::wstring());
}

// Rounds down where plain division truncates, for a positive divisor: -1 by 86400 gives -1 with
// remainder 86399, the last second of the previous day.
int floorDiv(long long value, int divisor, int& remainder)
{
    long long quotient = value / divisor;
    long long rest = value % divisor;
    if (rest < 0) {
        --quotient;
        rest += divisor;
    }
    remainder = static_cast<int>(rest);
    return static_cast<int>(quotient);
}

// The runtime's standard offset: seconds west of UTC, without daylight saving.
long standardOffset() noexcept
{
    // tzset sets timezone from the environment. The value counts west of UTC, so callers negate it
    // before adding it.
    tzset();
    return timezone;
}

// The broken-down value that the format language writes.
struct Fields {
    int year = 0;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    unsigned nanoseconds = 0;
    int tzd = 0;
    // Index into the weekday tables, 0 for Sunday.
    int weekday = 0;
    int yearDay = 1;
};

enum class Pad { Zero, Blank, None };
enum class Case { Capitalised, Upper, Stored };

// Refers to the fields and the output without copying them, so both must outlive it. A pad or case
// setting holds for the conversions after it until another one replaces it.
class Formatter {
public:
    Formatter(const Fields& fields, std::wstring& out) : fields_(fields), out_(out) {}

    // Applies the format until it ends or fewer than the reserved characters are left.
    void run(const wchar_t* format, unsigned limit)
    {
        for (const wchar_t* pos = format; *pos != L'\0' && out_.size() < limit; ++pos) {
            if (*pos != L'%') {
                out_.push_back(*pos);
                continue;
            }
            // A lone '%' at the end is written as it is, because convert needs a character after
            // it.
            if (pos[1] == L'\0') {
                out_.push_back(L'%');
                break;
            }
            convert(*++pos);
        }
        // Trimming waits for the finished text, so %R and %L may stand anywhere in the format,
        // provided the length limit does not end the loop before them.
        if (trimRight_) {
            const auto end = std::find_if_not(out_.rbegin(), out_.rend(), orvo::util::isSpace);
            out_.erase(end.base(), out_.end());
        }
        if (trimLeft_) {
            const auto begin = std::find_if_not(out_.begin(), out_.end(), orvo::util::isSpace);
            out_.erase(out_.begin(), begin);
        }
    }

private:
    void number(long long value, int width)
    {
        switch (pad_) {
        case Pad::Zero:
            appendDecimal(out_, value, width, L'0');
            break;
        case Pad::Blank:
            appendDecimal(out_, value, width, L' ');
            break;
        case Pad::None:
            appendDecimal(out_, value);
            break;
        }
    }

    // A name from the lower-case tables; capitalisedAsStored is set for bc, ad, am and pm.
    void name(std::wstring_view text, std::size_t width, bool capitalisedAsStored = false)
    {
        // Earlier output must keep its case, so only the text from here on is changed.
        const std::size_t start = out_.size();
        out_.append(text);
        if (caseMode_ == Case::Upper) {
            for (std::size_t idx = start; idx < out_.size(); ++idx)
                out_[idx] = orvo::util::toUpper(out_[idx]);
        } else if (caseMode_ == Case::Capitalised && !capitalisedAsStored && out_.size() > start) {
            out_[start] = orvo::util::toUpper(out_[start]);
        }
        // Names are padded on the right, unlike numbers: "may" in width 9 gets six blanks.
        if (pad_ != Pad::None && text.size() < width)
            out_.append(width - text.size(), L' ');
    }

    void time(int hour, bool trailingBlank)
    {
        const Fields& f = fields_;
        // After %*, exact midnight writes nothing; nanoseconds are not considered. At other times
        // %* still gives a two-digit hour.
        if (pad_ == Pad::None && f.hour == 0 && f.minute == 0 && f.second == 0)
            return;
        appendDecimal(out_, hour, 2, pad_ == Pad::Blank ? L' ' : L'0');
        out_.push_back(L':');
        appendDecimal(out_, f.minute, 2);
        out_.push_back(L':');
        appendDecimal(out_, f.second, 2);
        if (trailingBlank)
            out_.push_back(L' ');
    }

    // Hours 0 and 12 both become 12, and 13 becomes 1.
    int hour12() const { return fields_.hour % 12 == 0 ? 12 : fields_.hour % 12; }
    std::wstring_view meridiem() const { return fields_.hour < 12 ? L"am" : L"pm"; }

    // Settings only change the state, other conversions append to out_. The longest output is the
    // 11 characters of %t, such as "12:34:56 am", which kFormatReserve covers together with the
    // NUL. A longer conversion needs a larger reserve, or applyFormat may cut it.
    void convert(wchar_t conversion)
    {
        const Fields& f = fields_;
        const int absYear = f.year < 0 ? -f.year : f.year;
        switch (conversion) {
        case L'0':
            pad_ = Pad::Zero;
            break;
        case L'#':
            pad_ = Pad::Blank;
            break;
        case L'*':
            pad_ = Pad::None;
            break;
        case L'i':
            caseMode_ = Case::Capitalised;
            break;
        case L'u':
            caseMode_ = Case::Upper;
            break;
        case L'l':
            caseMode_ = Case::Stored;
            break;
        case L'R':
            trimRight_ = true;
            break;
        case L'L':
            trimLeft_ = true;
            break;
        case L'Y':
            // The sign is dropped, so a format needs %e, %E or %s to tell years before 1 apart.
            number(absYear, 4);
            break;
        case L'y':
            number(absYear % 100, 2);
            break;
        case L'm':
            number(f.month, 2);
            break;
        case L'd':
            number(f.day, 2);
            break;
        case L'H':
            number(f.hour, 2);
            break;
        case L'M':
            number(f.minute, 2);
            break;
        case L'S':
            number(f.second, 2);
            break;
        case L'I':
            number(hour12(), 2);
            break;
        case L'j':
            number(f.yearDay, 3);
            break;
        case L'T':
            time(f.hour, false);
            break;
        case L't':
            time(hour12(), true);
            name(meridiem(), 0, true);
            break;
        case L'p':
            name(meridiem(), 0, true);
            break;
        case L'a':
            name(kWeekdaysShort[f.weekday], 0);
            break;
        case L'b':
            name(kMonthsShort[f.month - 1], 0);
            break;
        case L'A':
            name(kWeekdays[f.weekday], 9);
            break;
        case L'B':
            name(kMonths[f.month - 1], 9);
            break;
        case L'w':
            out_.push_back(static_cast<wchar_t>(L'0' + f.weekday));
            break;
        case L'e':
            // Other years get two blanks, which keeps columns aligned, or nothing after %*.
            name(f.year < 0 ? L"bc" : L"", 2, true);
            break;
        case L'E':
            name(f.year < 0 ? L"bc" : L"ad", 0, true);
            break;
        case L's':
            if (f.year < 0)
                out_.push_back(L'-');
            else if (pad_ != Pad::None)
                out_.push_back(L' ');
            break;
        case L'f':
            // Whole seconds write nothing, others nine digits: 5000 gives ".000005000".
            if (f.nanoseconds != 0) {
                out_.push_back(L'.');
                appendDecimal(out_, f.nanoseconds, 9);
            }
            break;
        case L'z': {
            // Splitting the magnitude keeps the sign out of the minutes: -19800 gives "-05:30".
            const int magnitude = f.tzd < 0 ? -f.tzd : f.tzd;
            out_.push_back(f.tzd < 0 ? L'-' : L'+');
            appendDecimal(out_, magnitude / 3600, 2);
            out_.push_back(L':');
            appendDecimal(out_, magnitude % 3600 / 60, 2);
            break;
        }
        case L'%':
            out_.push_back(L'%');
            break;
        default:
            // An unknown conversion is written back unchanged with its percent sign.
            out_.push_back(L'%');
            out_.push_back(conversion);
            break;
        }
    }

    const Fields& fields_;
    std::wstring& out_;
    Pad pad_ = Pad::Zero;
    Case caseMode_ = Case::Capitalised;
    bool trimRight_ = false;
    bool trimLeft_ = false;
};

// Returns the length without the NUL. The text grows only while it is shorter than size - 12: with
// size 22 the format "%Y-%m-%d" fits whole, with 20 it stops after "2024-03-", and with 12 or less
// the text is empty.
unsigned applyFormat(wchar_t* buffer, unsigned size, const Fields& fields, const wchar_t* format)
{
    if (size == 0)
        return 0;
    std::wstring text;
    Formatter(fields, text).run(format, size > kFormatReserve ? size - kFormatReserve : 0);
    const auto length = static_cast<unsigned>(std::min<std::size_t>(text.size(), size - 1));
    std::copy_n(text.data(), length, buffer);
    buffer[length] = L'\0';
    return length;
}

} // namespace

GregorianCalendar::GregorianCalendar()
    : daysPriorCutover_(2299160), skippedDays_(10), cutoverYear_(1582), cutoverMonth_(10), cutoverDay_(4)
{
    // dateToDays switches calendars by the date and toDate by the day number, so both must name
    // the same last Julian day.
    if (julianCalendarToDays(cutoverYear_, cutoverMonth_, cutoverDay_) != daysPriorCutover_)
        throw std::logic_error("GregorianCalendar: inconsistent cut-over day");
    setDateFormat(kDefaultDateFormat);
    setTimestampFormat(kDefaultTimestampFormat);
}

GregorianCalendar::GregorianCalendar(const GregorianCalendar& other) = default;

GregorianCalendar::~GregorianCalendar() = default;

// One shared object, created by the first call; clone gives a caller a calendar of its own.
GregorianCalendar& GregorianCalendar::getInstance()
{
    static GregorianCalendar instance;
    return instance;
}

std::unique_ptr<Calendar> GregorianCalendar::clone() const
{
    return std::make_unique<GregorianCalendar>(*this);
}

// Codes 1 to 3 come from toDays and 4 to 6 from timeToSeconds, so the numbers must be changed
// together.
const wchar_t* GregorianCalendar::getErrorMessage(int code) noexcept
{
    switch (code) {
    case 0:
        return L"OK";
    case 1:
        return L"Year must be in range -4713 to 9999 and not zero";
    case 2:
        return L"Month must be in range 1 to 12";
    case 3:
        return L"Day must be in range 1 to end of month";
    case 4:
        return L"Hour must be in range 0 to 23";
    case 5:
        return L"Minute must be in range 0 to 59";
    case 6:
        return L"Second must be in range 0 to 59";
    default:
        return L"";
    }
}

// Years start in March, which puts the leap day last, and are shifted to stay positive; negative
// years add one more because there is no year 0. (153 * march + 2) / 5 counts the days before the
// month: 0 for March, 31 for April, 61 for May. 1582-10-04 gives 214 + 2331025 + 4 - 32083 =
// 2299160.
int GregorianCalendar::julianCalendarToDays(int year, int month, int day) const noexcept
{
    int shifted = year + (year < 0 ? 4801 : 4800);
    int march = month - 3;
    if (month < 3) {
        march = month + 9;
        --shifted;
    }
    return (153 * march + 2) / 5 + shifted * 1461 / 4 + day - 32083;
}

// Works like the Julian form but counts centuries apart, so that only every fourth one keeps its
// leap day. 1582-10-15 gives 29950 + 2301027 + 214 + 15 - 32045 = 2299161, directly after the last
// Julian day.
int GregorianCalendar::gregorianCalendarToDays(int year, int month, int day) const noexcept
{
    int shifted = year + (year < 0 ? 4801 : 4800);
    int march = month - 3;
    if (month < 3) {
        march = month + 9;
        --shifted;
    }
    return (shifted % 100) * 1461 / 4 + (shifted / 100) * 146097 / 4 + (153 * march + 2) / 5 + day - 32045;
}

// Dates from 1582-10-15 on are Gregorian. The skipped dates fall to the Julian rule and so
// land after the cut-over, which keeps month arithmetic moving forward through October 1582.
int GregorianCalendar::dateToDays(int year, int month, int day) const noexcept
{
    // For example, 1582-10-10 gives 2299166, the same number as 1582-10-20.
    const bool gregorian = year > cutoverYear_ || (year == cutoverYear_ && month > cutoverMonth_) ||
                           (year == cutoverYear_ && month == cutoverMonth_ && day > cutoverDay_ + skippedDays_);
    return gregorian ? gregorianCalendarToDays(year, month, day) : julianCalendarToDays(year, month, day);
}

// The first failing check decides the code, and days is set only on success. 1582-10-05 to
// 1582-10-14 fail with 3, although dateToDays would give them a number.
int GregorianCalendar::toDays(int year, int month, int day, int& days) const noexcept
{
    if (year < kMinYear || year > kMaxYear || year == 0)
        return 1;
    if (month < 1 || month > 12)
        return 2;
    if (day < 1 || day > daysInMonth(year, month))
        return 3;
    if (year == cutoverYear_ && month == cutoverMonth_ && day > cutoverDay_ && day <= cutoverDay_ + skippedDays_)
        return 3;
    days = dateToDays(year, month, day);
    return 0;
}

void GregorianCalendar::toDate(int days, int& year, int& month, int& day) const noexcept
{
    // Day 0 is exactly -4713-01-01; negative days are clamped to it.
    if (days <= 0) {
        year = kMinYear;
        month = 1;
        day = 1;
        return;
    }
    long long a = 0;
    long long c = 0;
    if (days <= daysPriorCutover_) {
        // Counting in quarter days makes the quotient by 1461 the shifted March year and the
        // remainder the position in it. Day 2299160 gives a = 9324971, c = 6382 and day 218 of the
        // March year, which is 4 October 1582.
        a = 4LL * days + 128331;
        c = a / 1461;
    } else {
        // Centuries are split off first and the rest is handled as above. Day 2299161 gives 63
        // centuries, c = 6382 and day 229, which is 15 October 1582.
        const long long t = 4LL * days + 128179;
        const long long centuries = t / 146097;
        a = 4 * ((t % 146097) / 4) + 3;
        c = a / 1461 + 100 * centuries;
    }
    const long long dayOfMarchYear = (a % 1461) / 4 + 1;
    const long long q = 5 * dayOfMarchYear - 3;
    const long long monthIndex = q / 153;
    day = static_cast<int>((q % 153) / 5 + 1);
    // Index 0 is March, so 10 and 11 are January and February of the following calendar year.
    if (monthIndex >= 10) {
        month = static_cast<int>(monthIndex - 9);
        ++c;
    } else {
        month = static_cast<int>(monthIndex + 3);
    }
    year = static_cast<int>(c - 4800);
    // Skips the missing year 0: c = 4800 becomes -1, the reverse of the 4801 added in the other
    // direction.
    if (year < 1)
        year = static_cast<int>(c - 4801);
}

// The Julian rule holds up to 1582, so 1500 is a leap year and 1700 is not. Negative years are
// moved by one, which makes -1, -5 and -4713 leap years.
bool GregorianCalendar::isLeapYear(int year) const noexcept
{
    if (year > cutoverYear_)
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year >= 1)
        return year % 4 == 0;
    return (year + 1) % 4 == 0;
}

// October 1582 counts as 31 because its last day keeps that number; toDays refuses the missing
// dates itself.
int GregorianCalendar::daysInMonth(int year, int month) const noexcept
{
    constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : kLengths[month - 1];
}

int GregorianCalendar::dayOfYear(int days) const noexcept
{
    int year = 0;
    int month = 0;
    int day = 0;
    toDate(days, year, month, day);
    // Subtracting day numbers leaves out the dates missing in 1582, so 1582-12-31 is day 355.
    // Negative days count as 0 to match the clamping in toDate.
    return (days < 0 ? 0 : days) - dateToDays(year, 1, 1) + 1;
}

int GregorianCalendar::lastDayOfMonth(int days) const noexcept
{
    int year = 0;
    int month = 0;
    int day = 0;
    toDate(days, year, month, day);
    return dateToDays(year, month, daysInMonth(year, month));
}

// The last day of a month stays the last: one month after 2023-02-28 is 2023-03-31. Other days are
// kept or cut to the new month's length, so 2024-01-30 becomes 2024-02-29.
int GregorianCalendar::addMonths(int months, int days) const
{
    int year = 0;
    int month = 0;
    int day = 0;
    toDate(days, year, month, day);
    const int length = daysInMonth(year, month);
    // Count years astronomically (1 BC is 0) so that a step across the missing year 0 is one year.
    long long astronomical = year < 0 ? year + 1 : year;
    astronomical += months / 12;
    // The remainder has the sign of months, so newMonth lies between -10 and 23 and a single
    // correction by 12 is enough.
    int newMonth = month + months % 12;
    if (newMonth > 12) {
        newMonth -= 12;
        ++astronomical;
    } else if (newMonth < 1) {
        newMonth += 12;
        --astronomical;
    }
    // Back to years without a zero. One month after December of year -1 is astronomical year 0 +
    // 1, January of year 1.
    const long long newYear = astronomical <= 0 ? astronomical - 1 : astronomical;
    if (newYear < kMinYear)
        raise(L"GregorianCalendar::addMonths(): year less than minimum allowed");
    if (newYear > kMaxYear)
        raise(L"GregorianCalendar::addMonths(): year exceeds maximum allowed");
    const int newLength = daysInMonth(static_cast<int>(newYear), newMonth);
    const int newDay = day == length || newLength < day ? newLength : day;
    return dateToDays(static_cast<int>(newYear), newMonth, newDay);
}

// Gives the days to the next target, 1 to 7 when weekday is also within 1 to 7, which is not
// checked. The same weekday gives 7, and from 6 to 2 it is -4 + 7 = 3.
int GregorianCalendar::nextWeekDay(int weekday, int target) const
{
    if (target < 1 || target > 7)
        raise(L"GregorianCalendar::nextWeekDay(): not a valid day of the week");
    const int distance = target - weekday;
    return target <= weekday ? distance + 7 : distance;
}

// seconds is set only on success; a leap second, 60, is refused with code 6.
int GregorianCalendar::timeToSeconds(int hour, int minute, int second, int& seconds) const noexcept
{
    if (hour < 0 || hour > 23)
        return 4;
    if (minute < 0 || minute > 59)
        return 5;
    if (second < 0 || second > 59)
        return 6;
    seconds = (hour * 60 + minute) * 60 + second;
    return 0;
}

void GregorianCalendar::secondsToTime(int seconds, int& hour, int& minute, int& second) const noexcept
{
    // Values outside one day, negative ones included, become 23:59:59.
    if (seconds < 0 || seconds >= kSecondsPerDay)
        seconds = kSecondsPerDay - 1;
    hour = seconds / 3600;
    minute = seconds % 3600 / 60;
    second = seconds % 60;
}

// On an error code the date keeps its old value.
int GregorianCalendar::makeDate(Date& date, int year, int month, int day) const
{
    int days = 0;
    const int code = toDays(year, month, day, days);
    if (code == 0)
        date = Date(days);
    return code;
}

// offset is added to the local time to reach UTC, so it has the opposite sign of the displacement.
// 00:30 with offset -3600 gives -1800 seconds, which is second 84600 of the previous day. Bad
// fields return a code, but DateTime still raises SQLException at the ends of its range, as for
// 9999-12-31 12:00 with offset 0.
int GregorianCalendar::makeTimestamp(Timestamp& timestamp, int tzd, int offset, int year, int month, int day, int hour,
                                     int minute, int second, unsigned nanoseconds) const
{
    int days = 0;
    int code = toDays(year, month, day, days);
    if (code != 0)
        return code;
    int seconds = 0;
    code = timeToSeconds(hour, minute, second, seconds);
    if (code != 0)
        return code;
    int rest = 0;
    const int shift = floorDiv(static_cast<long long>(seconds) + offset, kSecondsPerDay, rest);
    timestamp = Timestamp(DateTime(days + shift, rest, nanoseconds), tzd);
    return 0;
}

Timestamp GregorianCalendar::makeTimestamp(int tzd, int offset, int year, int month, int day, int hour, int minute,
                                           int second, unsigned nanoseconds) const
{
    Timestamp timestamp;
    const int code = makeTimestamp(timestamp, tzd, offset, year, month, day, hour, minute, second, nanoseconds);
    if (code != 0)
        raise(getErrorMessage(code));
    return timestamp;
}

// std::tm counts years from 1900 and months from 0. Its weekday, day of year and daylight flag are
// ignored.
Timestamp GregorianCalendar::fromTm(const std::tm& time, int tzd, int offset) const
{
    return makeTimestamp(tzd, offset, time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min,
                         time.tm_sec, 0);
}

// A null date reads as day 0 and so gives -4713-01-01.
void GregorianCalendar::breakDown(const Date& date, int& year, int& month, int& day) const noexcept
{
    toDate(date.getDay(), year, month, day);
}

// The offset, in seconds east of UTC, can move the day: 82800 seconds plus 7200 is second 3600 of
// the next day. floorDiv keeps seconds within 0 to 86399, as secondsToTime needs.
void GregorianCalendar::localDay(const Timestamp& timestamp, int offset, int& day, int& seconds) const noexcept
{
    int utcDay = 0;
    int utcSeconds = 0;
    unsigned nanoseconds = 0;
    timestamp.get(utcDay, utcSeconds, nanoseconds);
    day = utcDay + floorDiv(static_cast<long long>(utcSeconds) + offset, kSecondsPerDay, seconds);
}

void GregorianCalendar::breakDown(const Timestamp& timestamp, int offset, int& year, int& month, int& day, int& hour,
                                  int& minute, int& second, unsigned& nanoseconds) const noexcept
{
    int days = 0;
    int seconds = 0;
    localDay(timestamp, offset, days, seconds);
    toDate(days, year, month, day);
    secondsToTime(seconds, hour, minute, second);
    // localDay does not hand back the nanoseconds, so they are read again; an offset in whole
    // seconds leaves them unchanged.
    int utcDay = 0;
    int utcSeconds = 0;
    timestamp.get(utcDay, utcSeconds, nanoseconds);
}

void GregorianCalendar::breakDown(const Timestamp& timestamp, int& year, int& month, int& day, int& hour, int& minute,
                                  int& second, unsigned& nanoseconds) const noexcept
{
    breakDown(timestamp, timestamp.getTZD(), year, month, day, hour, minute, second, nanoseconds);
}

void GregorianCalendar::breakDownLocal(const Timestamp& timestamp, int& year, int& month, int& day, int& hour,
                                       int& minute, int& second, unsigned& nanoseconds) const noexcept
{
    // Uses the machine's standard offset, so daylight saving is not applied.
    breakDown(timestamp, static_cast<int>(-standardOffset()), year, month, day, hour, minute, second, nanoseconds);
}

std::tm GregorianCalendar::makeTm(int day, int seconds) const noexcept
{
    std::tm result{};
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    toDate(day, year, month, dayOfMonth);
    result.tm_year = year - 1900;
    result.tm_mon = month - 1;
    result.tm_mday = dayOfMonth;
    secondsToTime(seconds, result.tm_hour, result.tm_min, result.tm_sec);
    // Day 0 is a Monday, so adding 1 makes Sunday 0.
    result.tm_wday = (day + 1) % 7;
    result.tm_yday = dayOfYear(day) - 1;
    tzset();
    result.tm_isdst = daylight;
    return result;
}

std::tm GregorianCalendar::toTm(const Date& date) const noexcept
{
    return makeTm(date.getDay(), 0);
}

std::tm GregorianCalendar::toTm(const Timestamp& timestamp, int offset) const noexcept
{
    int day = 0;
    int seconds = 0;
    localDay(timestamp, offset, day, seconds);
    return makeTm(day, seconds);
}

std::tm GregorianCalendar::toTm(const Timestamp& timestamp) const noexcept
{
    return toTm(timestamp, timestamp.getTZD());
}

std::tm GregorianCalendar::toTmLocal(const Timestamp& timestamp) const noexcept
{
    return toTm(timestamp, static_cast<int>(-standardOffset()));
}

// A null date gives an empty text and length 0. Without a format the calendar's own date format is
// used.
unsigned GregorianCalendar::format(wchar_t* buffer, unsigned size, const Date* date, const wchar_t* format) const
{
    if (date == nullptr || date->isNull()) {
        if (size > 0)
            buffer[0] = L'\0';
        return 0;
    }
    Fields fields;
    const int day = date->getDay();
    toDate(day, fields.year, fields.month, fields.day);
    fields.weekday = (day + 1) % 7;
    fields.yearDay = dayOfYear(day);
    return applyFormat(buffer, size, fields, format ? format : getDateFormat().c_str());
}

unsigned GregorianCalendar::format(wchar_t* buffer, unsigned size, const Timestamp* timestamp,
                                   const wchar_t* format) const
{
    if (timestamp == nullptr || timestamp->isNull()) {
        if (size > 0)
            buffer[0] = L'\0';
        return 0;
    }
    Fields fields;
    int day = 0;
    int seconds = 0;
    // The fields show local time at the timestamp's own displacement, the same one that %z writes.
    localDay(*timestamp, timestamp->getTZD(), day, seconds);
    toDate(day, fields.year, fields.month, fields.day);
    secondsToTime(seconds, fields.hour, fields.minute, fields.second);
    int utcDay = 0;
    int utcSeconds = 0;
    timestamp->get(utcDay, utcSeconds, fields.nanoseconds);
    fields.tzd = timestamp->getTZD();
    fields.weekday = (day + 1) % 7;
    fields.yearDay = dayOfYear(day);
    return applyFormat(buffer, size, fields, format ? format : getTimestampFormat().c_str());
}

// Empty text gives a null timestamp; text that does not fit raises SQLException. Blanks may stand
// between the parts. The time may be left out, and so may minutes, seconds and fraction from the
// right, but a time needs a zone: "2024-03-05T10Z" is accepted and "2024-03-05T10" is not.
Timestamp GregorianCalendar::parseTimestamp(const wchar_t* text) const
{
    if (*text == L'\0')
        return Timestamp();
    TextScanner scanner(text);
    const auto expect = [](bool condition) {
        if (!condition)
            raise(kIsoMessage);
    };
    // Reads blanks and then a number of 1 to maxDigits digits no greater than limit.
    const auto field = [&](int maxDigits, std::int32_t low, std::int32_t high) {
        std::int32_t value = 0;
        scanner.skipSpace();
        expect(scanner.readNumber(maxDigits, true, value) && value >= low && value <= high);
        return value;
    };
    const auto separator = [&](wchar_t ch) {
        scanner.skipSpace();
        return scanner.accept(ch);
    };

    scanner.skipSpace();
    bool negativeYear = false;
    if (!scanner.accept(L'+'))
        negativeYear = scanner.accept(L'-');
    // Year 0 passes here and is refused later by makeTimestamp.
    std::int32_t year = field(4, 0, 9999);
    if (negativeYear)
        year = -year;
    expect(year >= kMinYear);
    expect(separator(L'-'));
    const std::int32_t month = field(2, 1, 12);
    expect(separator(L'-'));
    // Only a coarse limit; toDays refuses 30 February later, with its own message.
    const std::int32_t day = field(2, 1, 31);

    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t nanoseconds = 0;
    std::int32_t tzd = 0;
    if (separator(L'T')) {
        hour = field(2, 0, 23);
        if (separator(L':')) {
            minute = field(2, 0, 59);
            if (separator(L':')) {
                second = field(2, 0, 59);
                if (separator(L'.')) {
                    scanner.skipSpace();
                    expect(scanner.readFraction(nanoseconds));
                }
            }
        }
        // separator has already skipped the blanks, so the tests that follow can look at the next
        // character directly.
        if (!separator(L'Z') && !scanner.accept(L'z')) {
            // Every displacement a timestamp holds is accepted: -12:59 to +14:59.
            bool negativeZone = false;
            if (!scanner.accept(L'+')) {
                expect(scanner.accept(L'-'));
                negativeZone = true;
            }
            const std::int32_t zoneHours = field(2, 0, negativeZone ? 12 : 14);
            std::int32_t zoneMinutes = 0;
            if (separator(L':'))
                zoneMinutes = field(2, 0, 59);
            // Applying the sign to the sum keeps it when the hours are zero: "-00:30" gives -1800.
            tzd = (zoneHours * 60 + zoneMinutes) * 60;
            if (negativeZone)
                tzd = -tzd;
        }
    }
    scanner.skipSpace();
    expect(scanner.atEnd());
    // The text holds local time, so the displacement is taken off to get UTC:
    // "2000-01-01T00:30+01:00" is stored as 23:30 of the day before.
    return makeTimestamp(tzd, -tzd, year, month, day, hour, minute, second, static_cast<unsigned>(nanoseconds));
}

} // namespace dbi
