/*
 * Reads the fields of a load-failure description through the handle the wrapper holds. Each getter
 * passes that handle and its own call name to requireInfo, which turns to detail::fail when the
 * handle is empty and otherwise lends the object, from which the getter copies one field out.
 */
#include "foundation/xml/dom/XMLDOMParseError.h"

#include "foundation/xml/dom/DomParseErrorInfo.h"
#include "foundation/xml/dom/DomSupport.h"

namespace bcb_xmldom {

namespace {

// The default argument is evaluated where the function is called, so where points at the getter
// that asked and not at this helper.
const DomParseErrorInfo& requireInfo(const IXMLDOMParseErrorPtr& parseError, std::string_view call,
                                     const std::source_location& where = std::source_location::current())
{
    if (!parseError)
        detail::fail(call, L"No DOM object is bound to the wrapper", where);
    return *parseError;
}

} // namespace

// An empty pointer is accepted here and is noticed only when a getter runs.
XMLDOMParseError::XMLDOMParseError(IXMLDOMParseErrorPtr parseError) : parseError_(std::move(parseError)) {}

XMLDOMParseError::~XMLDOMParseError() = default;

std::int32_t XMLDOMParseError::getErrorCode() const
{
    return requireInfo(parseError_, "get_errorCode").errorCode;
}

std::wstring XMLDOMParseError::getURL() const
{
    return requireInfo(parseError_, "get_url").url;
}

std::wstring XMLDOMParseError::getReason() const
{
    return requireInfo(parseError_, "get_reason").reason;
}

std::wstring XMLDOMParseError::getSourceText() const
{
    return requireInfo(parseError_, "get_srcText").sourceText;
}

std::int32_t XMLDOMParseError::getLine() const
{
    return requireInfo(parseError_, "get_line").line;
}

std::int32_t XMLDOMParseError::getLinePosition() const
{
    return requireInfo(parseError_, "get_linepos").linePosition;
}

std::int32_t XMLDOMParseError::getFilePosition() const
{
    return requireInfo(parseError_, "get_filepos").filePosition;
}

} // namespace bcb_xmldom
