/*
 * Gives a table its nested organization, built from the start tag. The table handler is reached
 * through the BaseTableElt parent.
 */
#include "snapshot/NestedOrgElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/Table.h"
#include "schema/TableOrgNested.h"
#include "snapshot/BaseTableElt.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/TableElt.h"

#include <memory>
#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* NestedOrgElt::create(void* memory)
{
    return new (memory) NestedOrgElt();
}

TableElt* NestedOrgElt::getTableElt() const
{
    return static_cast<BaseTableElt*>(getParent())->getTableElt();
}

void NestedOrgElt::beginElement(XmlSaxParser::Parser& parser, const wchar_t* tag,
                                XmlSaxParser::AttributeList& attributes)
{
    // Checked before anything is built, so that an organization already set is not replaced.
    requireNoOrganization(parser, *getTableElt()->getTable(), tag);
    auto organization = std::make_unique<TableOrgNested>();
    organization->setSecondary(getBooleanAttr(attributes, L"secondary"));
    // The unique_ptr lets go only after this call returns.
    getTableElt()->getTable()->setOrganization(organization.get());
    organization_ = organization.release();
}

} // namespace orvo::schema
