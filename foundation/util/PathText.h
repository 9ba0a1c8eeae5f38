// File names between wide text and the system's bytes. Names are UTF-8 on the disk whatever the locale, so no
// conversion here goes through the C library's multibyte functions, which throw on a name outside ASCII under
// the "C" locale.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvo::util {

/// The UTF-8 bytes that name the file; a lone surrogate becomes U+FFFD.
std::string pathBytes(std::wstring_view path);
std::filesystem::path toPath(std::wstring_view path);
/// The name as wide text; a byte that is not UTF-8 becomes U+FFFD.
std::wstring fromPath(const std::filesystem::path& path);
/// As fromPath, with "/" between the parts.
std::wstring fromGenericPath(const std::filesystem::path& path);

} // namespace orvo::util
