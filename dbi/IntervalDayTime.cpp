/*
 * Turns day-time interval text into signed components and back. Parsing reads the sign once,
 * collects unsigned components, each behind its own separator, and applies the sign to all of them
 * at the end. Printing goes the other way: the sign comes from the total in days, is written once
 * in front and is multiplied out of each component.
 */
#include "dbi/IntervalDayTime.h"

#include "dbi/DecimalText.h"
#include "dbi/TextScanner.h"

#include <stdexcept>

namespace dbi {

namespace {

[[noreturn]] void throwInvalid()
{
    throw std::runtime_error("Not a valid day-time interval");
}

// Reads blanks, then one component no greater than limit.
void readComponent(TextScanner& scanner, int maxDigits, bool countLeadingZeros, std::int32_t limit, std::int32_t& value)
{
    scanner.skipSpace();
    if (!scanner.readNumber(maxDigits, countLeadingZeros, value) || value > limit)
        throwInvalid();
}

} // namespace

IntervalDayTime::IntervalDayTime(std::int32_t days, signed char hours, signed char minutes, signed char seconds,
                                 std::int32_t nanoseconds) noexcept
    : null_(0), hours_(hours), minutes_(minutes), seconds_(seconds), nanoseconds_(nanoseconds), days_(days)
{
}

IntervalDayTime::IntervalDayTime(const std::wstring& text) : IntervalDayTime(text.c_str()) {}

IntervalDayTime::IntervalDayTime(const wchar_t* text)
{
    // Returning early keeps the member initializers, which make the interval null.
    if (!text)
        return;
    TextScanner scanner(text);
    scanner.skipSpace();
    if (scanner.atEnd())
        return;
    bool negative = false;
    if (!scanner.accept(L'+'))
        negative = scanner.accept(L'-');
    std::int32_t days = 0;
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
    std::int32_t nanoseconds = 0;
    readComponent(scanner, 9, false, 999999999, days);
    scanner.skipSpace();
    // Parts after the days can be left out only from the right: minutes need hours and seconds
    // need minutes, so "3 4" is 3 days 4 hours. Text that breaks the chain, such as "3:05", is
    // left over for the end check to refuse.
    if (scanner.atDigit()) {
        readComponent(scanner, 2, true, 23, hours);
        scanner.skipSpace();
        if (scanner.accept(L':')) {
            readComponent(scanner, 2, true, 59, minutes);
            scanner.skipSpace();
            if (scanner.accept(L':')) {
                readComponent(scanner, 2, true, 59, seconds);
                scanner.skipSpace();
                if (scanner.accept(L'.')) {
                    scanner.skipSpace();
                    if (!scanner.readFraction(nanoseconds))
                        throwInvalid();
                }
            }
        }
    }
    scanner.skipSpace();
    if (!scanner.atEnd())
        throwInvalid();
    // "-3 04:05:06" is stored as -3, -4, -5 and -6; the limits passed above keep these products
    // within their types.
    const int sign = negative ? -1 : 1;
    null_ = 0;
    days_ = sign * days;
    hours_ = static_cast<signed char>(sign * hours);
    minutes_ = static_cast<signed char>(sign * minutes);
    seconds_ = static_cast<signed char>(sign * seconds);
    nanoseconds_ = sign * nanoseconds;
}

double IntervalDayTime::toDays() const noexcept
{
    if (isNull())
        return 0.0;
    const double seconds = hours_ * 3600.0 + minutes_ * 60.0 + seconds_ + nanoseconds_ * 1e-9;
    return days_ + seconds / 86400.0;
}

std::wstring IntervalDayTime::toString() const
{
    std::wstring text;
    if (isNull())
        return text;
    // The sign must come from the total because the days can be 0: -4 hours prints as "-0
    // 04:00:00". It is a long long so that negating any 32-bit day count cannot overflow.
    const bool negative = toDays() < 0;
    const long long sign = negative ? -1 : 1;
    if (negative)
        text.push_back(L'-');
    appendDecimal(text, sign * days_);
    text.push_back(L' ');
    appendDecimal(text, sign * hours_, 2);
    text.push_back(L':');
    appendDecimal(text, sign * minutes_, 2);
    text.push_back(L':');
    appendDecimal(text, sign * seconds_, 2);
    if (nanoseconds_ != 0) {
        text.push_back(L'.');
        appendDecimal(text, sign * nanoseconds_, 9);
    }
    return text;
}

} // namespace dbi
