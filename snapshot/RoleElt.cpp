/*
 * Records a role as a schema of the parent's database.
 */
#include "snapshot/RoleElt.h"

#include "schema/Database.h"
#include "schema/Schema.h"
#include "snapshot/DatabaseElt.h"
#include "snapshot/EltAttributes.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* RoleElt::create(void* memory)
{
    return new (memory) RoleElt();
}

void RoleElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    Database* database = static_cast<DatabaseElt*>(getParent())->getDatabase();
    Schema* schema = database->getOrCreateSchema(getIdentifierAttr(attributes, tag, L"name"));
    // Set after the lookup, because getOrCreateSchema may return a schema that exists already with
    // another type; 2 replaces it.
    schema->setType(2);
}

} // namespace orvo::schema
