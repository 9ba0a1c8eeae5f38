/*
 * Reads and edits an element's attributes directly in libxml2's linked property list. Calls
 * resolve the owner element through requireMap and walk the list afresh, so changes made through
 * other wrappers show at once. Adding goes through XMLDOMElement::setAttributeNode and removing
 * through detail::detachNode. The state kept between calls is the cursor of nextNode and reset; it
 * sits in the shared map object, so copies of a wrapper step together.
 */
#include "foundation/xml/dom/XMLDOMNamedNodeMap.h"

#include "foundation/xml/dom/DomAttributeMap.h"
#include "foundation/xml/dom/DomNodeList.h"
#include "foundation/xml/dom/DomSupport.h"
#include "foundation/xml/dom/XMLDOMElement.h"

#include <vector>

namespace bcb_xmldom {

namespace {

// Fails for an empty map pointer and for a map without an owner element. The default argument
// takes the source location at the call, so an error names the method that asked and not this
// helper.
const DomAttributeMap& requireMap(const IXMLDOMNamedNodeMapPtr& map, std::string_view call,
                                  const std::source_location& where = std::source_location::current())
{
    if (!map || !map->owner())
        detail::fail(call, L"No DOM object is bound to the wrapper", where);
    return *map;
}

xmlNode* findByName(const xmlNode* element, const std::string& name)
{
    for (xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        // xmlAttr and xmlNode begin with the same fields, which is what lets an attribute be
        // handled as a node.
        auto* node = reinterpret_cast<xmlNode*>(attribute);
        if (detail::qualifiedName(node) == name)
            return node;
    }
    return nullptr;
}

xmlNode* findQualified(const xmlNode* element, const std::string& baseName, const std::string& namespaceURI)
{
    for (xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        // An attribute in no namespace has no ns record, so both pointers are tested before a
        // string is built from them.
        const std::string href = attribute->ns != nullptr && attribute->ns->href != nullptr
                                     ? reinterpret_cast<const char*>(attribute->ns->href)
                                     : "";
        if (href == namespaceURI && baseName == reinterpret_cast<const char*>(attribute->name))
            return reinterpret_cast<xmlNode*>(attribute);
    }
    return nullptr;
}

xmlNode* attributeAt(const xmlNode* element, std::int32_t index)
{
    if (index < 0)
        return nullptr;
    // In a list a, b, index 2 steps from a to b to null, so an index past the end gives null.
    xmlAttr* attribute = element->properties;
    for (; attribute != nullptr && index > 0; --index)
        attribute = attribute->next;
    return reinterpret_cast<xmlNode*>(attribute);
}

} // namespace

XMLDOMNamedNodeMap::XMLDOMNamedNodeMap(IXMLDOMNamedNodeMapPtr map) : map_(std::move(map)) {}

XMLDOMNamedNodeMap::~XMLDOMNamedNodeMap() = default;

IXMLDOMNodePtr XMLDOMNamedNodeMap::getNamedItem(const std::wstring& name) const
{
    const DomAttributeMap& map = requireMap(map_, "getNamedItem");
    return {map.owner().document(), findByName(map.owner().node(), detail::toUtf8(name))};
}

IXMLDOMNodePtr XMLDOMNamedNodeMap::setNamedItem(const IXMLDOMNodePtr& item) const
{
    const DomAttributeMap& map = requireMap(map_, "setNamedItem");
    const IXMLDOMAttributePtr attribute(item);
    // The displaced attribute is not reported here; setAttributeNode leaves it in the document's
    // detached set.
    XMLDOMElement(map.owner()).setAttributeNode(attribute);
    return item;
}

IXMLDOMNodePtr XMLDOMNamedNodeMap::removeNamedItem(const std::wstring& name) const
{
    const DomAttributeMap& map = requireMap(map_, "removeNamedItem");
    xmlNode* attribute = findByName(map.owner().node(), detail::toUtf8(name));
    // The attribute is unlinked and not freed, because the returned pointer refers to it.
    if (attribute != nullptr)
        detail::detachNode(attribute);
    return {map.owner().document(), attribute};
}

IXMLDOMNodePtr XMLDOMNamedNodeMap::getNode(std::int32_t index) const
{
    const DomAttributeMap& map = requireMap(map_, "get_item");
    return {map.owner().document(), attributeAt(map.owner().node(), index)};
}

std::int32_t XMLDOMNamedNodeMap::getLength() const
{
    // Counting walks the whole list, as getNode does up to its index; a loop over both costs
    // quadratic time.
    const DomAttributeMap& map = requireMap(map_, "get_length");
    std::int32_t count = 0;
    for (xmlAttr* attribute = map.owner().node()->properties; attribute != nullptr; attribute = attribute->next)
        ++count;
    return count;
}

IXMLDOMNodePtr XMLDOMNamedNodeMap::getQualifiedItem(const std::wstring& baseName,
                                                    const std::wstring& namespaceURI) const
{
    const DomAttributeMap& map = requireMap(map_, "getQualifiedItem");
    return {map.owner().document(),
            findQualified(map.owner().node(), detail::toUtf8(baseName), detail::toUtf8(namespaceURI))};
}

IXMLDOMNodePtr XMLDOMNamedNodeMap::removeQualifiedItem(const std::wstring& baseName,
                                                       const std::wstring& namespaceURI) const
{
    const DomAttributeMap& map = requireMap(map_, "removeQualifiedItem");
    xmlNode* attribute = findQualified(map.owner().node(), detail::toUtf8(baseName), detail::toUtf8(namespaceURI));
    if (attribute != nullptr)
        detail::detachNode(attribute);
    return {map.owner().document(), attribute};
}

void XMLDOMNamedNodeMap::reset() const
{
    requireMap(map_, "reset");
    map_->setCursor(0);
}

IXMLDOMNodePtr XMLDOMNamedNodeMap::nextNode() const
{
    const DomAttributeMap& map = requireMap(map_, "nextNode");
    // The cursor is a position, not a pointer. In a, b, c, after a has been returned it is 1; if a
    // is then removed, position 1 holds c.
    xmlNode* attribute = attributeAt(map.owner().node(), map.cursor());
    // At the end the cursor stays put, so an attribute added later is returned by the next call.
    if (attribute != nullptr)
        map_->setCursor(map.cursor() + 1);
    return {map.owner().document(), attribute};
}

void XMLDOMNamedNodeMap::getEnumerator(IXMLDOMNodeListPtr* enumerator) const
{
    const DomAttributeMap& map = requireMap(map_, "get__newEnum");
    if (enumerator == nullptr)
        return;
    // The list is a snapshot: attributes added afterwards do not appear in it.
    std::vector<xmlNode*> attributes;
    for (xmlAttr* attribute = map.owner().node()->properties; attribute != nullptr; attribute = attribute->next)
        attributes.push_back(reinterpret_cast<xmlNode*>(attribute));
    *enumerator = std::make_shared<DomNodeList>(map.owner().document(), std::move(attributes));
}

} // namespace bcb_xmldom
