// The exception of the user interface: a message for the user and the help page that explains it.
#pragma once

#include <stdexcept>
#include <string>

namespace orvo {

class UiException : public std::runtime_error {
public:
    explicit UiException(const std::wstring& message, int helpContext = 0);

    /// The text shown to the user; what() gives it as UTF-8.
    const std::wstring& message() const noexcept { return message_; }
    int helpContext() const noexcept { return helpContext_; }

private:
    std::wstring message_;
    int helpContext_;
};

} // namespace orvo
