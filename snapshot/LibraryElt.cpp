/*
 * Creates a library under the schema of the parent handler and fills it from the attributes of its
 * start tag. Dependencies and grants are passed on to the same object, so setDependencies and
 * getObjGrants need beginElement to have run first.
 */
#include "snapshot/LibraryElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "schema/Library.h"
#include "schema/Schema.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* LibraryElt::create(void* memory)
{
    return new (memory) LibraryElt();
}

SchemaElt* LibraryElt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

void LibraryElt::setDependencies(const SchemaDependencyColl& dependencies)
{
    object_->setDependencies(dependencies);
}

ObjGrants* LibraryElt::getObjGrants()
{
    return &object_->getGrants();
}

void LibraryElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    const sql::Identifier owner = schemaElt->getSchema()->getName();
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    // The lookup has to come before createLibrary, or it could find the library that this element
    // itself creates.
    requireFirstDefinition(parser, schemaElt->getSchema()->findLibrary(name), L"Library", owner, name, tag);
    object_ = schemaElt->getDatabase()->createLibrary(owner, name);
    object_->setDynamic(getBooleanAttr(attributes, L"dynamic"));
    object_->setValid(getBooleanAttr(attributes, L"valid"));
    // Both texts are optional: without the attribute the setter is not called and the library
    // keeps its initial value.
    if (const wchar_t* fileName = attributes.getValue(L"file-name"))
        object_->setFileName(fileName);
    if (const wchar_t* link = attributes.getValue(L"agent-database-link"))
        object_->setAgentDatabaseLink(link);
}

} // namespace orvo::schema
