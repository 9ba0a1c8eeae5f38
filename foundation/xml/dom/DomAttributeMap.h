// The attributes of one element as a named node map, with the map's own iteration position.
#pragma once

#include "foundation/xml/dom/DomPtr.h"

#include <cstdint>

namespace bcb_xmldom {

class DomAttributeMap {
public:
    explicit DomAttributeMap(IXMLDOMElementPtr owner) : owner_(std::move(owner)) {}

    const IXMLDOMElementPtr& owner() const noexcept { return owner_; }
    /// Index of the attribute that nextNode gives next.
    std::int32_t cursor() const noexcept { return cursor_; }
    void setCursor(std::int32_t cursor) noexcept { cursor_ = cursor; }

private:
    IXMLDOMElementPtr owner_;
    std::int32_t cursor_ = 0;
};

} // namespace bcb_xmldom
