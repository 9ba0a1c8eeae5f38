/*
 * Collects one index subpartition from its start tag and adds it to the enclosing partition at the
 * end tag. Until then the handler owns it, and getSubpartition() exposes it to others. Afterwards
 * that pointer is null.
 */
#include "snapshot/IndexSubpartElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/IndexPartition.h"
#include "schema/IndexSubpartition.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/IndexPartElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* IndexSubpartElt::create(void* memory)
{
    return new (memory) IndexSubpartElt();
}

// Both special members need the full IndexSubpartition type, which the header only declares.
IndexSubpartElt::IndexSubpartElt() = default;

IndexSubpartElt::~IndexSubpartElt() = default;

void IndexSubpartElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    object_ = std::make_unique<IndexSubpartition>();
    object_->setName(getIdentifierAttr(attributes, tag, L"subpartition-name"));
    object_->setGenerated(getBooleanAttr(attributes, L"generated"));
    // Compression, logging and usable are three-state: a given "no" is stored as false, while an
    // absent attribute skips the setter.
    if (const bdt::Boolean compression = getNullableBooleanAttr(attributes, L"compression"); !compression.isNull())
        object_->setCompression(compression);
    if (const bdt::Boolean logging = getNullableBooleanAttr(attributes, L"logging"); !logging.isNull())
        object_->setLogging(logging);
    if (const bdt::Boolean usable = getNullableBooleanAttr(attributes, L"usable"); !usable.isNull())
        object_->setUsable(usable);
}

void IndexSubpartElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    // The parent partition is released only at its own end tag, which follows this one, so the
    // pointer is still valid.
    static_cast<IndexPartElt*>(getParent())->getPartition()->addIndexSubpartition(object_.release());
}

} // namespace orvo::schema
