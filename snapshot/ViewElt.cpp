/*
 * Creates a view in the database model as soon as its start tag is read, after checking that the
 * name is free in the schema. The handler keeps a plain pointer to it, through which nested
 * handlers add columns, grants and dependencies.
 */
#include "snapshot/ViewElt.h"

#include "foundation/sql/QualifiedName.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/View.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* ViewElt::create(void* memory)
{
    return new (memory) ViewElt();
}

SchemaElt* ViewElt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

void ViewElt::setDependencies(const SchemaDependencyColl& dependencies)
{
    object_->setDependencies(dependencies);
}

ObjGrants* ViewElt::getObjGrants()
{
    return &object_->getGrants();
}

// Nothing is left to hand over, as beginElement already created the view through the database.
void ViewElt::endElement(XmlSaxParser::Parser&, const wchar_t*) {}

void ViewElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    const sql::Identifier owner = schemaElt->getSchema()->getName();
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    // Both name checks run before createView, so a clash fails without changing the schema. They
    // can find only views and tables that the schema already holds.
    if (schemaElt->getSchema()->findView(name) != nullptr)
        failInElement(parser,
                      L"View " + sql::QualifiedName(owner, name).toString() +
                          L" is defined more than once.  Error within element ",
                      tag);
    if (schemaElt->getSchema()->findTable(name) != nullptr)
        failInElement(parser,
                      L"View " + sql::QualifiedName(owner, name).toString() +
                          L" has the name of a table.  Error within element ",
                      tag);
    object_ = schemaElt->getDatabase()->createView(owner, name);
    object_->setValid(getBooleanAttr(attributes, L"valid"));
}

} // namespace orvo::schema
