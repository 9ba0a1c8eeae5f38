// Reading the case files of tests/data.
#pragma once

#include <string>
#include <vector>

namespace oraemu::test {

/// The lines of a file in tests/data, without blank lines and lines starting with '#'.
std::vector<std::string> dataLines(const std::string& name);
/// Splits at every occurrence of the separator; parts are trimmed of blanks.
std::vector<std::string> splitTrimmed(const std::string& text, const std::string& separator);
/// Bytes written as numbers in the given base, separated by blanks.
std::vector<unsigned char> parseBytes(const std::string& text, int base);

} // namespace oraemu::test
