// XmlSaxParser::AttributeList::getTimestamp lives here: the reading layer sits below the
// database layer and cannot link it.
#include "dbi/XmlDbiReader.h"

#include "dbi/GregorianCalendar.h"

namespace XmlSaxParser {

dbi::Timestamp AttributeList::getTimestamp(const wchar_t* name) const
{
    const wchar_t* value = findGiven(name);
    if (!value)
        return dbi::Timestamp();
    static const dbi::GregorianCalendar calendar;
    return calendar.parseTimestamp(value);
}

} // namespace XmlSaxParser
