// A failed file operation of the encoded output streams.
#pragma once

#include <stdexcept>
#include <string>

namespace transcode {

class IOError : public std::runtime_error {
public:
    /// The message becomes the narrow what() text in the ANSI code page.
    explicit IOError(const std::wstring& message);
    /// The message as wide text, without the line break that may end it.
    std::wstring reason() const;
};

} // namespace transcode
