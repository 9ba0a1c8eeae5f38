/*
 * Marks the enclosing table as relational by giving it a RelationalTable.
 */
#include "snapshot/RelTableElt.h"

#include "schema/RelationalTable.h"
#include "schema/Table.h"
#include "snapshot/TableElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* RelTableElt::create(void* memory)
{
    return new (memory) RelTableElt();
}

TableElt* RelTableElt::getTableElt() const
{
    // Two levels up: the table-type element stands between, so for ids 10, 63, 64 the direct
    // parent is 63, not the table.
    return static_cast<TableElt*>(getParent()->getParent());
}

SchemaElt* RelTableElt::getSchemaElt()
{
    return getTableElt()->getSchemaElt();
}

void RelTableElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList&)
{
    getTableElt()->getTable()->setTableType(new RelationalTable());
}

} // namespace orvo::schema
