// Writing text to a wide stream in upper, lower or initial-capital case.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace orvo::util {

// Each writes straight into the stream buffer and returns the number of UTF-16 code units
// written: 0 when the text is null, the stream's sentry fails or it has no buffer. A null end
// means up to the NUL.

std::size_t writeUpper(std::wostream& out, const wchar_t* begin, const wchar_t* end = nullptr);
std::size_t writeLower(std::wostream& out, const wchar_t* begin, const wchar_t* end = nullptr);
std::size_t writeLower(std::wostream& out, const std::wstring& text);
/// Each run of upper-case letters after its first character in lower case: EMPLOYEE_ID gives
/// Employee_Id.
std::size_t writeInitCap(std::wostream& out, const wchar_t* begin, const wchar_t* end = nullptr);

/// Mode 0 upper case, 1 lower case, any other value as the text stands.
std::size_t writeCased(std::wostream& out, int mode, const wchar_t* begin, const wchar_t* end = nullptr);
std::size_t writeCased(std::wostream& out, int mode, const std::wstring& text);

/// As out.write(text, count), without the sentry when the stream is good, has no tied stream and no
/// unit buffering (a sentry would do nothing then).
void writeText(std::wostream& out, const wchar_t* text, std::size_t count);
inline void writeText(std::wostream& out, std::wstring_view text)
{
    writeText(out, text.data(), text.size());
}

} // namespace orvo::util
