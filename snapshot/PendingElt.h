// Handler of elements whose reader is not available yet: refuses the element.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class PendingElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Throws SAXParseException code 2 naming the element.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::schema
