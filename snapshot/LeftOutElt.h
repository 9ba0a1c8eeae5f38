// Handler of an object the capture left out: recorded in the model as unknown, never compared.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class LeftOutElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
};

} // namespace orvo::schema
