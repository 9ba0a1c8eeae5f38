// Opening a file for reading that must be a regular file.
#pragma once

#include <cstdint>
#include <string>

namespace orvo::util {

/// Opens `path` read-only. Without blocking first, so that a FIFO named by mistake is refused rather than
/// waited on; a folder gives EISDIR, any other non-regular file EINVAL. Answers the descriptor (blocking
/// again) and its size, or -1 with the error in `error`.
int openRegularFileForReading(const std::string& path, int& error, std::uint64_t& size) noexcept;

} // namespace orvo::util
