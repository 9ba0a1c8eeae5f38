// Handler of a role: a schema of type 2 in the model.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class RoleElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::schema
