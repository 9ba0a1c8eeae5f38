// Writing text to a wide stream in upper, lower or initial-capital case.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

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

} // namespace orvo::util
