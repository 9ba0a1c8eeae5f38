/*
 * Turns the attributes of an XMLType table element into a table kind object and hands that object
 * to the table being read. The element's own handler climbs to the enclosing table handler and
 * passes it to a static function, which can equally be called with a table handler obtained
 * elsewhere. The schema handler is reached through the same climb.
 */
#include "snapshot/XmlTableElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/XmlTypeTable.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/SchemaElt.h"
#include "snapshot/TableElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

// Constructs the handler in storage supplied by the caller, so nothing is allocated here.
XmlSaxParser::EltHandler* XmlTableElt::create(void* memory)
{
    return new (memory) XmlTableElt();
}

TableElt* XmlTableElt::getTableElt() const
{
    // The cast is unchecked: this handler may only be nested exactly two levels below a TableElt.
    return static_cast<TableElt*>(getParent()->getParent());
}

SchemaElt* XmlTableElt::getSchemaElt()
{
    return getTableElt()->getSchemaElt();
}

void XmlTableElt::applyTableKind(TableElt& tableElt, const XmlSaxParser::AttributeList& attributes, const wchar_t* tag)
{
    auto kind = std::make_unique<XmlTypeTable>();
    const wchar_t* url = attributes.getValue(L"xml-schema-url");
    const wchar_t* element = attributes.getValue(L"xml-element-name");
    if (url)
        kind->setXmlSchemaUrl(url);
    if (element)
        kind->setXmlElementName(element);
    // The XML schema belongs to the table's own schema unless the file names another owner.
    SchemaElt* schemaElt = tableElt.getSchemaElt();
    // An explicit owner is looked up or created in the database. Otherwise a URL or element name
    // alone selects the table's schema, and with none of the three attributes no owner is set.
    if (attributes.getValue(L"xml-schema-owner"))
        kind->setXmlSchemaOwner(schemaElt->getDatabase()
                                    ->getOrCreateSchema(getIdentifierAttr(attributes, tag, L"xml-schema-owner"))
                                    ->getName());
    else if (url || element)
        kind->setXmlSchemaOwner(schemaElt->getSchema()->getName());
    kind->setGeneratedObjectId(getBooleanAttr(attributes, L"generated-object-id"));
    // Ownership passes to the table only here, so an exception while reading the attributes still
    // frees the kind.
    tableElt.getTable()->setTableType(kind.release());
}

void XmlTableElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    applyTableKind(*getTableElt(), attributes, tag);
}

} // namespace orvo::schema
