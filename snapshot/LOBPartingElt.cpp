#include "snapshot/LOBPartingElt.h"

#include "foundation/bdt/NInteger.h"
#include "foundation/xml/AttributeList.h"
#include "schema/LOBPartitioning.h"
#include "schema/LOBStorage.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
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

void LOBPartingElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    if (object_->getLobPartitionCount() == 0)
        failInElement(parser, L"no partitions specified within element ", tag);
    static_cast<LOBStorageElt*>(getParent())->getLOBStorage()->setLobPartitioning(object_.release());
}

} // namespace orvo::schema
