// Handler of elements that only group their children.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class DummyElt : public XmlSaxParser::EltHandler {
public:
    static XmlSaxParser::EltHandler* create(void* memory);
};

} // namespace orvo::schema
