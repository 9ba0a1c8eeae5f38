/*
 * Builds the index-organised form of a table from its start tag and attaches it to the table
 * immediately, so that child elements can reach it. The include column is checked against the
 * columns already read, so the table's columns must come first.
 */
#include "snapshot/IotOrgElt.h"

#include "foundation/bdt/NInteger.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Table.h"
#include "schema/TableOrgIot.h"
#include "snapshot/BaseTableElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/TableElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* IotOrgElt::create(void* memory)
{
    return new (memory) IotOrgElt();
}

TableElt* IotOrgElt::getTableElt() const
{
    return static_cast<BaseTableElt*>(getParent())->getTableElt();
}

void IotOrgElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    requireNoOrganization(parser, *getTableElt()->getTable(), tag);
    auto organization = std::make_unique<TableOrgIot>();
    organization->setMonitoring(getMonitoringAttr(attributes));
    organization->setMapped(getBooleanAttr(attributes, L"mapped"));
    organization->setPctThreshold(attributes.getInteger(L"pct-threshold", bdt::NInteger::kNull));
    // The columns stand before the organisation, so the include column must be one of them.
    const int includeColumn = attributes.getInteger(L"include-column", -1);
    // With five columns, 1 to 5 pass and 6 is refused. Testing for a positive number first keeps
    // -1, the absent value, from becoming a huge unsigned number; 0 also passes.
    if (includeColumn > 0 && static_cast<unsigned>(includeColumn) > getTableElt()->getTable()->getColumnCount())
        failInElement(parser, L"IOT include column # is out of range within element ", tag);
    organization->setIncludeColumn(includeColumn);
    // The local pointer keeps ownership until the table has taken the object.
    getTableElt()->getTable()->setOrganization(organization.get());
    organization_ = organization.release();
}

} // namespace orvo::schema
