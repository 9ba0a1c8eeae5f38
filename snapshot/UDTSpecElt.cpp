/*
 * Creates the specification at the start tag and attaches it to the type of the enclosing UDTElt,
 * whose getObjGrants() returns null until a specification exists.
 */
#include "snapshot/UDTSpecElt.h"

#include "schema/UDT.h"
#include "schema/UDTDecl.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/UDTElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* UDTSpecElt::create(void* memory)
{
    return new (memory) UDTSpecElt();
}

SchemaElt* UDTSpecElt::getSchemaElt()
{
    return static_cast<UDTElt*>(getParent())->getSchemaElt();
}

void UDTSpecElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    auto unit = std::make_unique<UDTDecl>();
    unit->setValid(getBooleanAttr(attributes, L"valid"));
    // A non-owning pointer, taken while the unique_ptr still holds the object.
    unit_ = unit.get();
    static_cast<UDTElt*>(getParent())->getType()->setDecl(unit.release());
}

} // namespace orvo::schema
