/*
 * Creates a user-defined type in the enclosing schema at the start tag, so that UDTSpecElt and
 * UDTBodyElt can attach their parts to it through getType().
 */
#include "snapshot/UDTElt.h"

#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/UDT.h"
#include "schema/UDTDecl.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/SchemaElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* UDTElt::create(void* memory)
{
    return new (memory) UDTElt();
}

SchemaElt* UDTElt::getSchemaElt()
{
    return static_cast<SchemaElt*>(getParent());
}

ObjGrants* UDTElt::getObjGrants()
{
    // Reads type_ unchecked, so it must not be called before the start tag has been handled.
    UDTDecl* decl = type_->getDecl();
    return decl ? &decl->getGrants() : nullptr;
}

UDTDecl* UDTElt::getOrCreateDecl()
{
    if (!type_->getDecl()) {
        // A specification made here carries the element's own valid flag; one already attached is
        // returned unchanged.
        auto decl = std::make_unique<UDTDecl>();
        decl->setValid(valid_);
        type_->setDecl(decl.release());
    }
    return type_->getDecl();
}

void UDTElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    SchemaElt* schemaElt = getSchemaElt();
    const sql::Identifier owner = schemaElt->getSchema()->getName();
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    // Has to come before createUDT(), since the lookup is meant to see only types defined earlier.
    requireFirstDefinition(parser, schemaElt->getSchema()->findUDT(name), L"Type", owner, name, tag);
    type_ = schemaElt->getDatabase()->createUDT(owner, name);
    valid_ = getBooleanAttr(attributes, L"valid");
}

} // namespace orvo::schema
