/*
 * Turns one dependency element into a SchemaDependency and adds it to the collection held by the
 * DepGroupElt above it. The handler keeps nothing itself, so all its work happens at the start
 * tag.
 */
#include "snapshot/DepElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/DbObject.h"
#include "schema/Schema.h"
#include "schema/SchemaDependency.h"
#include "snapshot/DepGroupElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/SchemaElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* DepElt::create(void* memory)
{
    return new (memory) DepElt();
}

void DepElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    auto* group = static_cast<DepGroupElt*>(getParent());
    // Without an owner attribute the dependency belongs to the schema being read: name "T" inside
    // schema "A" becomes A.T.
    const sql::Identifier owner = attributes.getValue(L"owner") ? getIdentifierAttr(attributes, tag, L"owner")
                                                                : group->getSchemaElt()->getSchema()->getName();
    auto dependency = std::make_unique<SchemaDependency>();
    dependency->setName(sql::QualifiedName(owner, getIdentifierAttr(attributes, tag, L"name")));
    const wchar_t* link = attributes.getValue(L"database-link");
    if (link && *link)
        dependency->setDatabaseLink(getIdentifierAttr(attributes, tag, L"database-link"));
    dependency->setType(DbObject::getTypeCode(attributes.getValue(L"type")));
    dependency->setHard(getBooleanAttr(attributes, L"hard"));
    // Released only as the last step, so an attribute refused above by an exception still frees
    // the half-built dependency.
    group->getDependencies().add(dependency.release());
}

} // namespace orvo::schema
