// UTF-8 conversions that never fail: what cannot be converted becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace transcode {

/// A lone surrogate or a value beyond U+10FFFF becomes U+FFFD.
std::string toUtf8Lenient(std::wstring_view text);
/// Each byte of an invalid sequence becomes U+FFFD.
std::wstring fromUtf8Lenient(std::string_view text);
/// As above into out, which has room for one character per byte; returns the end of what was written.
wchar_t* fromUtf8Lenient(const unsigned char* pos, const unsigned char* end, wchar_t* out) noexcept;

} // namespace transcode
