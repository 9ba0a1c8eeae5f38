/*
 * Turns numbers and timestamps into text and hands it to the string forms of writeAttribute, for
 * the wide stream and the UTF-8 writer alike. A null value writes no attribute, and
 * AttributeList::getTimestamp gives a null timestamp when it finds no value.
 */
#include "dbi/XmlDbiWriter.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/Number.h"
#include "dbi/Timestamp.h"

#include <cstddef>
#include <string>

namespace orvo::xml {

namespace {

// Writes the timestamp's text into `buffer` (256 characters).
const wchar_t* formatTimestamp(wchar_t* buffer, std::size_t size, const dbi::Timestamp& value)
{
    static const dbi::GregorianCalendar& calendar = dbi::GregorianCalendar::getInstance();
    calendar.format(buffer, size, &value, L"%Y-%m-%dT%H:%M:%S%z");
    // The pointer is the caller's own buffer, so it stays valid only as long as that array does.
    return buffer;
}

constexpr std::size_t kTimestampBuffer = 256;

} // namespace

void writeAttribute(std::wostream& out, const wchar_t* name, const dbi::Number& value)
{
    if (!value.isNull())
        writeAttribute(out, name, value.toString(L'.'));
}

void writeAttribute(std::wostream& out, const wchar_t* name, const dbi::Timestamp& value)
{
    if (value.isNull())
        return;
    // Lives in this frame, which outlasts the call that writes its text.
    wchar_t buffer[kTimestampBuffer];
    writeAttribute(out, name, formatTimestamp(buffer, kTimestampBuffer, value));
}

void writeAttribute(Utf8XmlWriter& out, const char* name, const dbi::Number& value)
{
    if (!value.isNull())
        writeAttribute(out, name, value.toString(L'.'));
}

void writeAttribute(Utf8XmlWriter& out, const char* name, const dbi::Timestamp& value)
{
    if (value.isNull())
        return;
    wchar_t buffer[kTimestampBuffer];
    writeAttribute(out, name, formatTimestamp(buffer, kTimestampBuffer, value));
}

} // namespace orvo::xml
