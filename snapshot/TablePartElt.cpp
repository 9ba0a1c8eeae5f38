/*
 * Builds one table partition from its attributes at the start tag and adds it to the parent's
 * partitioning at the end tag. In between the handler owns the partition, so one whose end tag is
 * never reached is deleted with the handler. Optional settings are passed on only when they are
 * given.
 */
#include "snapshot/TablePartElt.h"

#include "dbi/Number.h"
#include "foundation/xml/AttributeList.h"
#include "schema/TablePartition.h"
#include "schema/TablePartitioning.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/TablePartingElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* TablePartElt::create(void* memory)
{
    return new (memory) TablePartElt();
}

TablePartElt::TablePartElt() = default;

TablePartElt::~TablePartElt() = default;

void TablePartElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    object_ = std::make_unique<TablePartition>();
    object_->setName(getIdentifierAttr(attributes, tag, L"partition-name"));
    object_->setGenerated(getBooleanAttr(attributes, L"generated"));
    // Composite has three states: true, false and not given. When it is not given the setter is
    // not called, so the partition keeps its initial value.
    if (const bdt::Boolean composite = getNullableBooleanAttr(attributes, L"composite"); !composite.isNull())
        object_->setComposite(composite);
    // Index 0 is a valid choice, so only a negative result counts as no compression setting.
    if (const int compression = attributes.getEnumIndex(L"compression"); compression >= 0)
        object_->setCompression(compression);
    if (const dbi::Number size = getNumberAttr(attributes, tag, L"max-size"); !size.isNull())
        object_->setMaxSize(size);
    if (const bdt::Boolean logging = getNullableBooleanAttr(attributes, L"logging"); !logging.isNull())
        object_->setLogging(logging);
}

void TablePartElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    // After release() the handler no longer owns the partition and object_ is null.
    static_cast<TablePartingElt*>(getParent())->getPartitioning()->addPartition(object_.release());
}

} // namespace orvo::schema
