// Base of the renames-file element handlers.
#pragma once

#include "foundation/sql/Identifier.h"
#include "foundation/xml/EltHandler.h"

namespace orvo::delta {

class SchemaObjectRenames;

class ObjRenamesElt : public XmlSaxParser::EltHandler {
public:
    ~ObjRenamesElt() override;

    /// The renames being read: those of the enclosing handler.
    virtual SchemaObjectRenames* getObjectRenames();

protected:
    /// The name in the attribute (empty when absent). A name holding a double quote or a control
    /// character is refused with SAXParseException code 2 naming the attribute.
    static sql::Identifier getNameAttr(const XmlSaxParser::AttributeList& attributes, const wchar_t* tag,
                                       const wchar_t* name);
};

} // namespace orvo::delta
