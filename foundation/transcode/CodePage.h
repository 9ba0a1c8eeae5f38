// The code pages that the encoded streams know by number.
#pragma once

namespace transcode {

inline constexpr unsigned kUtf8CodePage = 65001;
inline constexpr unsigned kUtf7CodePage = 65000;

} // namespace transcode
