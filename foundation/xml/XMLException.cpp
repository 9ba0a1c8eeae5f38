#include "foundation/xml/XMLException.h"

#include "foundation/util/Utf16.h"

namespace XmlSaxParser {

namespace {

// Never fails: a lone surrogate or a value beyond U+10FFFF becomes U+FFFD.
std::string toUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t wch : text) {
        auto cp = static_cast<std::uint32_t>(wch);
        if (orvo::util::isSurrogate(wch) || cp > 0x10FFFF)
            cp = 0xFFFD;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace

XMLException::XMLException(int code, int subCode, const wchar_t* message)
    : code_(code), subCode_(subCode), message_(message ? message : L""), narrow_(toUtf8(message_))
{
}

XMLException::XMLException(int code, int subCode, const std::wstring& message)
    : code_(code), subCode_(subCode), message_(message), narrow_(toUtf8(message_))
{
}

XMLException::~XMLException() = default;

const char* XMLException::what() const noexcept
{
    return narrow_.c_str();
}

} // namespace XmlSaxParser
