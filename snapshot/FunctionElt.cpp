/*
 * Creates a stored function in the schema being read, after making sure that the schema has none
 * of that name. The start tag leaves the function in the inherited unit_.
 */
#include "snapshot/FunctionElt.h"

#include "foundation/sql/QualifiedName.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/StoredFunction.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* FunctionElt::create(void* memory)
{
    return new (memory) FunctionElt();
}

SchemaElt* FunctionElt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

void FunctionElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                               XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    const sql::Identifier owner = schemaElt->getSchema()->getName();
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    // Looked up before creation, so a name used twice in one schema is reported with its owner and
    // element instead of reaching createFunction a second time.
    if (schemaElt->getSchema()->findFunction(name) != nullptr)
        failInElement(parser,
                      L"Function " + sql::QualifiedName(owner, name).toString() +
                          L" is defined more than once.  Error within element ",
                      tag);
    StoredFunction* unit = schemaElt->getDatabase()->createFunction(owner, name);
    unit->setValid(getBooleanAttr(attributes, L"valid"));
    // Assigned last, so a duplicate name does not change unit_.
    unit_ = unit;
}

} // namespace orvo::schema
