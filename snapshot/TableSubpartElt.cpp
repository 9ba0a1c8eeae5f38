/*
 * Builds a TableSubpartition at the start tag and passes it at the end tag to the partition that
 * the enclosing TablePartElt is still building. The parent's partition must be held until then,
 * since getPartition() returns null after its own hand-over.
 */
#include "snapshot/TableSubpartElt.h"

#include "dbi/Number.h"
#include "foundation/xml/AttributeList.h"
#include "schema/TablePartition.h"
#include "schema/TableSubpartition.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/HandlerSupport.h"
#include "snapshot/TablePartElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* TableSubpartElt::create(void* memory)
{
    return new (memory) TableSubpartElt();
}

TableSubpartElt::TableSubpartElt() = default;

TableSubpartElt::~TableSubpartElt() = default;

void TableSubpartElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    object_ = std::make_unique<TableSubpartition>();
    object_->setName(getIdentifierAttr(attributes, tag, L"subpartition-name"));
    object_->setGenerated(getBooleanAttr(attributes, L"generated"));
    // Index 0 is a real value and is stored; only a negative index leaves the compression as the
    // object was created.
    if (const int compression = attributes.getEnumIndex(L"compression"); compression >= 0)
        object_->setCompression(compression);
    if (const dbi::Number size = getNumberAttr(attributes, tag, L"max-size"); !size.isNull())
        object_->setMaxSize(size);
    if (const bdt::Boolean logging = getNullableBooleanAttr(attributes, L"logging"); !logging.isNull())
        object_->setLogging(logging);
}

void TableSubpartElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    // The cast is unchecked, so this handler has to sit directly under a TablePartElt.
    static_cast<TablePartElt*>(getParent())->getPartition()->addSubpartition(object_.release());
}

} // namespace orvo::schema
