/*
 * Builds one LOB partition from its start tag and gives it to the partitioning held by the parent
 * handler at the end tag. In between, this handler owns the partition, so that handlers of nested
 * subpartitions can add to it through getPartition().
 */
#include "snapshot/LOBPartElt.h"

#include "schema/LOBPartition.h"
#include "schema/LOBPartitioning.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/LOBPartAttrs.h"
#include "snapshot/LOBPartingElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* LOBPartElt::create(void* memory)
{
    return new (memory) LOBPartElt();
}

LOBPartElt::LOBPartElt() = default;

LOBPartElt::~LOBPartElt() = default;

void LOBPartElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    object_ = std::make_unique<LOBPartition>();
    object_->setName(getIdentifierAttr(attributes, tag, L"partition-name"));
    object_->setGenerated(getBooleanAttr(attributes, L"generated"));
    // An absent attribute reads as null, and the setter is then skipped so that the partition
    // keeps its initial value.
    if (const bdt::Boolean composite = getNullableBooleanAttr(attributes, L"composite"); !composite.isNull())
        object_->setComposite(composite);
    readLobPartAttrs(attributes, *object_);
}

void LOBPartElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    static_cast<LOBPartingElt*>(getParent())->getPartitioning()->addLobPartition(object_.release());
}

} // namespace orvo::schema
