/*
 * Converts attribute texts into the model's types for the element handlers. An absent attribute
 * gives an empty, null or default value, while a text that breaks a name rule or does not parse
 * ends in a SAXParseException with the parser's position. The functions keep no state between
 * calls, apart from the name pool and one shared calendar.
 */
#include "snapshot/EltAttributes.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "foundation/sql/IdentifierText.h"
#include "foundation/xml/AttributeList.h"
#include "foundation/xml/Parser.h"
#include "foundation/xml/SAXParseException.h"
#include "snapshot/NamePool.h"

#include <cstdint>
#include <exception>

namespace orvo::schema {

namespace {

// Does not return, so its callers can go on as if the name were valid.
[[noreturn]] void refuseName(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag, const wchar_t* name)
{
    throw XmlSaxParser::SAXParseException(XmlSaxParser::SaxErrorCode::DocumentKind, 0,
                                          L"Element \"" + std::wstring(tag) +
                                              L"\" has an invalid name for attribute \"" + name +
                                              L"\": a name may not hold a double quote or a control character",
                                          attributes.getParser().getLocator());
}

} // namespace

sql::Identifier getIdentifierAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag,
                                  const wchar_t* name)
{
    const wchar_t* value = attributes.getValue(name);
    if (!value)
        return sql::Identifier();
    // The check runs before interning, so a refused text does not enter the pool.
    if (!sql::isValidIdentifierText(value))
        refuseName(attributes, tag, name);
    return NamePool::intern(value);
}

const wchar_t* getNameTextAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag, const wchar_t* name)
{
    const wchar_t* value = attributes.getValue(name);
    if (value && !sql::isValidColumnPathText(value))
        refuseName(attributes, tag, name);
    return value;
}

int getBooleanIndex(const XmlSaxParser::AttributeList& attributes, const wchar_t* name)
{
    return attributes.getEnumIndex(name);
}

bool getBooleanAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* name)
{
    const int index = getBooleanIndex(attributes, name);
    // The true words stand at the odd places of the list: "yes" has index 3 and gives true, "no"
    // has index 2 and gives false. An absent attribute without a default has -1 and gives false.
    return index >= 0 && index % 2 == 1;
}

dbi::Number getNumberAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag, const wchar_t* name)
{
    const wchar_t* value = attributes.getValue(name);
    if (!value || !*value)
        return dbi::Number();
    try {
        // The decimal separator is passed explicitly as a point, so "1.5" is written the same way
        // in every file.
        return dbi::Number(value, L'.');
    } catch (const std::exception&) {
        // Any failure of the conversion becomes a parse error that names the element, the
        // attribute and the text.
        throw XmlSaxParser::SAXParseException(XmlSaxParser::SaxErrorCode::InvalidAttribute, 0,
                                              L"Element \"" + std::wstring(tag) +
                                                  L"\" has an invalid numeric value \"" + value +
                                                  L"\" for attribute \"" + name + L"\"",
                                              attributes.getParser().getLocator());
    }
}

dbi::Timestamp getTimestampAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag, const wchar_t* name)
{
    const wchar_t* value = attributes.getValue(name);
    if (!value)
        return dbi::Timestamp();
    // Files carry the zone as "+hhmm" (strftime's %z); the calendar reads "+hh:mm".
    std::wstring text(value);
    const std::size_t length = text.size();
    // In "2024-03-05T10:20:30+0200" the length is 24, so the sign is looked for at index 19 and
    // the digits at 20 to 23. The T is required because a date alone, such as "05-03-2024", also
    // ends in a sign and four digits.
    if (length >= 5 && (text[length - 5] == L'+' || text[length - 5] == L'-') &&
        text.find(L'T') != std::wstring::npos) {
        bool digits = true;
        for (std::size_t pos = length - 4; pos < length; ++pos)
            digits = digits && text[pos] >= L'0' && text[pos] <= L'9';
        // Two places before the end lies between hours and minutes, so "+0200" becomes "+02:00". A
        // zone that already has its colon does not match the test above and stays as it is.
        if (digits)
            text.insert(length - 2, 1, L':');
    }
    try {
        // Built once, on the first call that gets here, and shared by later calls.
        static const dbi::GregorianCalendar calendar;
        return calendar.parseTimestamp(text.c_str());
    } catch (const std::exception&) {
        throw XmlSaxParser::SAXParseException(XmlSaxParser::SaxErrorCode::InvalidAttribute, 0,
                                              L"Element \"" + std::wstring(tag) +
                                                  L"\" has an invalid timestamp value \"" + value +
                                                  L"\" for attribute \"" + name + L"\"",
                                              attributes.getParser().getLocator());
    }
}

int getDeferrability(const XmlSaxParser::AttributeList& attributes)
{
    // An initially-deferred attribute has no effect unless deferrable is also true.
    if (!getBooleanAttr(attributes, L"deferrable"))
        return 0;
    return getBooleanAttr(attributes, L"initially-deferred") ? 2 : 1;
}

unsigned getTextReserve(const XmlSaxParser::AttributeList& attributes)
{
    const std::uint32_t announced = attributes.getUnsigned(L"length", 0);
    // A hint of 100 gives 100, one of 1000000 gives 4096, and an absent one gives 0. The hint only
    // sizes the first reservation and does not limit the text.
    return announced < kMaxTextReserve ? announced : kMaxTextReserve;
}

std::wstring versionText(unsigned major, unsigned minor)
{
    return std::to_wstring(major) + L"." + std::to_wstring(minor);
}

} // namespace orvo::schema
