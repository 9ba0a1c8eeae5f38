// Wrapper of a DOM element.
#pragma once

#include "foundation/xml/dom/XMLDOMNode.h"

namespace bcb_xmldom {

class XMLDOMElement : public XMLDOMNode {
public:
    XMLDOMElement() = default;
    XMLDOMElement(const XMLDOMElement& other);
    XMLDOMElement(IXMLDOMElementPtr element);
    XMLDOMElement& operator=(const XMLDOMElement& other) = default;
    ~XMLDOMElement() override;

    IXMLDOMNodePtr getInterface() const override;
    /// Rebinds the node; the element too when other is an element wrapper.
    void assign(const XMLDOMNode* other) override;

    /// Sets the attribute to the value as literal text; returns the attribute it replaced, if any.
    IXMLDOMAttributePtr setAttribute(const std::wstring& name, const std::wstring& value) const;
    /// Adds a detached attribute of this document; returns the attribute of the same name it replaced.
    IXMLDOMAttributePtr setAttributeNode(const IXMLDOMAttributePtr& attribute) const;

    IXMLDOMNodePtr appendComment(const std::wstring& text) const;
    IXMLDOMNodePtr appendElement(const std::wstring& tagName) const;
    IXMLDOMNodePtr appendText(const std::wstring& text) const;
    IXMLDOMNodePtr appendProcessingInstruction(const std::wstring& target, const std::wstring& data) const;
    IXMLDOMNodePtr appendCDATASection(const std::wstring& data) const;
    IXMLDOMNodePtr appendEntityReference(const std::wstring& name) const;

private:
    IXMLDOMElementPtr element_;
};

} // namespace bcb_xmldom
