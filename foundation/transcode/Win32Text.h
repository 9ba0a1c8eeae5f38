// Conversions between wide text and the ANSI code page, which is UTF-8 here.
#pragma once

#include "foundation/transcode/TranscodeError.h"

#include <cstdint>
#include <string>

namespace Win32 {

/// Last-error codes that name the reason of a failed conversion.
enum class ConversionFailure : std::uint32_t {
    Unknown = 0,
    InvalidParameter = 87,
    InsufficientBuffer = 122,
    InvalidFlags = 1004,
    NoUnicodeTranslation = 1113,
};

/// "<function>: <reason>", for example "Win32::WideCharToMultiByte(): Invalid parameter".
transcode::TranscodeError conversionError(const wchar_t* function, ConversionFailure failure);

/// The text in the ANSI code page; a null end means up to the NUL. Never fails: a character
/// that UTF-8 cannot hold (a lone surrogate, a value above U+10FFFF) becomes U+FFFD.
std::string WideCharToMultiByte(const wchar_t* begin, const wchar_t* end = nullptr);
std::string WideCharToMultiByte(const std::wstring& text);

/// The text of ANSI code page bytes; a null end means up to the NUL. Invalid UTF-8 raises
/// TranscodeError "Win32::MultiByteToWideChar(): No Unicode Translation".
std::wstring MultiByteToWideChar(const char* begin, const char* end = nullptr);

} // namespace Win32
