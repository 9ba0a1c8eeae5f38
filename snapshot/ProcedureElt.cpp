#include "snapshot/ProcedureElt.h"

#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/StoredProcedure.h"
#include "snapshot/EltAttributes.h"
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

void ProcedureElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    StoredProcedure* unit = schemaElt->getDatabase()->createProcedure(schemaElt->getSchema()->getName(),
                                                                      getIdentifierAttr(attributes, tag, L"name"));
    unit->setValid(getBooleanAttr(attributes, L"valid"));
    unit_ = unit;
}

} // namespace orvo::schema
