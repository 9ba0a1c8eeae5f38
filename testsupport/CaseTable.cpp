/*
 * Cuts one text into a map from case name to case text, going from marker line to marker line;
 * text before the first marker is ignored, and a text without markers gives an empty map.
 */
#include "testsupport/CaseTable.h"

#include <stdexcept>

namespace orvo::testsupport {

std::map<std::string, std::string> parseCaseTable(const std::string& text)
{
    static const std::string kMarker = "#### ";
    std::map<std::string, std::string> cases;
    std::size_t pos = text.compare(0, kMarker.size(), kMarker) == 0 ? 0 : text.find("\n" + kMarker);
    if (pos != 0 && pos != std::string::npos)
        ++pos;
    while (pos != std::string::npos && pos < text.size()) {
        const std::size_t nameEnd = text.find('\n', pos);
        const std::string name = text.substr(pos + kMarker.size(), nameEnd - pos - kMarker.size());
        const std::size_t bodyStart = nameEnd == std::string::npos ? text.size() : nameEnd + 1;
        // Starts at the line feed that ends the name line, so a case with an empty body still
        // finds the marker directly below.
        std::size_t next = text.find("\n" + kMarker, bodyStart - 1);
        if (next != std::string::npos)
            ++next;
        const std::size_t bodyEnd = next == std::string::npos ? text.size() : next;
        if (!cases.emplace(name, text.substr(bodyStart, bodyEnd - bodyStart)).second)
            throw std::runtime_error("case listed twice: " + name);
        pos = next;
    }
    return cases;
}

} // namespace orvo::testsupport
