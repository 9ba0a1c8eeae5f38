// The variant values that DOM calls take and give: empty, text, a number or a node.
#pragma once

#include "foundation/xml/dom/DomPtr.h"

#include <cstdint>
#include <string>
#include <variant>

namespace bcb_xmldom {

using TVariant = std::variant<std::monostate, std::wstring, std::int32_t, IXMLDOMNodePtr>;

} // namespace bcb_xmldom
