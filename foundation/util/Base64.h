// Base64 (RFC 4648, standard alphabet, "=" padding, no line breaks).
#pragma once

#include <cstddef>
#include <string>

namespace orvo::util {

/// The Base64 text of a byte string; empty bytes give an empty text.
std::wstring Base64Encode(const std::string& bytes);
/// The bytes of a Base64 text. Characters outside the alphabet are skipped, "=" ends the data,
/// and a final group of two or three symbols gives one or two bytes.
std::string Base64Decode(const std::wstring& text);
/// Writes the Base64 text of count bytes (padded) to out and returns the characters written.
std::size_t Base64EncodeBlock(wchar_t* out, const unsigned char* bytes, std::size_t count);

} // namespace orvo::util
