/*
 * Passes the referenced table's owner and name to the references handler, whose referTable then
 * opens the column list for the column elements that follow.
 */
#include "snapshot/RefsTableElt.h"

#include "foundation/xml/AttributeList.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/RefsElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* RefsTableElt::create(void* memory)
{
    return new (memory) RefsTableElt();
}

RefsElt* RefsTableElt::getRefsElt() const
{
    return static_cast<RefsElt*>(getParent());
}

SchemaElt* RefsTableElt::getSchemaElt()
{
    return getRefsElt()->getSchemaElt();
}

void RefsTableElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                                XmlSaxParser::AttributeList& attributes)
{
    // An absent owner stays empty here and becomes the foreign key's schema in
    // RefsElt::endElement.
    getRefsElt()->referTable(parser, tag, getIdentifierAttr(attributes, tag, L"owner"),
                             getIdentifierAttr(attributes, tag, L"name"));
}

} // namespace orvo::schema
