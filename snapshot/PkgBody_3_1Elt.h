// Handler of a stand-alone package-body directly under a schema, as older files write it.
#pragma once

#include "snapshot/PUElt.h"

namespace orvo::schema {

class PkgBody_3_1Elt : public PUElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Attaches a new body to the package of that name, creating the package when there is none.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;
};

} // namespace orvo::schema
