// The failure of a DOM call, with its wide message text.
#pragma once

#include <stdexcept>
#include <string>

namespace bcb_xmldom {

class DomError : public std::runtime_error {
public:
    explicit DomError(const std::wstring& message);

    /// The message as wide text; what() holds the same text in UTF-8.
    const std::wstring& getMessage() const noexcept { return message_; }

private:
    std::wstring message_;
};

} // namespace bcb_xmldom
