/*
 * Gathers the dependencies its children add between its tags and, at the end tag, hands the whole
 * collection to the SchemaObjElt above it.
 */
#include "snapshot/DepGroupElt.h"

#include "snapshot/SchemaObjElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* DepGroupElt::create(void* memory)
{
    return new (memory) DepGroupElt();
}

SchemaElt* DepGroupElt::getSchemaElt() const
{
    return static_cast<SchemaObjElt*>(getParent())->getSchemaElt();
}

void DepGroupElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    static_cast<SchemaObjElt*>(getParent())->setDependencies(dependencies_);
}

} // namespace orvo::schema
