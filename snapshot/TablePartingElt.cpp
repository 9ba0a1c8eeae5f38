/*
 * Builds a TablePartitioning from the attributes of a start tag, then checks it at the end tag and
 * hands it to the organization of the enclosing heap or index-organized element. Between the two
 * tags object_ owns it, and a nested handler such as TableSubpartingElt reaches it through
 * getPartitioning(). The key column and partition checks therefore wait for the end tag.
 */
#include "snapshot/TablePartingElt.h"

#include "dbi/Number.h"
#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/xml/AttributeList.h"
#include "schema/TableOrgHeap.h"
#include "schema/TableOrgIot.h"
#include "schema/TablePartitioning.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/HeapOrgElt.h"
#include "snapshot/IotOrgElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* TablePartingElt::create(void* memory)
{
    return new (memory) TablePartingElt();
}

TablePartingElt::TablePartingElt() = default;

// Defined here, where TablePartitioning is a complete type, because the unique_ptr member has to
// delete it.
TablePartingElt::~TablePartingElt() = default;

void TablePartingElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    object_ = std::make_unique<TablePartitioning>();
    object_->setPartitioningType(attributes.getEnumIndex(L"type"));
    // kNull is the fallback for a missing count. The setters below are then skipped, so the object
    // keeps its own initial values.
    const auto count = [&](const wchar_t* name) { return bdt::Long(attributes.getLong(name, bdt::Long::kNull)); };
    if (const bdt::Long value = count(L"default-subpart-count"); !value.isNull())
        object_->setDefaultSubpartitionCount(value);
    if (const bdt::Long value = count(L"partitioning-key-count"); !value.isNull())
        object_->setPartitioningKeyCount(value);
    if (const bdt::Long value = count(L"subpartitioning-key-count"); !value.isNull())
        object_->setSubpartitioningKeyCount(value);
    if (const int compression = attributes.getEnumIndex(L"default-compression"); compression >= 0)
        object_->setDefaultCompression(compression);
    // "default-logging" takes precedence; "logging" is read only when the first gives null, and
    // with neither the setter is not called.
    bdt::Boolean logging = getNullableBooleanAttr(attributes, L"default-logging");
    if (logging.isNull())
        logging = getNullableBooleanAttr(attributes, L"logging");
    if (!logging.isNull())
        object_->setDefaultLogging(logging);
    if (const dbi::Number size = getNumberAttr(attributes, tag, L"default-max-size"); !size.isNull())
        object_->setDefaultMaxSize(size);
    if (attributes.getValue(L"ref-ptn-constraint-name"))
        object_->setRefPtnConstraintName(getIdentifierAttr(attributes, tag, L"ref-ptn-constraint-name"));
    if (const bdt::Boolean valid = getNullableBooleanAttr(attributes, L"valid"); !valid.isNull())
        object_->setValid(valid);
}

void TablePartingElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    if (object_->getPartitionKeyColumnCount() == 0)
        failInElement(parser, L"no partition key columns specified within element ", tag);
    if (object_->getPartitionCount() == 0)
        failInElement(parser, L"no partitions specified within element ", tag);
    XmlSaxParser::EltHandler* parent = getParent();
    // The casts are unchecked, so the id must match the handler class: 72 is a HeapOrgElt and 73
    // an IotOrgElt. In the default case object_ is not released and stays with this handler.
    switch (parent->getEltId()) {
    case 72:
        if (static_cast<HeapOrgElt*>(parent)->getOrganization()->getPartitioning())
            failSecondPartitioning(parser, tag);
        static_cast<HeapOrgElt*>(parent)->getOrganization()->setPartitioning(object_.release());
        break;
    case 73:
        if (static_cast<IotOrgElt*>(parent)->getOrganization()->getPartitioning())
            failSecondPartitioning(parser, tag);
        static_cast<IotOrgElt*>(parent)->getOrganization()->setPartitioning(object_.release());
        break;
    default:
        // Read for its checks only: no other organisation takes a partitioning.
        break;
    }
}

} // namespace orvo::schema
