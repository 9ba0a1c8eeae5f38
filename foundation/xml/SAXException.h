// An error of the XML reading layer without a position.
#pragma once

#include "foundation/xml/XMLException.h"

namespace XmlSaxParser {

class SAXException : public XMLException {
public:
    /// A null message means none.
    SAXException(SaxErrorCode code, int subCode, const wchar_t* message);
    SAXException(SaxErrorCode code, int subCode, const std::wstring& message);

    SAXException* clone() const override;
};

} // namespace XmlSaxParser
