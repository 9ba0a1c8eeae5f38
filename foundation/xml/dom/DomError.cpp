/*
 * Converts the message to UTF-8 for the base class and keeps the wide original.
 */
#include "foundation/xml/dom/DomError.h"

#include "foundation/xml/dom/DomSupport.h"

namespace bcb_xmldom {

DomError::DomError(const std::wstring& message) : std::runtime_error(detail::toUtf8(message)), message_(message) {}

} // namespace bcb_xmldom
