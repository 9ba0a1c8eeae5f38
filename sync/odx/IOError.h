// A failed file operation of the archive streams.
#pragma once

#include "sync/odx/OdxError.h"

#include <string>

namespace odx {

class IOError : public OdxError {
public:
    explicit IOError(const std::wstring& message);
};

/// Throws IOError with the message, ": " and the text of errno followed by a line feed.
[[noreturn]] void throwIOError(const std::wstring& message);
/// The text of an error number with a line feed; "Unknown error" for one the runtime has no text for.
std::wstring systemErrorText(int error);

} // namespace odx
