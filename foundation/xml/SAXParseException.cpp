/*
 * Adds a position to the error, held as the exception's own copy of the locator.
 */
#include "foundation/xml/SAXParseException.h"

namespace XmlSaxParser {

SAXParseException::SAXParseException(SaxErrorCode code, int subCode, const wchar_t* message, const Locator& locator)
    : SAXException(code, subCode, message), locator_(locator)
{
}

SAXParseException::SAXParseException(SaxErrorCode code, int subCode, const std::wstring& message,
                                     const Locator& locator)
    : SAXException(code, subCode, message), locator_(locator)
{
}

// Without this override, a clone made through a base reference would lose the position.
SAXParseException* SAXParseException::clone() const
{
    return new SAXParseException(*this);
}

} // namespace XmlSaxParser
