#include "snapshot/LOBPartElt.h"

#include "foundation/bdt/NInteger.h"
#include "foundation/xml/AttributeList.h"
#include "schema/LOBPartition.h"
#include "schema/LOBPartitioning.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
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
    if (const bdt::Boolean composite = getNullableBooleanAttr(attributes, L"composite"); !composite.isNull())
        object_->setComposite(composite);
    if (const bdt::Boolean logging = getNullableBooleanAttr(attributes, L"logging"); !logging.isNull())
        object_->setLogging(logging);
    if (const int chunk = attributes.getInteger(L"chunk", bdt::NInteger::kNull); chunk != bdt::NInteger::kNull)
        object_->setChunk(bdt::NInteger(chunk));
    if (const int pctVersion = attributes.getInteger(L"pct-version", bdt::NInteger::kNull);
        pctVersion != bdt::NInteger::kNull)
        object_->setPctVersion(bdt::NInteger(pctVersion));
    if (const int cache = attributes.getEnumIndex(L"cache"); cache >= 0)
        object_->setCacheMode(cache);
    if (const bdt::Boolean inRow = getNullableBooleanAttr(attributes, L"in-row"); !inRow.isNull())
        object_->setInRow(inRow);
}

void LOBPartElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    static_cast<LOBPartingElt*>(getParent())->getPartitioning()->addLobPartition(object_.release());
}

} // namespace orvo::schema
