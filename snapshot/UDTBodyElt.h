// Handler of the body inside a type element.
#pragma once

#include "snapshot/PUElt.h"

namespace orvo::schema {

class UDTBodyElt : public PUElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Creates the body and attaches it, replacing one attached before.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;
};

} // namespace orvo::schema
