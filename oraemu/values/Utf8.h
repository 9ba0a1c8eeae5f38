// UTF-8 helpers for the text the emulator exchanges and stores.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace oraemu::utf8 {

inline constexpr char32_t kInvalid = 0xFFFFFFFF;

/// Decodes the code point at pos and advances pos; kInvalid (advancing one byte) for a bad sequence.
char32_t decode(std::string_view text, std::size_t& pos) noexcept;
void append(std::string& out, char32_t cp);
bool isValid(std::string_view text) noexcept;
/// Number of code points (a bad byte counts as one).
std::size_t length(std::string_view text) noexcept;
/// Byte offset of the code point with the given index, or text.size() past the end.
std::size_t offsetOfChar(std::string_view text, std::size_t charIndex) noexcept;
/// The longest prefix of at most maxBytes bytes that does not cut a code point.
std::size_t boundaryPrefix(std::string_view text, std::size_t maxBytes) noexcept;
/// Case mapping per code point with the program's Unicode tables.
std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);

} // namespace oraemu::utf8
