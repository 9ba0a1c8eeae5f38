/*
 * Stores a tablespace name in whatever object the parent handler is filling: segment attributes, a
 * subpartition template or a LOB partition template.
 */
#include "snapshot/PlacementElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/LOBPartitionTemplate.h"
#include "schema/SegmentAttributes.h"
#include "schema/SubpartTemplate.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/LOBPartTmplElt.h"
#include "snapshot/SegAttsElt.h"
#include "snapshot/SubpartTmplElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* PlacementElt::create(void* memory)
{
    return new (memory) PlacementElt();
}

void PlacementElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                                XmlSaxParser::AttributeList& attributes)
{
    // The raw text is tested first, so an absent or empty name leaves the parent's tablespace as
    // it was.
    const wchar_t* text = attributes.getValue(L"name");
    if (!text || !*text)
        return;
    const sql::Identifier name = getIdentifierAttr(attributes, tag, L"name");
    XmlSaxParser::EltHandler* parent = getParent();
    // The element id alone proves the parent's type for the unchecked casts, so a new parent of
    // this element needs its own case here.
    switch (parent->getEltId()) {
    case 38:
        static_cast<SegAttsElt*>(parent)->getSegmentAttributes().setTablespace(name);
        break;
    case 85:
        static_cast<SubpartTmplElt*>(parent)->getTemplate()->setTablespace(name);
        break;
    case 89:
        static_cast<LOBPartTmplElt*>(parent)->getTemplate()->setTablespace(name);
        break;
    default:
        failAt(parser, L"Bad parent element type in PlacementElt::beginElement()");
    }
}

} // namespace orvo::schema
