/*
 * Creates a database link in the parent handler's schema, taking everything from the start tag.
 * The name is first checked against the links the schema already has, then the link is created and
 * its attributes are set one by one. setDependencies() goes straight to the link, so it may be
 * called only after the start tag.
 */
#include "snapshot/DatabaseLinkElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Schema.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* DatabaseLinkElt::create(void* memory)
{
    return new (memory) DatabaseLinkElt();
}

SchemaElt* DatabaseLinkElt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

void DatabaseLinkElt::setDependencies(const SchemaDependencyColl& dependencies)
{
    object_->setDependencies(dependencies);
}

void DatabaseLinkElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                                   XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    const sql::Identifier owner = schemaElt->getSchema()->getName();
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    // The check has to precede the creation, or the lookup could find the new link itself.
    requireFirstDefinition(parser, schemaElt->getSchema()->findDatabaseLink(name), L"Database link", owner, name, tag);
    object_ = schemaElt->getDatabase()->createDatabaseLink(owner, name);
    object_->setShared(getBooleanAttr(attributes, L"shared"));
    // Optional attributes are set only when present. The test is for a null pointer, so a host or
    // password that is present but empty is still passed on.
    if (const wchar_t* host = attributes.getValue(L"host"))
        object_->setHost(host);
    // User names are converted to identifiers, whereas the host and the passwords go on as they
    // were read.
    if (attributes.getValue(L"user-name"))
        object_->setUserName(getIdentifierAttr(attributes, tag, L"user-name"));
    if (const wchar_t* password = attributes.getValue(L"password"))
        object_->setPassword(password);
    if (attributes.getValue(L"auth-user-name"))
        object_->setAuthUserName(getIdentifierAttr(attributes, tag, L"auth-user-name"));
    if (const wchar_t* password = attributes.getValue(L"auth-password"))
        object_->setAuthPassword(password);
}

} // namespace orvo::schema
