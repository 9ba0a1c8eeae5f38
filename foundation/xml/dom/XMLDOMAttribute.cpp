/*
 * Wraps an attribute node, reading its name and value as wide text and writing the value through
 * the detail helpers. The typed attribute_ handle sits beside the node handle of XMLDOMNode, so
 * the constructors and assign() set both. Text and entity reference children are appended by the
 * base class.
 */
#include "foundation/xml/dom/XMLDOMAttribute.h"

#include "foundation/xml/dom/DomSupport.h"

namespace bcb_xmldom {

XMLDOMAttribute::XMLDOMAttribute(const XMLDOMAttribute& other)
    : XMLDOMNode(IXMLDOMNodePtr(other.attribute_)), attribute_(other.attribute_)
{
}

// The base is initialised before attribute_, so it reads the parameter before std::move() can take
// from it.
XMLDOMAttribute::XMLDOMAttribute(IXMLDOMAttributePtr attribute)
    : XMLDOMNode(IXMLDOMNodePtr(attribute)), attribute_(std::move(attribute))
{
}

XMLDOMAttribute::~XMLDOMAttribute() = default;

IXMLDOMNodePtr XMLDOMAttribute::getInterface() const
{
    return attribute_;
}

void XMLDOMAttribute::assign(const XMLDOMNode* other)
{
    XMLDOMNode::assign(other);
    if (dynamic_cast<const XMLDOMAttribute*>(other) != nullptr) {
        attribute_.reset();
        attribute_ = IXMLDOMAttributePtr(other->getInterface());
    }
}

std::wstring XMLDOMAttribute::getName() const
{
    return detail::fromUtf8(detail::qualifiedName(detail::require(attribute_, "get_name")));
}

TVariant XMLDOMAttribute::getValue() const
{
    return detail::nodeText(detail::require(attribute_, "get_value"));
}

void XMLDOMAttribute::setValue(const TVariant& value) const
{
    detail::setLiteralText(detail::require(attribute_, "put_value"), detail::variantText(value));
}

IXMLDOMNodePtr XMLDOMAttribute::appendText(const std::wstring& text) const
{
    return DoAppendText(text);
}

IXMLDOMNodePtr XMLDOMAttribute::appendEntityReference(const std::wstring& name) const
{
    return DoAppendEntityReference(name);
}

} // namespace bcb_xmldom
