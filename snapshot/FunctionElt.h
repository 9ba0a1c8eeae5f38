// Handler of a stand-alone stored function directly under a schema.
#pragma once

#include "snapshot/SPElt.h"

namespace orvo::schema {

class FunctionElt : public SPElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Creates the function in the enclosing schema, which owns it.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;
};

} // namespace orvo::schema
