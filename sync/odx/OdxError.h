// The base of the archive streams' exceptions: a narrow kind and a wide message.
#pragma once

#include <stdexcept>
#include <string>

namespace odx {

class OdxError : public std::runtime_error {
public:
    /// `what` returns the kind.
    OdxError(const char* kind, const std::wstring& message);

    const std::wstring& getMessage() const noexcept { return message_; }

private:
    std::wstring message_;
};

} // namespace odx
