/*
 * Passes code, subcode and message on to the base class unchanged.
 */
#include "foundation/xml/SAXException.h"

namespace XmlSaxParser {

SAXException::SAXException(SaxErrorCode code, int subCode, const wchar_t* message)
    : XMLException(code, subCode, message)
{
}

SAXException::SAXException(SaxErrorCode code, int subCode, const std::wstring& message)
    : XMLException(code, subCode, message)
{
}

// The copy is a new heap object that the caller owns.
SAXException* SAXException::clone() const
{
    return new SAXException(*this);
}

} // namespace XmlSaxParser
