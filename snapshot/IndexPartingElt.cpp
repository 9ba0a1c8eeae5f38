/*
 * Builds the partitioning of an index, which child handlers fill with key columns, partitions and
 * subpartition keys through getPartitioning(). At the end tag it must have at least one key column
 * and one partition, and the index must not have a partitioning yet. Only then does ownership move
 * to the index, which the parent handler still holds.
 */
#include "snapshot/IndexPartingElt.h"

#include "foundation/bdt/Boolean.h"
#include "foundation/bdt/Long.h"
#include "foundation/xml/AttributeList.h"
#include "schema/Index.h"
#include "schema/IndexPartitioning.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/IndexElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* IndexPartingElt::create(void* memory)
{
    return new (memory) IndexPartingElt();
}

IndexPartingElt::IndexPartingElt() = default;

IndexPartingElt::~IndexPartingElt() = default;

void IndexPartingElt::beginElement(XmlSaxParser::Parser&, const wchar_t*, XmlSaxParser::AttributeList& attributes)
{
    object_ = std::make_unique<IndexPartitioning>();
    object_->setPartitioningType(attributes.getEnumIndex(L"type"));
    // Type and locality are set unconditionally, whereas a subtype is set only when its index is 0
    // or more, so the object otherwise keeps its initial state.
    if (const int subtype = attributes.getEnumIndex(L"subtype"); subtype >= 0)
        object_->setSubpartitioningType(subtype);
    object_->setLocality(attributes.getEnumIndex(L"locality"));
    // The kNull value marks an absent count, so a given 0 is still stored.
    if (const std::int32_t count = attributes.getLong(L"default-subpart-count", bdt::Long::kNull);
        count != bdt::Long::kNull)
        object_->setDefaultSubpartitionCount(bdt::Long(count));
    if (const int alignment = attributes.getEnumIndex(L"alignment"); alignment >= 0)
        object_->setAlignment(alignment);
    if (const bdt::Boolean logging = getNullableBooleanAttr(attributes, L"logging"); !logging.isNull())
        object_->setLogging(logging);
}

void IndexPartingElt::endElement(XmlSaxParser::Parser& parser, const wchar_t* tag)
{
    // These counts can be checked only now, after the child elements have been read.
    if (object_->getPartitionKeyCount() == 0)
        failInElement(parser, L"no partition key columns specified within element ", tag);
    if (object_->getPartitionCount() == 0)
        failInElement(parser, L"no partitions specified within element ", tag);
    Index* index = static_cast<IndexElt*>(getParent())->getIndex();
    // Checked before release(), so on failure the handler still owns and frees the new
    // partitioning.
    if (index->getPartitioning())
        failSecondPartitioning(parser, tag);
    index->setPartitioning(object_.release());
}

} // namespace orvo::schema
