// Base of the exceptions of the XML reading layer: a code, a subcode and a message.
#pragma once

#include "foundation/xml/SaxErrorCode.h"

#include <exception>
#include <string>

namespace XmlSaxParser {

class XMLException : public std::exception {
public:
    /// A new copy on the heap, owned by the caller.
    virtual XMLException* clone() const = 0;
    ~XMLException() override;

    SaxErrorCode getCode() const noexcept { return code_; }
    int getSubCode() const noexcept { return subCode_; }
    /// The empty text when there is none.
    const std::wstring& getMessage() const noexcept { return message_; }
    /// The message as UTF-8.
    const char* what() const noexcept override;

protected:
    XMLException(SaxErrorCode code, int subCode, const wchar_t* message);
    XMLException(SaxErrorCode code, int subCode, const std::wstring& message);
    XMLException(const XMLException&) = default;
    XMLException& operator=(const XMLException&) = default;

private:
    SaxErrorCode code_;
    int subCode_;
    std::wstring message_;
    std::string narrow_;
};

} // namespace XmlSaxParser
