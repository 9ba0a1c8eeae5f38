/*
 * Adds one column to the trigger of the enclosing TriggerElt at the start tag. It must run before
 * that trigger's end tag, after which getTrigger() is null.
 */
#include "snapshot/TriggerColElt.h"

#include "schema/Trigger.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/TriggerElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* TriggerColElt::create(void* memory)
{
    return new (memory) TriggerColElt();
}

void TriggerColElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    static_cast<TriggerElt*>(getParent())
        ->getTrigger()
        ->addColumn(0, getIdentifierAttr(attributes, tag, L"name"), getBooleanAttr(attributes, L"list"));
}

} // namespace orvo::schema
