/*
 * Holds what calendars share: a timestamp's text as a string, made through the virtual buffer
 * overload, and access to the default Gregorian instance.
 */
#include "dbi/Calendar.h"

#include "dbi/GregorianCalendar.h"

namespace dbi {

Calendar::~Calendar() = default;

std::wstring Calendar::format(const Timestamp& timestamp, const wchar_t* format) const
{
    constexpr unsigned kBufferSize = 255;
    wchar_t buffer[kBufferSize];
    // Passing the address selects the virtual overload instead of calling this method again.
    const unsigned length = this->format(buffer, kBufferSize, &timestamp, format);
    return std::wstring(buffer, length);
}

Calendar& Calendar::getDefault()
{
    return GregorianCalendar::getInstance();
}

} // namespace dbi
