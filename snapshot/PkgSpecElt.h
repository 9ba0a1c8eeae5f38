// Handler of the specification inside a package element.
#pragma once

#include "snapshot/SPElt.h"

namespace orvo::schema {

class PkgSpecElt : public SPElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Creates the specification and attaches it, replacing one attached before.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;
};

} // namespace orvo::schema
