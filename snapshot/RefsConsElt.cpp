/*
 * Passes the name of a referenced key up to the references handler, which keeps it until its own
 * end tag.
 */
#include "snapshot/RefsConsElt.h"

#include "foundation/xml/AttributeList.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/RefsElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* RefsConsElt::create(void* memory)
{
    return new (memory) RefsConsElt();
}

RefsElt* RefsConsElt::getRefsElt() const
{
    return static_cast<RefsElt*>(getParent());
}

SchemaElt* RefsConsElt::getSchemaElt()
{
    return getRefsElt()->getSchemaElt();
}

void RefsConsElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                               XmlSaxParser::AttributeList& attributes)
{
    // The empty owner makes RefsElt::endElement fill in the name of the foreign key's schema.
    getRefsElt()->referConstraint(parser, tag, sql::Identifier(), getIdentifierAttr(attributes, tag, L"name"));
}

} // namespace orvo::schema
