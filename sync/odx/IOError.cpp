/*
 * Builds wide error messages from errno. The overload of `errorTextOf` that matches the platform's
 * `strerror_r` is picked at compile time, and a number without usable text falls back to "Unknown
 * error".
 */
#include "sync/odx/IOError.h"

#include "foundation/transcode/Win32Text.h"

#include <cerrno>
#include <cstring>

namespace odx {

namespace {

// strerror_r comes in two forms; either gives the text in the buffer or a pointer to it.
[[maybe_unused]] const char* errorTextOf(int result, const char* buffer)
{
    return result == 0 ? buffer : nullptr;
}

[[maybe_unused]] const char* errorTextOf(const char* result, const char*)
{
    return result;
}

} // namespace

IOError::IOError(const std::wstring& message) : OdxError("IO-Error", message) {}

std::wstring systemErrorText(int error)
{
    char buffer[256] = {};
    const char* text = error == 0 ? nullptr : errorTextOf(::strerror_r(error, buffer, sizeof buffer), buffer);
    std::wstring result;
    // Also drops the number that the runtime appends, as in "Unknown error 9999".
    if (text == nullptr || *text == '\0' || std::strncmp(text, "Unknown error", 13) == 0) {
        result = L"Unknown error";
    } else {
        try {
            result = Win32::MultiByteToWideChar(text);
        } catch (const std::exception&) {
            result = L"Unknown error";
        }
    }
    result += L'\n';
    return result;
}

void throwIOError(const std::wstring& message)
{
    // Read first, because building the message may allocate and change errno.
    const int error = errno;
    throw IOError(message + L": " + systemErrorText(error));
}

} // namespace odx
