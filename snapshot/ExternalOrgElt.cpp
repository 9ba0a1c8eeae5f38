/*
 * Builds the external organization of a table from the element's attributes and attaches it to the
 * table at the start tag. The pointer kept afterwards lets child handlers add locations and access
 * parameters to the same object.
 */
#include "snapshot/ExternalOrgElt.h"

#include "dbi/Number.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Table.h"
#include "schema/TableOrgExternal.h"
#include "snapshot/BaseTableElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/TableElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* ExternalOrgElt::create(void* memory)
{
    return new (memory) ExternalOrgElt();
}

TableElt* ExternalOrgElt::getTableElt() const
{
    // The parent answers for itself or for a table handler further up, so this works at either
    // depth.
    return static_cast<BaseTableElt*>(getParent())->getTableElt();
}

void ExternalOrgElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                                  XmlSaxParser::AttributeList& attributes)
{
    requireNoOrganization(parser, *getTableElt()->getTable(), tag);
    auto organization = std::make_unique<TableOrgExternal>();
    organization->setDriverTypeName(getIdentifierAttr(attributes, tag, L"driver-type-name"));
    organization->setDefaultDirName(getIdentifierAttr(attributes, tag, L"default-dir-name"));
    organization->setRejectLimit(getNumberAttr(attributes, tag, L"reject-limit"));
    // The table receives the pointer before the unique_ptr gives it up, so an exception before
    // release() still frees the organization.
    getTableElt()->getTable()->setOrganization(organization.get());
    organization_ = organization.release();
}

} // namespace orvo::schema
