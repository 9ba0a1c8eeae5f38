// The exception of the user interface: a message for the user and the help page that explains it.
#pragma once

#include "foundation/HelpContext.h"

#include <stdexcept>
#include <string>

namespace orvo {

class UiException : public std::runtime_error {
public:
    explicit UiException(const std::wstring& message, HelpContext helpContext = {});

    /// The text shown to the user; what() gives it as UTF-8.
    const std::wstring& message() const noexcept { return message_; }
    HelpContext helpContext() const noexcept { return helpContext_; }

private:
    std::wstring message_;
    HelpContext helpContext_;
};

} // namespace orvo
