/*
 * Adds one location, a directory name with its spec text, to the organization of the
 * ExternalOrgElt above it, which must have created that organization in its own start tag.
 */
#include "snapshot/ExternalLocElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/TableOrgExternal.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/ExternalOrgElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* ExternalLocElt::create(void* memory)
{
    return new (memory) ExternalLocElt();
}

void ExternalLocElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    static_cast<ExternalOrgElt*>(getParent())
        ->getOrganization()
        ->addLocation(getIdentifierAttr(attributes, tag, L"dir-name"), attributes.getValue(L"spec"));
}

} // namespace orvo::schema
