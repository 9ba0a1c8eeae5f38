/*
 * Makes a table an object table by giving it an ObjectTable kind built from attributes. The
 * handler finds its table two levels up and leaves the work to the static applyTableKind, which
 * needs only a table handler and attributes.
 */
#include "snapshot/ObjTableElt.h"

#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "schema/ObjectTable.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/SchemaElt.h"
#include "snapshot/TableElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* ObjTableElt::create(void* memory)
{
    return new (memory) ObjTableElt();
}

TableElt* ObjTableElt::getTableElt() const
{
    return static_cast<TableElt*>(getParent()->getParent());
}

SchemaElt* ObjTableElt::getSchemaElt()
{
    return getTableElt()->getSchemaElt();
}

void ObjTableElt::applyTableKind(TableElt& tableElt, const XmlSaxParser::AttributeList& attributes, const wchar_t* tag)
{
    auto kind = std::make_unique<ObjectTable>();
    // Without type-name no object type is set, and type-owner is not looked at.
    if (attributes.getValue(L"type-name")) {
        SchemaElt* schemaElt = tableElt.getSchemaElt();
        // The type's owner defaults to the table's schema: in schema A, type T becomes A.T, or B.T
        // with type-owner B. Schema B is created if it does not exist yet.
        sql::Identifier owner = schemaElt->getSchema()->getName();
        if (attributes.getValue(L"type-owner"))
            owner = schemaElt->getDatabase()
                        ->getOrCreateSchema(getIdentifierAttr(attributes, tag, L"type-owner"))
                        ->getName();
        kind->setObjectType(sql::QualifiedName(owner, getIdentifierAttr(attributes, tag, L"type-name")));
    }
    kind->setGeneratedObjectId(getBooleanAttr(attributes, L"generated-object-id"));
    tableElt.getTable()->setTableType(kind.release());
}

void ObjTableElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    applyTableKind(*getTableElt(), attributes, tag);
}

} // namespace orvo::schema
