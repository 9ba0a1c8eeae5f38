/*
 * Builds a table column between its start and end tags. The start tag supplies the name and
 * whether the column is mandatory; the data type has to be set before the end tag, which checks
 * the column and adds it to the table. Until then the handler owns the column and gives access to
 * it and its grants.
 */
#include "snapshot/TableColElt.h"

#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/AttributeList.h"
#include "schema/ColumnList.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/TableElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* TableColElt::create(void* memory)
{
    return new (memory) TableColElt();
}

TableColElt::TableColElt() = default;

TableColElt::~TableColElt() = default;

TableElt* TableColElt::getTableElt() const
{
    return static_cast<TableElt*>(getParent());
}

SchemaElt* TableColElt::getSchemaElt()
{
    return getTableElt()->getSchemaElt();
}

// Call only while the handler holds the column, from the start tag until the hand-over, because
// column_ is dereferenced.
ObjGrants* TableColElt::getObjGrants()
{
    return &column_->getGrants();
}

void TableColElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    // The last argument is the reverse of the attribute: mandatory set passes false, mandatory not
    // set passes true.
    column_ = std::make_unique<TableColumn>(getTableElt()->getTable(), getIdentifierAttr(attributes, tag, L"name"),
                                            nullptr, !getBooleanAttr(attributes, L"mandatory"));
}

void TableColElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    if (column_->hasNoDataType())
        failInElement(parser, L"No data type specified within element ", tag);
    Table* table = getTableElt()->getTable();
    if (table->getColumns().getColumnByName(column_->getName()) != nullptr)
        failInElement(parser,
                      L"Column \"" + column_->getName().toString() + L"\" of table " +
                          table->getQualifiedName().toString() + L" is defined more than once.  Error within element ",
                      tag);
    // The pointer is released only after addColumn() has returned. If the call throws, column_
    // still owns the column and deletes it with the handler.
    getTableElt()->getTable()->addColumn(column_.get());
    column_.release();
}

} // namespace orvo::schema
