#include "foundation/transcode/IOError.h"

#include "foundation/transcode/Win32Text.h"

namespace transcode {

IOError::IOError(const std::wstring& message) : std::runtime_error(Win32::WideCharToMultiByte(message)) {}

} // namespace transcode
