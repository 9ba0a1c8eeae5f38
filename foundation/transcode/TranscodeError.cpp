/*
 * Turns a wide message into the narrow text that std::runtime_error stores.
 */
#include "foundation/transcode/TranscodeError.h"

#include "foundation/transcode/Win32Text.h"

namespace transcode {

TranscodeError::TranscodeError(const std::wstring& message) : std::runtime_error(Win32::WideCharToMultiByte(message)) {}

} // namespace transcode
