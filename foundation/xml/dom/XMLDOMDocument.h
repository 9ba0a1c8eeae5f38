// Wrapper of a DOM document: loading, saving, node creation and top-level appends.
#pragma once

#include "foundation/xml/dom/XMLDOMNode.h"

#include <cstdint>
#include <string>

namespace bcb_xmldom {

/// Loading is synchronous and safe by default: nothing is read from the network, entities are
/// not expanded and only local files are loaded. A document with a DTD is validated against it
/// when validation is on. Loading and unloading give this wrapper a new document: holders of
/// nodes of the previous one, and copies of this wrapper made before, keep the previous one.
class XMLDOMDocument : public XMLDOMNode {
public:
    /// Holds a new empty document.
    XMLDOMDocument();
    XMLDOMDocument(const XMLDOMDocument& other);
    XMLDOMDocument(IXMLDOMDocumentPtr document);
    XMLDOMDocument& operator=(const XMLDOMDocument& other) = default;
    ~XMLDOMDocument() override;

    IXMLDOMNodePtr getInterface() const override;
    void assign(const XMLDOMNode* other) override;

    void createNewDocument();
    void unload();

    bool getASync() const;
    /// Kept as a setting only: loading never runs in the background.
    void setASync(bool value) const;
    bool getPreserveWhiteSpace() const;
    void setPreserveWhiteSpace(bool value) const;
    bool getValidateOnParse() const;
    void setValidateOnParse(bool value) const;
    bool getResolveExternals() const;
    /// Whether a local external DTD is read; external entities are never expanded.
    void setResolveExternals(bool value) const;

    /// Loads a local file named by a string; false, with the parse error set, when it cannot be
    /// read, is a URL, is not well-formed or is not valid against its DTD.
    bool load(TVariant source);
    bool loadXML(const std::wstring& xml);
    /// Writes the document to the file named by a string, through a temporary file beside it.
    /// Throws DomError when it cannot be written.
    void save(TVariant destination) const;
    void abort() const;
    /// 4: loading has completed.
    std::uint8_t getReadyState() const;
    std::wstring getURL() const;
    IXMLDOMParseErrorPtr getParseError() const;
    /// Event handlers are accepted and never called: loading completes before load returns.
    void setOnReadyStateChange(TVariant handler) const;
    void setOnDataAvailable(TVariant handler) const;
    void setOnTransformNode(TVariant handler) const;

    /// The document element, or empty.
    IXMLDOMElementPtr getRootNode() const;
    void setRootNode(IXMLDOMElementPtr element) const;
    IXMLDOMDocumentTypePtr getDocType() const;
    IXMLDOMImplementationPtr getImplementation() const;
    /// The elements of that qualified name ("*" for all) in document order.
    IXMLDOMNodeListPtr getElementsByTagName(const std::wstring& tagName) const;
    IXMLDOMNodePtr getNodeFromID(const std::wstring& id) const;

    IXMLDOMElementPtr createElement(const std::wstring& tagName) const;
    IXMLDOMAttributePtr createAttribute(const std::wstring& name) const;
    IXMLDOMCommentPtr createComment(const std::wstring& data) const;
    IXMLDOMTextPtr createText(const std::wstring& data) const;
    IXMLDOMCDATASectionPtr createCDATASection(const std::wstring& data) const;
    IXMLDOMEntityReferencePtr createEntityReference(const std::wstring& name) const;
    /// The target "xml" makes an instruction that sets the declaration when appended to the document.
    IXMLDOMProcessingInstructionPtr createProcessingInstruction(const std::wstring& target,
                                                                const std::wstring& data) const;
    IXMLDOMDocumentFragmentPtr createDocumentFragment() const;
    /// type: a DOMNodeType number or its type string ("element" ...).
    IXMLDOMNodePtr createNode(const TVariant& type, const std::wstring& name, const std::wstring& namespaceURI) const;

    IXMLDOMNodePtr appendComment(const std::wstring& text) const;
    IXMLDOMNodePtr appendText(const std::wstring& text) const;
    /// The target "xml" sets the document's declaration: it is written once, before the content.
    IXMLDOMNodePtr appendProcessingInstruction(const std::wstring& target, const std::wstring& data) const;
    /// Creates the document element; throws "A document already exists" when there is one.
    IXMLDOMNodePtr appendElement(const std::wstring& tagName) const;

private:
    void replaceDocument(const std::shared_ptr<xmlDoc>& document);
    bool parse(const std::string& bytes, const std::wstring& url, bool fromText);

    IXMLDOMDocumentPtr document_;
};

} // namespace bcb_xmldom
