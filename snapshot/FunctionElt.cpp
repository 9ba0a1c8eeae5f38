#include "snapshot/FunctionElt.h"

#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/StoredFunction.h"
#include "snapshot/EltAttributes.h"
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

void FunctionElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    StoredFunction* unit = schemaElt->getDatabase()->createFunction(schemaElt->getSchema()->getName(),
                                                                    getIdentifierAttr(attributes, tag, L"name"));
    unit->setValid(getBooleanAttr(attributes, L"valid"));
    unit_ = unit;
}

} // namespace orvo::schema
