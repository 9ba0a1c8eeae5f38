// Handler of one dependency of a schema object.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class DepElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Adds the dependency to the parent's collection.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::schema
