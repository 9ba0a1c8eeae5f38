// Handler of the user-defined data type of a column.
#pragma once

#include "snapshot/DbObjElt.h"

namespace orvo::schema {

class UserDataTypeElt : public DbObjElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    /// Sets the data type of the parent column; an owner schema not yet read is added, empty.
    void beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                      XmlSaxParser::AttributeList& attributes) override;
    SchemaElt* getSchemaElt() override;
};

} // namespace orvo::schema
