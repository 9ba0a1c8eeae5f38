/*
 * Passes requests made inside an organization element on to the table handler above it, so that
 * the schema, the grants and the table are found as if the elements stood directly in the table.
 */
#include "snapshot/TableOrgElt.h"

#include "snapshot/TableElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* TableOrgElt::create(void* memory)
{
    return new (memory) TableOrgElt();
}

TableElt* TableOrgElt::getTableElt()
{
    return static_cast<TableElt*>(getParent());
}

SchemaElt* TableOrgElt::getSchemaElt()
{
    return getTableElt()->getSchemaElt();
}

ObjGrants* TableOrgElt::getObjGrants()
{
    return getTableElt()->getObjGrants();
}

} // namespace orvo::schema
