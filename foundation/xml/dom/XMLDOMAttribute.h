// Wrapper of a DOM attribute node.
#pragma once

#include "foundation/xml/dom/XMLDOMNode.h"

namespace bcb_xmldom {

class XMLDOMAttribute : public XMLDOMNode {
public:
    XMLDOMAttribute() = default;
    XMLDOMAttribute(const XMLDOMAttribute& other);
    XMLDOMAttribute(IXMLDOMAttributePtr attribute);
    XMLDOMAttribute& operator=(const XMLDOMAttribute& other) = default;
    ~XMLDOMAttribute() override;

    IXMLDOMNodePtr getInterface() const override;
    /// Rebinds the node; the attribute too when other is an attribute wrapper.
    void assign(const XMLDOMNode* other) override;

    std::wstring getName() const;
    TVariant getValue() const;
    /// Sets the value as literal text.
    void setValue(const TVariant& value) const;
    IXMLDOMNodePtr appendText(const std::wstring& text) const;
    IXMLDOMNodePtr appendEntityReference(const std::wstring& name) const;

private:
    IXMLDOMAttributePtr attribute_;
};

} // namespace bcb_xmldom
