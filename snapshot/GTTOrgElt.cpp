/*
 * Gives a table a temporary organization and marks the table itself as global temporary. Both
 * happen at the start tag, once the table is known to have no organization yet.
 */
#include "snapshot/GTTOrgElt.h"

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

XmlSaxParser::EltHandler* GTTOrgElt::create(void* memory)
{
    return new (memory) GTTOrgElt();
}

TableElt* GTTOrgElt::getTableElt() const
{
    return static_cast<BaseTableElt*>(getParent())->getTableElt();
}

void GTTOrgElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    requireNoOrganization(parser, *getTableElt()->getTable(), tag);
    auto organization = std::make_unique<TableOrgTemp>();
    organization->setCached(getBooleanAttr(attributes, L"cache"));
    // The table is given the pointer first and the unique_ptr lets go afterwards, so an exception
    // in between still frees the object.
    getTableElt()->getTable()->setOrganization(organization.get());
    organization_ = organization.release();
    Table* table = getTableElt()->getTable();
    // Duration and row preservation are kept on the table, while the cache setting above belongs
    // to the organization.
    table->setDuration(duration::kGlobalTemporary);
    table->setPreserveRows(getBooleanAttr(attributes, L"preserve-rows"));
}

} // namespace orvo::schema
