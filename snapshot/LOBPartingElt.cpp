/*
 * Creates a LOB partitioning at the start tag, lets nested handlers fill it through
 * getPartitioning(), and attaches it to the parent's LOB storage at the end tag.
 */
#include "snapshot/LOBPartingElt.h"

#include "schema/LOBPartitioning.h"
#include "schema/LOBStorage.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/LOBPartAttrs.h"
#include "snapshot/LOBStorageElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* LOBPartingElt::create(void* memory)
{
    return new (memory) LOBPartingElt();
}

LOBPartingElt::LOBPartingElt() = default;

LOBPartingElt::~LOBPartingElt() = default;

void LOBPartingElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    object_ = std::make_unique<LOBPartitioning>();
    readLobPartAttrs(attributes, *object_);
}

void LOBPartingElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    // Partitions are added at their own end tags, so their number is known only here.
    if (object_->getLobPartitionCount() == 0)
        failInElement(parser, L"no partitions specified within element ", tag);
    LOBStorage* storage = static_cast<LOBStorageElt*>(getParent())->getLOBStorage();
    // A storage holds one partitioning, so one set by an earlier element is an error.
    if (storage->getLobPartitioning())
        failSecondPartitioning(parser, tag);
    storage->setLobPartitioning(object_.release());
}

} // namespace orvo::schema
