// The help contexts of the messages that report a failure, shared by the windows and their workers.
#pragma once

namespace orvo {

inline constexpr int kHelpUnknown = 500;
inline constexpr int kHelpStdException = 501;
inline constexpr int kHelpUiException = 502;
inline constexpr int kHelpStream = 521;
inline constexpr int kHelpValidation = 28440;

} // namespace orvo
