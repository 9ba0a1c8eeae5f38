/*
 * Collects one index partition and passes it to the partitioning of the parent handler at the end
 * tag. Between the two tags the subpartition handlers add to it through getPartition(), so it must
 * not be released earlier. Optional attributes reach the partition only when given.
 */
#include "snapshot/IndexPartElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/IndexPartingElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* IndexPartElt::create(void* memory)
{
    return new (memory) IndexPartElt();
}

// The constructor and destructor are defined where IndexPartition is a complete type, as its
// unique_ptr requires.
IndexPartElt::IndexPartElt() = default;

IndexPartElt::~IndexPartElt() = default;

void IndexPartElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    object_ = std::make_unique<IndexPartition>();
    object_->setName(getIdentifierAttr(attributes, tag, L"partition-name"));
    object_->setGenerated(getBooleanAttr(attributes, L"generated"));
    // A negative index means no status was given; 0 is a real value and is set.
    if (const int status = attributes.getEnumIndex(L"status"); status >= 0)
        object_->setStatus(status);
    if (const bdt::Boolean composite = getNullableBooleanAttr(attributes, L"composite"); !composite.isNull())
        object_->setComposite(composite);
    // A yes/no value here, unlike the compression names of a table partition.
    if (const bdt::Boolean compression = getNullableBooleanAttr(attributes, L"compression"); !compression.isNull())
        object_->setCompression(compression);
    if (const bdt::Boolean logging = getNullableBooleanAttr(attributes, L"logging"); !logging.isNull())
        object_->setLogging(logging);
}

void IndexPartElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    // The parent closes after its children, so its partitioning is still held there.
    static_cast<IndexPartingElt*>(getParent())->getPartitioning()->addPartition(object_.release());
}

} // namespace orvo::schema
