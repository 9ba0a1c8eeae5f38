// Wrapper of a DOM node: every query and change goes to the node it holds.
#pragma once

#include "foundation/xml/dom/DOMNodeType.h"
#include "foundation/xml/dom/DomPtr.h"
#include "foundation/xml/dom/TVariant.h"
#include "foundation/xml/dom/XSLTemplate.h"

#include <string>

namespace bcb_xmldom {

class XMLDOMNode {
public:
    XMLDOMNode() = default;
    XMLDOMNode(const XMLDOMNode& other) = default;
    XMLDOMNode(IXMLDOMNodePtr node);
    XMLDOMNode& operator=(const XMLDOMNode& other) = default;
    virtual ~XMLDOMNode();

    virtual IXMLDOMNodePtr getInterface() const;
    /// Rebinds to the node of other; a null pointer changes nothing.
    virtual void assign(const XMLDOMNode* other);

    std::wstring getNodeName() const;
    std::wstring getNodeTypeString() const;
    std::wstring getBaseName() const;
    std::wstring getNamespaceURI() const;
    std::wstring getPrefix() const;
    std::wstring getText() const;
    /// Replaces the node's content by the text, taken literally.
    void setText(const std::wstring& text) const;
    std::wstring getXML() const;
    TVariant getNodeValue() const;
    void setNodeValue(const TVariant& value) const;
    /// Always empty: nodes carry no data types.
    TVariant getDataType() const;
    void setDataType(const TVariant& dataType) const;
    TVariant getNodeTypedValue() const;
    void setNodeTypedValue(const TVariant& value) const;
    DOMNodeType getNodeType() const;
    /// Empty for a document and for an attribute.
    IXMLDOMNodePtr getParentNode() const;
    IXMLDOMNodePtr firstChild() const;
    IXMLDOMNodePtr lastChild() const;
    IXMLDOMNodePtr prevSibling() const;
    IXMLDOMNodePtr nextSibling() const;
    /// Empty for a document node.
    IXMLDOMDocumentPtr getOwnerDocument() const;
    /// The children, as a list that follows later changes.
    IXMLDOMNodeListPtr getNodes() const;
    /// The attribute map of an element; empty for the other kinds.
    IXMLDOMNamedNodeMapPtr getAttributes() const;
    bool getHasChildNodes() const;
    IXMLDOMNodePtr getDefinitionNode() const;
    /// The DOM's specified flag.
    bool getIsDefault() const;
    bool getIsParsed() const;
    IXMLDOMNodePtr appendChild(const IXMLDOMNodePtr& newChild) const;
    /// Inserts before the node that the variant holds, or at the end when it holds none.
    IXMLDOMNodePtr insertBefore(const IXMLDOMNodePtr& newChild, const TVariant& refChild) const;
    IXMLDOMNodePtr insertAfter(const IXMLDOMNodePtr& newChild, const TVariant& refChild) const;
    /// Returns the replaced old child.
    IXMLDOMNodePtr replaceChild(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& oldChild) const;
    IXMLDOMNodePtr removeChild(const IXMLDOMNodePtr& child) const;
    IXMLDOMNodePtr clone(bool deep) const;
    /// The nodes that an XPath expression selects from this node.
    IXMLDOMNodeListPtr selectNodes(const std::wstring& query) const;
    /// The first node selected, or empty.
    IXMLDOMNodePtr selectNode(const std::wstring& query) const;
    /// The text of the named attribute; empty when the node has no such attribute or no attributes.
    std::wstring getNodeAttributeValue(const std::wstring& name) const;
    /// Transforms this node with the stylesheet; on failure returns false and leaves result unchanged.
    bool transformNode(const IXMLDOMNodePtr& stylesheet, std::wstring& result) const;
    /// Transforms into the document that output holds, replacing its content.
    bool transformNodeToObject(const IXMLDOMNodePtr& stylesheet, const TVariant& output) const;
    /// Compiles this node, a stylesheet document or its document element, for transformNode with a
    /// compiled stylesheet; the node stays as it is. False, with libxslt's messages in error and
    /// compiled left as it was, when it does not compile.
    bool compileStylesheet(XSLTemplate& compiled, std::wstring& error) const;
    /// Transforms this node with a compiled stylesheet, the parameters set as strings. On failure
    /// returns false, leaves result unchanged and gives the messages of the failure in error.
    bool transformNode(const XSLTemplate& stylesheet, const XSLParameters& parameters, std::wstring& result,
                       std::wstring& error) const;

protected:
    virtual IXMLDOMNodePtr DoAppendComment(const std::wstring& text) const;
    virtual IXMLDOMNodePtr DoAppendElement(const std::wstring& tagName) const;
    virtual IXMLDOMNodePtr DoAppendText(const std::wstring& text) const;
    virtual IXMLDOMNodePtr DoAppendProcessingInstruction(const std::wstring& target, const std::wstring& data) const;
    virtual IXMLDOMNodePtr DoAppendCDATASection(const std::wstring& data) const;
    virtual IXMLDOMNodePtr DoAppendEntityReference(const std::wstring& name) const;

private:
    IXMLDOMNodePtr node_;
};

} // namespace bcb_xmldom
