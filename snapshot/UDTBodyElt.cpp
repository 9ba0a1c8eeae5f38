/*
 * Creates the body at the start tag and attaches it to the type of the enclosing UDTElt, which
 * must already have created that type.
 */
#include "snapshot/UDTBodyElt.h"

#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/UDTElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* UDTBodyElt::create(void* memory)
{
    return new (memory) UDTBodyElt();
}

SchemaElt* UDTBodyElt::getSchemaElt()
{
    return static_cast<UDTElt*>(getParent())->getSchemaElt();
}

void UDTBodyElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    auto unit = std::make_unique<UDTBody>();
    unit->setValid(getBooleanAttr(attributes, L"valid"));
    // Taken before release() empties the unique_ptr; unit_ does not own the body.
    unit_ = unit.get();
    static_cast<UDTElt*>(getParent())->getType()->setBody(unit.release());
}

} // namespace orvo::schema
