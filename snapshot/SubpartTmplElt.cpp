/*
 * Builds one entry of the subpartition template at the start tag and gives it to the parent's
 * table partitioning at the end tag. In between the handler owns the entry, so one whose end tag
 * is never reached is deleted with the handler.
 */
#include "snapshot/SubpartTmplElt.h"

#include "foundation/xml/AttributeList.h"
#include "schema/SubpartTemplate.h"
#include "schema/TablePartitioning.h"
#include "snapshot/EltAttributes.h"
#include "snapshot/TablePartingElt.h"

#include <new>

namespace orvo::schema {

XmlSaxParser::EltHandler* SubpartTmplElt::create(void* memory)
{
    return new (memory) SubpartTmplElt();
}

SubpartTmplElt::SubpartTmplElt() = default;

// Defined here because the header only forward-declares SubpartTemplate, and unique_ptr needs the
// complete type to delete it.
SubpartTmplElt::~SubpartTmplElt() = default;

void SubpartTmplElt::beginElement(XmlSaxParser::Parser&, const wchar_t* tag, XmlSaxParser::AttributeList& attributes)
{
    object_ = std::make_unique<SubpartTemplate>();
    object_->setName(getIdentifierAttr(attributes, tag, L"subpartition-name"));
    object_->setGenerated(getBooleanAttr(attributes, L"generated"));
}

void SubpartTmplElt::endElement(XmlSaxParser::Parser&, const wchar_t*)
{
    static_cast<TablePartingElt*>(getParent())->getPartitioning()->addSubpartTemplate(object_.release());
}

} // namespace orvo::schema
