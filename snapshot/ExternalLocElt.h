// Handler of one location of an external table.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class ExternalLocElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::schema
