#include "dbi/XmlDbiWriter.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/Number.h"
#include "dbi/Timestamp.h"

#include <string>

namespace orvo::xml {

void writeAttribute(std::wostream& out, const wchar_t* name, const dbi::Number& value)
{
    if (!value.isNull())
        writeAttribute(out, name, value.toString(L'.'));
}

void writeAttribute(std::wostream& out, const wchar_t* name, const dbi::Timestamp& value)
{
    if (value.isNull())
        return;
    static const dbi::GregorianCalendar& calendar = dbi::GregorianCalendar::getInstance();
    wchar_t buffer[256];
    calendar.format(buffer, sizeof buffer / sizeof buffer[0], &value, L"%Y-%m-%dT%H:%M:%S%z");
    writeAttribute(out, name, static_cast<const wchar_t*>(buffer));
}

} // namespace orvo::xml
