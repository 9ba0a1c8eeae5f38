// Handler of the XMLType table kind.
#pragma once

#include "snapshot/DbObjElt.h"

namespace orvo::schema {

class TableElt;

class XmlTableElt : public DbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Gives the table an XMLType kind from the XML schema attributes and generated-object-id;
    /// shared with the table attributes of files older than 3.12.
    static void applyTableKind(TableElt& tableElt, const XmlSaxParser::AttributeList& attributes, const wchar_t* tag);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;

private:
    /// The table handler above the table-type grouping element.
    TableElt* getTableElt() const;
};

} // namespace orvo::schema
