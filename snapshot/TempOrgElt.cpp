/*
 * Gives the table being built a temporary-table organization at the start tag, after
 * requireNoOrganization() has examined the table.
 */
#include "snapshot/TempOrgElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/Table.h"
#include "schema/TableOrgTemp.h"
#include "snapshot/BaseTableElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/TableElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* TempOrgElt::create(void* memory)
{
    return new (memory) TempOrgElt();
}

TableElt* TempOrgElt::getTableElt() const
{
    return static_cast<BaseTableElt*>(getParent())->getTableElt();
}

void TempOrgElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    requireNoOrganization(parser, *getTableElt()->getTable(), tag);
    auto organization = std::make_unique<TableOrgTemp>();
    organization->setMonitoring(getBooleanAttr(attributes, L"monitoring"));
    organization->setCached(getBooleanAttr(attributes, L"cache"));
    // Unlike the two flags above, compression may be null, and the null is passed on as it is.
    organization->setCompression(getNullableBooleanAttr(attributes, L"compression"));
    getTableElt()->getTable()->setOrganization(organization.get());
    // The unique_ptr lets go only after setOrganization() has returned, so an exception before
    // that still frees the object.
    organization_ = organization.release();
}

} // namespace orvo::schema
