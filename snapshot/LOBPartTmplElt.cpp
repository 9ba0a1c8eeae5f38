/*
 * Builds one template entry at the start tag and gives it to the enclosing LOB partitioning at the
 * end tag. The parent has to be a LOBPartingElt, since the cast to it is unchecked.
 */
#include "snapshot/LOBPartTmplElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/LOBPartitionTemplate.h"
#include "schema/LOBPartitioning.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/LOBPartingElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* LOBPartTmplElt::create(void* memory)
{
    return new (memory) LOBPartTmplElt();
}

LOBPartTmplElt::LOBPartTmplElt() = default;

LOBPartTmplElt::~LOBPartTmplElt() = default;

void LOBPartTmplElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    object_ = std::make_unique<LOBPartitionTemplate>();
    // The writer names the template's subpartition with subpartition-name.
    object_->setName(getIdentifierAttr(attributes, tag, L"subpartition-name"));
    object_->setGenerated(getBooleanAttr(attributes, L"generated"));
}

void LOBPartTmplElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    // The parent's end tag comes after this one, so its partitioning has not been handed on yet
    // and can still take the entry.
    static_cast<LOBPartingElt*>(getParent())->getPartitioning()->addLobPartitionTemplate(object_.release());
}

} // namespace orvo::schema
