#include "foundation/xml/SAXException.h"

namespace XmlSaxParser {

SAXException::SAXException(int code, int subCode, const wchar_t* message) : XMLException(code, subCode, message) {}

SAXException::SAXException(int code, int subCode, const std::wstring& message) : XMLException(code, subCode, message) {}

SAXException* SAXException::clone() const
{
    return new SAXException(*this);
}

} // namespace XmlSaxParser
