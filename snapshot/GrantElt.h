// Handler of an object or column privilege granted on the parent's object.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class GrantElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Adds the grant; dropped while a package or type has no specification to take it.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::schema
