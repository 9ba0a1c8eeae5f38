// Handler of the organization element, which groups the one organisation of a table.
#pragma once

#include "snapshot/BaseTableElt.h"

namespace orvo::schema {

class TableOrgElt : public BaseTableElt {
public:
    static XmlSaxParser::EltHandler* create(void* memory);

    SchemaElt* getSchemaElt() override;
    ObjGrants* getObjGrants() override;
    TableElt* getTableElt() override;
};

} // namespace orvo::schema
