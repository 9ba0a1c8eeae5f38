/*
 * Creates the overflow segment of an index-organised table and attaches it to the organisation
 * held by the parent handler. That organisation is set by the parent's start tag, which comes
 * before this one.
 */
#include "snapshot/IotOverflowElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/IotOverflow.h"
#include "schema/TableOrgIot.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/IotOrgElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* IotOverflowElt::create(void* memory)
{
    return new (memory) IotOverflowElt();
}

void IotOverflowElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    auto overflow = std::make_unique<IotOverflow>();
    // The segment name is optional; without it the name is left untouched.
    if (attributes.getValue(L"segment-name"))
        overflow->setSegmentName(getIdentifierAttr(attributes, tag, L"segment-name"));
    overflow->setLogging(getBooleanAttr(attributes, L"logging"));
    static_cast<IotOrgElt*>(getParent())->getOrganization()->setOverflow(overflow.get());
    overflow_ = overflow.release();
}

} // namespace orvo::schema
