/*
 * Builds the heap organisation of a table from the attributes of its start tag and attaches it at
 * once. The table is reached through the parent handler, and a table that already has an
 * organisation is refused before anything is created. Afterwards the table owns the object and the
 * handler keeps a plain pointer for later use.
 */
#include "snapshot/HeapOrgElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/Table.h"
#include "schema/TableOrgHeap.h"
#include "snapshot/BaseTableElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/TableElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* HeapOrgElt::create(void* memory)
{
    return new (memory) HeapOrgElt();
}

TableElt* HeapOrgElt::getTableElt() const
{
    return static_cast<BaseTableElt*>(getParent())->getTableElt();
}

void HeapOrgElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    requireNoOrganization(parser, *getTableElt()->getTable(), tag);
    auto organization = std::make_unique<TableOrgHeap>();
    organization->setMonitoring(getMonitoringAttr(attributes));
    organization->setPartitioned(getBooleanAttr(attributes, L"partitioned"));
    organization->setRowMovement(getBooleanAttr(attributes, L"row-movement"));
    organization->setLogging(getBooleanAttr(attributes, L"logging"));
    organization->setCached(getBooleanAttr(attributes, L"cache"));
    // Unlike the plain booleans above, an absent compression is passed on as null, which keeps
    // "not given" distinct from "no".
    organization->setCompression(getNullableBooleanAttr(attributes, L"compression"));
    // The unique_ptr lets go only after the table has accepted the pointer, so a throw in between
    // still frees the object.
    getTableElt()->getTable()->setOrganization(organization.get());
    organization_ = organization.release();
}

} // namespace orvo::schema
