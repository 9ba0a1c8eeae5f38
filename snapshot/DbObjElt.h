// Base of the handlers that read a schema object or a part of one.
#pragma once

#include "foundation/xml/EltHandler.h"

namespace orvo::schema {

class SchemaElt;

class DbObjElt : public XmlSaxParser::EltHandler {
public:
    /// The handler of the enclosing schema element.
    virtual SchemaElt* getSchemaElt() = 0;
};

} // namespace orvo::schema
