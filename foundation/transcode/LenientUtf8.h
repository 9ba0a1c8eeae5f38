// UTF-8 conversions that never fail: what cannot be converted becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace transcode {

/// A lone surrogate or a value beyond U+10FFFF becomes U+FFFD.
std::string toUtf8Lenient(std::wstring_view text);
/// Each byte of an invalid sequence becomes U+FFFD.
std::wstring fromUtf8Lenient(std::string_view text);

} // namespace transcode
