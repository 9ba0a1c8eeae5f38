// Bad character data or a failed conversion.
#pragma once

#include <stdexcept>
#include <string>

namespace transcode {

class TranscodeError : public std::runtime_error {
public:
    /// The message becomes the narrow what() text in the ANSI code page.
    explicit TranscodeError(const std::wstring& message);
};

} // namespace transcode
