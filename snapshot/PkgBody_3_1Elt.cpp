/*
 * Attaches a package body that stands directly under a schema, finding its package by owner and
 * name instead of through a parent package element. The package is created if it does not exist
 * yet, and PkgElt later completes that same package.
 */
#include "snapshot/PkgBody_3_1Elt.h"

#include "schema/Database.h"
#include "schema/PackageBody.h"
#include "schema/Schema.h"
#include "schema/StoredPackage.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* PkgBody_3_1Elt::create(void* memory)
{
    return new (memory) PkgBody_3_1Elt();
}

SchemaElt* PkgBody_3_1Elt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

void PkgBody_3_1Elt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                                  XmlSaxParser::AttributeList& attributes)
{
    auto body = std::make_unique<PackageBody>();
    body->setValid(getBooleanAttr(attributes, L"valid"));
    SchemaElt* schemaElt = getSchemaElt();
    Database* database = schemaElt->getDatabase();
    const sql::Identifier owner = schemaElt->getSchema()->getName();
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    StoredPackage* package = database->findPackage(owner, name);
    // A package created here has no earlier body to check. One that was found may have come from
    // its own element or from a previous body, so its current body goes through the duplicate
    // check before setBody.
    if (!package)
        package = database->createPackage(owner, name);
    else
        requireFirstDefinition(parser, package->getBody(), L"Package body", owner, name, tag);
    unit_ = body.get();
    package->setBody(body.release());
}

} // namespace orvo::schema
