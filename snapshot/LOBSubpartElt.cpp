/*
 * Builds one LOB subpartition at its start tag and adds it at its end tag to the LOB partition
 * that the parent handler is building.
 */
#include "snapshot/LOBSubpartElt.h"

#include "schema/LOBPartition.h"
#include "schema/LOBSubpartition.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/LOBPartAttrs.h"
#include "snapshot/LOBPartElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* LOBSubpartElt::create(void* memory)
{
    return new (memory) LOBSubpartElt();
}

LOBSubpartElt::LOBSubpartElt() = default;

LOBSubpartElt::~LOBSubpartElt() = default;

void LOBSubpartElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    object_ = std::make_unique<LOBSubpartition>();
    object_->setName(getIdentifierAttr(attributes, tag, L"subpartition-name"));
    object_->setGenerated(getBooleanAttr(attributes, L"generated"));
    readLobPartAttrs(attributes, *object_);
}

void LOBSubpartElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    // A child's end tag comes before its parent's, so LOBPartElt still holds the partition here
    // and getPartition() is not yet null.
    static_cast<LOBPartElt*>(getParent())->getPartition()->addLobSubpartition(object_.release());
}

} // namespace orvo::schema
