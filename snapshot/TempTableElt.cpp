/*
 * Sets the duration and row preservation of the table that the TableElt two levels up is building,
 * so that table must exist before this start tag.
 */
#include "snapshot/TempTableElt.h"

#include "schema/Table.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/TableElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* TempTableElt::create(void* memory)
{
    return new (memory) TempTableElt();
}

TableElt* TempTableElt::getTableElt() const
{
    return static_cast<TableElt*>(getParent()->getParent());
}

SchemaElt* TempTableElt::getSchemaElt()
{
    return getTableElt()->getSchemaElt();
}

void TempTableElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    Table* table = getTableElt()->getTable();
    // There is no third outcome: a table not flagged global becomes local temporary.
    table->setDuration(getBooleanAttr(attributes, L"global") ? duration::kGlobalTemporary : duration::kLocalTemporary);
    table->setPreserveRows(getBooleanAttr(attributes, L"preserve-rows"));
}

} // namespace orvo::schema
