// Handler of a stand-alone stored procedure directly under a schema.
#pragma once

#include "snapshot/SPElt.h"

namespace orvo::schema {

class ProcedureElt : public SPElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Creates the procedure in the enclosing schema, which owns it.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;
};

} // namespace orvo::schema
