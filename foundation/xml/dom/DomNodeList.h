// A list of DOM nodes: the live children of a node, or the nodes a query found.
#pragma once

#include "foundation/xml/dom/DomPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace bcb_xmldom {

class DomNodeList {
public:
    /// The children of parent, read from the tree on every call.
    explicit DomNodeList(IXMLDOMNodePtr parent);
    /// A fixed list of nodes of one document.
    DomNodeList(std::shared_ptr<xmlDoc> document, std::vector<xmlNode*> nodes);

    std::int32_t getLength() const;
    /// The node at a 0-based index; empty when out of range.
    IXMLDOMNodePtr getItem(std::int32_t index) const;
    /// The node after the one nextNode returned last; empty at the end.
    IXMLDOMNodePtr nextNode();
    void reset() noexcept { cursor_ = 0; }

private:
    IXMLDOMNodePtr parent_;
    std::shared_ptr<xmlDoc> document_;
    std::vector<xmlNode*> nodes_;
    std::int32_t cursor_ = 0;
};

} // namespace bcb_xmldom
