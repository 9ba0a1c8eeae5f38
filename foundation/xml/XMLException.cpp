/*
 * Both constructors convert the message to UTF-8 once, so what() returns a stored pointer, cannot
 * throw, and stays valid as long as the exception lives.
 */
#include "foundation/xml/XMLException.h"

#include "foundation/transcode/LenientUtf8.h"

namespace XmlSaxParser {

// A null message becomes the empty text. narrow_ is computed from message_, so message_ must stay
// declared before it.
XMLException::XMLException(SaxErrorCode code, int subCode, const wchar_t* message)
    : code_(code), subCode_(subCode), message_(message ? message : L""), narrow_(transcode::toUtf8Lenient(message_))
{
}

XMLException::XMLException(SaxErrorCode code, int subCode, const std::wstring& message)
    : code_(code), subCode_(subCode), message_(message), narrow_(transcode::toUtf8Lenient(message_))
{
}

XMLException::~XMLException() = default;

const char* XMLException::what() const noexcept
{
    return narrow_.c_str();
}

} // namespace XmlSaxParser
