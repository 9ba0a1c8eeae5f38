// Handler of the relational table kind.
#pragma once

#include "snapshot/DbObjElt.h"

namespace orvo::schema {

class TableElt;

class RelTableElt : public DbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;

private:
    /// The table handler above the table-type grouping element.
    TableElt* getTableElt() const;
};

} // namespace orvo::schema
