// Reading a character value as a boolean.
#pragma once

#include <cstddef>

namespace dbi {

/// The boolean text rule over UTF-8 bytes: 1 true, 0 false, -1 not a boolean. Malformed UTF-8
/// raises transcode::TranscodeError.
int parseBooleanText(const char* utf8, std::size_t length);

} // namespace dbi
