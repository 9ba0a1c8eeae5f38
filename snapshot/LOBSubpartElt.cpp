#include "snapshot/LOBSubpartElt.h"

#include "foundation/bdt/NInteger.h"
#include "foundation/xml/AttributeList.h"
#include "schema/LOBPartition.h"
#include "schema/LOBSubpartition.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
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

void LOBSubpartElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    static_cast<LOBPartElt*>(getParent())->getPartition()->addLobSubpartition(object_.release());
}

} // namespace orvo::schema
