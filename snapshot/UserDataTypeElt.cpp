/*
 * Gives a column a user-defined data type from the attributes of one element. The column comes
 * from the parent handler, and the type name is qualified with an owner schema before it is set.
 */
#include "snapshot/UserDataTypeElt.h"

#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/AttributeList.h"
#include "schema/DataColumn.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/UserDataType.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* UserDataTypeElt::create(void* memory)
{
    return new (memory) UserDataTypeElt();
}

SchemaElt* UserDataTypeElt::getSchemaElt()
{
    return getColumnSchemaElt(getParent());
}

void UserDataTypeElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                                   XmlSaxParser::AttributeList& attributes)
{
    DataColumn* column = getHandlerColumn(getParent());
    // The column is dereferenced below, so this relies on failAt not returning.
    if (!column)
        failAt(parser, L"Bad parent element type in UserDataTypeElt::beginElement()");
    const bool reference = getBooleanAttr(attributes, L"reference");
    SchemaElt* schemaElt = getSchemaElt();
    // Without a type-owner attribute, the type is taken to belong to the schema that holds the
    // column.
    const Schema* owner =
        attributes.getValue(L"type-owner")
            ? schemaElt->getDatabase()->getOrCreateSchema(getIdentifierAttr(attributes, tag, L"type-owner"))
            : schemaElt->getSchema();
    column->setDataType(new UserDataType(
        sql::QualifiedName(owner->getName(), getIdentifierAttr(attributes, tag, L"type-name")), reference));
}

} // namespace orvo::schema
