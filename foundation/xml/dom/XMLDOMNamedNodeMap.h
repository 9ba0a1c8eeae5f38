// Wrapper of the attribute map of an element.
#pragma once

#include "foundation/xml/dom/DomPtr.h"

#include <cstdint>
#include <string>

namespace bcb_xmldom {

class XMLDOMNamedNodeMap {
public:
    XMLDOMNamedNodeMap(const XMLDOMNamedNodeMap& other) = default;
    XMLDOMNamedNodeMap(IXMLDOMNamedNodeMapPtr map);
    XMLDOMNamedNodeMap& operator=(const XMLDOMNamedNodeMap& other) = default;
    virtual ~XMLDOMNamedNodeMap();

    IXMLDOMNamedNodeMapPtr getInterface() const { return map_; }

    /// The attribute of that qualified name, or empty.
    IXMLDOMNodePtr getNamedItem(const std::wstring& name) const;
    /// Adds the attribute, replacing one of the same name; returns the added attribute.
    IXMLDOMNodePtr setNamedItem(const IXMLDOMNodePtr& item) const;
    /// Returns the removed attribute, or empty when there was none.
    IXMLDOMNodePtr removeNamedItem(const std::wstring& name) const;
    /// The attribute at a 0-based index, or empty.
    IXMLDOMNodePtr getNode(std::int32_t index) const;
    std::int32_t getLength() const;
    IXMLDOMNodePtr getQualifiedItem(const std::wstring& baseName, const std::wstring& namespaceURI) const;
    IXMLDOMNodePtr removeQualifiedItem(const std::wstring& baseName, const std::wstring& namespaceURI) const;
    void reset() const;
    IXMLDOMNodePtr nextNode() const;
    /// The attributes as a list, in place of a COM enumerator.
    void getEnumerator(IXMLDOMNodeListPtr* enumerator) const;

private:
    IXMLDOMNamedNodeMapPtr map_;
};

} // namespace bcb_xmldom
