// Handler of the object table kind: rows of a user-defined type.
#pragma once

#include "snapshot/DbObjElt.h"

namespace orvo::schema {

class TableElt;

class ObjTableElt : public DbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Gives the table an object type from type-owner, type-name and generated-object-id; shared
    /// with the table attributes of files older than 3.12.
    static void applyTableKind(TableElt& tableElt, const XmlSaxParser::AttributeList& attributes, const wchar_t* tag);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;

private:
    /// The table handler above the table-type grouping element.
    TableElt* getTableElt() const;
};

} // namespace orvo::schema
