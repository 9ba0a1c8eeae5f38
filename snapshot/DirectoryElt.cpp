/*
 * Creates a directory object in the schema being read and then lets child handlers attach
 * dependencies and grants to it. The start tag must come first, because setDependencies and
 * getObjGrants use object_ without a null check.
 */
#include "snapshot/DirectoryElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "schema/Directory.h"
#include "schema/Schema.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/SchemaElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* DirectoryElt::create(void* memory)
{
    return new (memory) DirectoryElt();
}

SchemaElt* DirectoryElt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

void DirectoryElt::setDependencies(const SchemaDependencyColl& dependencies)
{
    object_->setDependencies(dependencies);
}

ObjGrants* DirectoryElt::getObjGrants()
{
    return &object_->getGrants();
}

void DirectoryElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    const sql::Identifier owner = schemaElt->getSchema()->getName();
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    // The directory is created through the database under the schema's own name; the raw pointer
    // kept here only gives later calls access to it.
    object_ = schemaElt->getDatabase()->createDirectory(owner, name);
    object_->setPathName(attributes.getValue(L"path-name"));
}

} // namespace orvo::schema
