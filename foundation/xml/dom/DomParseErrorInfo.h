// What the last load of a document reported.
#pragma once

#include <cstdint>
#include <string>

namespace bcb_xmldom {

struct DomParseErrorInfo {
    /// 0 when the load succeeded; otherwise the parser's error number.
    std::int32_t errorCode = 0;
    std::wstring url;
    std::wstring reason;
    /// The text of the line in error.
    std::wstring sourceText;
    std::int32_t line = 0;
    /// 1-based position in the line; 0 when unknown.
    std::int32_t linePosition = 0;
    /// Characters before the error position in the file.
    std::int32_t filePosition = 0;
};

} // namespace bcb_xmldom
