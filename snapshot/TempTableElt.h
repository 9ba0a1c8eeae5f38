// Handler of the temporary table scope: global or local, rows preserved or not.
#pragma once

#include "snapshot/DbObjElt.h"

namespace orvo::schema {

class TableElt;

class TempTableElt : public DbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;

private:
    /// The table handler above the table-scope grouping element.
    TableElt* getTableElt() const;
};

} // namespace orvo::schema
