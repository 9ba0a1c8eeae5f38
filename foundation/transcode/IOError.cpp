/*
 * Carries a wide error message in the narrow text that std::runtime_error stores, and widens it
 * again with trailing line ends cut off.
 */
#include "foundation/transcode/IOError.h"

#include "foundation/transcode/LenientUtf8.h"
#include "foundation/transcode/Win32Text.h"

namespace transcode {

IOError::IOError(const std::wstring& message) : std::runtime_error(Win32::WideCharToMultiByte(message)) {}

std::wstring IOError::reason() const
{
    std::wstring text = fromUtf8Lenient(what());
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
        text.pop_back();
    return text;
}

} // namespace transcode
