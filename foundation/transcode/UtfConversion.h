// Conversions between wide text and UTF-8.
//
// Wide text holds one code point per element; a surrogate pair held in two elements is also
// accepted on the way to UTF-8. Decoding writes one element per code point: surrogate values
// and values above U+10FFFF become U+FFFD. Errors raise TranscodeError.
#pragma once

#include <cstddef>
#include <string>

namespace transcode {

/// UTF-8 bytes of the wide characters; null or 0 gives 0.
std::size_t lengthInUtf8OfUft16(const wchar_t* units, std::size_t count);
/// Writes the UTF-8 bytes into dest (sized by lengthInUtf8OfUft16) and returns their number.
std::size_t utf16ToUtf8(char* dest, const wchar_t* units, std::size_t count);
/// As utf16ToUtf8, with a CR before each LF that does not follow a CR; lastWasCr carries the CR state over
/// calls. dest needs room for 3 bytes per unit. Returns the bytes written; on an error the bytes of the units
/// before the bad one are in dest, their number in `written`, before the error is raised.
std::size_t utf16ToUtf8Crlf(char* dest, const wchar_t* units, std::size_t count, bool& lastWasCr, std::size_t& written);

/// Wide characters that the UTF-8 bytes decode to (one per code point); null or 0 gives 0.
std::size_t lengthInUtf16OfUtf8(const char* bytes, std::size_t count);
/// Writes the decoded characters into dest and returns their number. A destination smaller
/// than lengthInUtf16OfUtf8 raises TranscodeError.
std::size_t utf8ToUtf16(wchar_t* dest, std::size_t destSize, const char* bytes, std::size_t count);

/// Appends the decoded characters to out.
void utf8ToWString(std::wstring& out, const char* bytes, std::size_t count);
/// As above; sets error to 0 and returns 0, since errors are raised, never reported here.
int utf8ToWString(std::wstring& out, const char* bytes, std::size_t count, int& error);
std::wstring toWString(const char* bytes, std::size_t count);

} // namespace transcode
