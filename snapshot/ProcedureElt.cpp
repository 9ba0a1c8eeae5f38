/*
 * Adds a stored procedure to the schema opened by the parent handler and keeps a plain pointer in
 * unit_, through which SPElt later sets dependencies and grants.
 */
#include "snapshot/ProcedureElt.h"

#include "foundation/sql/QualifiedName.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/StoredProcedure.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* ProcedureElt::create(void* memory)
{
    return new (memory) ProcedureElt();
}

SchemaElt* ProcedureElt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

void ProcedureElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                                XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    const sql::Identifier owner = schemaElt->getSchema()->getName();
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    // Looked up before creating, so a second procedure of the same name in the schema is reported
    // with its qualified name, the owner and the name together.
    if (schemaElt->getSchema()->findProcedure(name) != nullptr)
        failInElement(parser,
                      L"Procedure " + sql::QualifiedName(owner, name).toString() +
                          L" is defined more than once.  Error within element ",
                      tag);
    StoredProcedure* unit = schemaElt->getDatabase()->createProcedure(owner, name);
    // A missing valid attribute counts as 1, the default in kAttributes.
    unit->setValid(getBooleanAttr(attributes, L"valid"));
    unit_ = unit;
}

} // namespace orvo::schema
