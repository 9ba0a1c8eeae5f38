/*
 * Keeps an element wrapper's two handles and edits the element's attributes. setAttribute builds a
 * detached attribute, gives it its value and passes it to setAttributeNode, which checks it, takes
 * it out of the document's detached set and links it into the element's property list. An
 * attribute it displaces goes into that set and back to the caller. The element is held both as
 * the base's node and as element_, so constructors and assign have to set both. The append methods
 * forward to the base's DoAppend helpers.
 */
#include "foundation/xml/dom/XMLDOMElement.h"

#include "foundation/xml/dom/DomSupport.h"
#include "foundation/xml/dom/XMLDOMAttribute.h"

namespace bcb_xmldom {

namespace {

// Puts the attribute in place of old, or last; libxml2's own functions would free the attribute
// they replace, and a holder of it would dangle.
void linkAttribute(xmlNode* element, xmlAttr* attribute, xmlAttr* old) noexcept
{
    attribute->parent = element;
    if (old != nullptr) {
        // With properties a, b, c, replacing b points a->next and c->prev at the new attribute;
        // replacing a moves the list head in element->properties.
        attribute->prev = old->prev;
        attribute->next = old->next;
        if (old->prev != nullptr)
            old->prev->next = attribute;
        else
            element->properties = attribute;
        if (old->next != nullptr)
            old->next->prev = attribute;
        // A null parent is what lets setAttributeNode accept this attribute again later.
        old->parent = nullptr;
        old->prev = nullptr;
        old->next = nullptr;
        return;
    }
    attribute->next = nullptr;
    // libxml2 keeps only the head of the property list, so the end has to be found by walking.
    xmlAttr* last = element->properties;
    if (last == nullptr) {
        element->properties = attribute;
        attribute->prev = nullptr;
        return;
    }
    while (last->next != nullptr)
        last = last->next;
    last->next = attribute;
    attribute->prev = last;
}

} // namespace

XMLDOMElement::XMLDOMElement(const XMLDOMElement& other)
    : XMLDOMNode(IXMLDOMNodePtr(other.element_)), element_(other.element_)
{
}

XMLDOMElement::XMLDOMElement(IXMLDOMElementPtr element)
    : XMLDOMNode(IXMLDOMNodePtr(element)), element_(std::move(element))
{
}

XMLDOMElement::~XMLDOMElement() = default;

IXMLDOMNodePtr XMLDOMElement::getInterface() const
{
    return element_;
}

void XMLDOMElement::assign(const XMLDOMNode* other)
{
    XMLDOMNode::assign(other);
    // A null other changes nothing: the base returns early and the cast of null gives null.
    if (dynamic_cast<const XMLDOMElement*>(other) != nullptr) {
        element_.reset();
        element_ = IXMLDOMElementPtr(other->getInterface());
    }
}

IXMLDOMAttributePtr XMLDOMElement::setAttribute(const std::wstring& name, const std::wstring& value) const
{
    detail::require(element_, "setAttribute");
    const XMLDOMAttribute attribute(
        detail::createAttributeNode(element_.document(), name, std::source_location::current()));
    attribute.setValue(value);
    return setAttributeNode(IXMLDOMAttributePtr(attribute.getInterface()));
}

IXMLDOMAttributePtr XMLDOMElement::setAttributeNode(const IXMLDOMAttributePtr& attribute) const
{
    xmlNode* element = detail::require(element_, "setAttributeNode");
    auto* added = reinterpret_cast<xmlAttr*>(detail::require(attribute, "setAttributeNode"));
    if (added->doc != element->doc)
        detail::fail("setAttributeNode", L"The attribute belongs to another document");
    // The attribute is already in place, so nothing is replaced and the result is empty.
    if (added->parent == element)
        return {};
    if (added->parent != nullptr)
        detail::fail("setAttributeNode", L"The attribute is in use by another element");
    // Attributes are matched by qualified name, not by namespace URI.
    const std::string name = detail::qualifiedName(reinterpret_cast<xmlNode*>(added));
    xmlAttr* old = element->properties;
    while (old != nullptr && detail::qualifiedName(reinterpret_cast<xmlNode*>(old)) != name)
        old = old->next;
    // An attribute is either in the detached set or linked to an element: added leaves the set
    // before it is linked, and old enters it once it is unlinked.
    detail::stateOf(element->doc).detached.erase(reinterpret_cast<xmlNode*>(added));
    linkAttribute(element, added, old);
    if (old == nullptr)
        return {};
    detail::keepDetached(reinterpret_cast<xmlNode*>(old));
    return {element_.document(), reinterpret_cast<xmlNode*>(old)};
}

IXMLDOMNodePtr XMLDOMElement::appendComment(const std::wstring& text) const
{
    return DoAppendComment(text);
}

IXMLDOMNodePtr XMLDOMElement::appendElement(const std::wstring& tagName) const
{
    return DoAppendElement(tagName);
}

IXMLDOMNodePtr XMLDOMElement::appendText(const std::wstring& text) const
{
    return DoAppendText(text);
}

IXMLDOMNodePtr XMLDOMElement::appendProcessingInstruction(const std::wstring& target, const std::wstring& data) const
{
    return DoAppendProcessingInstruction(target, data);
}

IXMLDOMNodePtr XMLDOMElement::appendCDATASection(const std::wstring& data) const
{
    return DoAppendCDATASection(data);
}

IXMLDOMNodePtr XMLDOMElement::appendEntityReference(const std::wstring& name) const
{
    return DoAppendEntityReference(name);
}

} // namespace bcb_xmldom
