/*
 * Serves a list from one of two sources: with a parent it walks the sibling chain on each call, so
 * changes in the tree show at once; otherwise it reads the stored vector. nextNode steps through
 * getItem with cursor_, which stays put at the end.
 */
#include "foundation/xml/dom/DomNodeList.h"

#include "foundation/xml/dom/DomSupport.h"

namespace bcb_xmldom {

DomNodeList::DomNodeList(IXMLDOMNodePtr parent) : parent_(std::move(parent)) {}

DomNodeList::DomNodeList(std::shared_ptr<xmlDoc> document, std::vector<xmlNode*> nodes)
    : document_(std::move(document)), nodes_(std::move(nodes))
{
}

std::int32_t DomNodeList::getLength() const
{
    if (!parent_)
        return static_cast<std::int32_t>(nodes_.size());
    std::int32_t count = 0;
    // Counting walks the whole chain, so an indexed loop over a live list takes quadratic time.
    for (xmlNode* child = detail::firstChildOf(parent_.node()); child != nullptr; child = child->next)
        ++count;
    return count;
}

IXMLDOMNodePtr DomNodeList::getItem(std::int32_t index) const
{
    if (index < 0)
        return {};
    if (!parent_) {
        if (static_cast<std::size_t>(index) >= nodes_.size())
            return {};
        return {document_, nodes_[static_cast<std::size_t>(index)]};
    }
    xmlNode* child = detail::firstChildOf(parent_.node());
    for (; child != nullptr && index > 0; --index)
        child = child->next;
    // Past the end child is null, which gives an empty holder.
    return {parent_.document(), child};
}

IXMLDOMNodePtr DomNodeList::nextNode()
{
    IXMLDOMNodePtr node = getItem(cursor_);
    if (node)
        ++cursor_;
    return node;
}

} // namespace bcb_xmldom
