// An error of the XML reading layer at a position in the document.
#pragma once

#include "foundation/xml/Locator.h"
#include "foundation/xml/SAXException.h"

namespace XmlSaxParser {

class SAXParseException : public SAXException {
public:
    SAXParseException(SaxErrorCode code, int subCode, const wchar_t* message, const Locator& locator);
    SAXParseException(SaxErrorCode code, int subCode, const std::wstring& message, const Locator& locator);

    SAXParseException* clone() const override;

    int getLineNumber() const noexcept { return locator_.getLineNumber(); }
    int getColumnNumber() const noexcept { return locator_.getColumnNumber(); }
    const Locator& getLocator() const noexcept { return locator_; }

private:
    Locator locator_;
};

} // namespace XmlSaxParser
