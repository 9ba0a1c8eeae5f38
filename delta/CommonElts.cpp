/*
 * Reads the shared settings by passing each element's attributes to the helpers of CmpOptElt.
 */
#include "delta/CommonElts.h"

#include "delta/CompareOptions.h"
#include "foundation/xml/AttributeList.h"

namespace orvo::delta {

using Group = CompareOptionGroup;

void CommonElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Common, attributes);
    // These attributes belong to flags of other groups: one "comments" value, for example, sets
    // the flag of both tables and views.
    applyFlagToGroups(L"comments", {Group::Tables, Group::Views}, attributes);
    applyFlagToGroups(L"analyzed", {Group::Tables, Group::Indexes}, attributes);
    applyFlagToGroups(L"monitoring", {Group::Tables, Group::Indexes}, attributes);
}

void PhysElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    applyAttributes(Group::Physical, attributes);
}

} // namespace orvo::delta
