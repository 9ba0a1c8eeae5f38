// Wrapper of the description of a document's last load failure.
#pragma once

#include "foundation/xml/dom/DomPtr.h"

#include <cstdint>
#include <string>

namespace bcb_xmldom {

class XMLDOMParseError {
public:
    XMLDOMParseError(const XMLDOMParseError& other) = default;
    XMLDOMParseError(IXMLDOMParseErrorPtr parseError);
    XMLDOMParseError& operator=(const XMLDOMParseError& other) = default;
    virtual ~XMLDOMParseError();

    IXMLDOMParseErrorPtr getInterface() const { return parseError_; }

    /// 0 when the last load succeeded.
    std::int32_t getErrorCode() const;
    std::wstring getURL() const;
    std::wstring getReason() const;
    /// The text of the line in error.
    std::wstring getSourceText() const;
    std::int32_t getLine() const;
    std::int32_t getLinePosition() const;
    std::int32_t getFilePosition() const;

private:
    IXMLDOMParseErrorPtr parseError_;
};

} // namespace bcb_xmldom
