/*
 * Turns the text of case files into lines, trimmed parts and bytes for table-driven tests; the
 * functions keep no state and can be used in any order.
 */
#include "TestData.h"

#include "testsupport/TestData.h"

#include <sstream>

namespace oraemu::test {

std::vector<std::string> dataLines(const std::string& name)
{
    std::istringstream in(orvo::testsupport::readTestFile(name));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Lines are not trimmed first: one holding only blanks, or a '#' after a blank, is kept.
        if (line.empty() || line[0] == '#')
            continue;
        lines.push_back(line);
    }
    return lines;
}

// Yields one part more than there are separators, so "a=" gives "a" and an empty part, and empty
// text gives one empty part. The separator must not be empty, or the search would never advance.
std::vector<std::string> splitTrimmed(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        std::string part = text.substr(start, found == std::string::npos ? std::string::npos : found - start);
        const std::size_t first = part.find_first_not_of(' ');
        const std::size_t last = part.find_last_not_of(' ');
        parts.push_back(first == std::string::npos ? std::string() : part.substr(first, last - first + 1));
        if (found == std::string::npos)
            return parts;
        start = found + separator.size();
    }
}

std::vector<unsigned char> parseBytes(const std::string& text, int base)
{
    std::istringstream in(text);
    std::vector<unsigned char> bytes;
    std::string word;
    while (in >> word)
        bytes.push_back(static_cast<unsigned char>(std::stoi(word, nullptr, base)));
    return bytes;
}

} // namespace oraemu::test
