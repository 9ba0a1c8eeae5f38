// The DOM implementation object of a document.
#pragma once

#include <string>

namespace bcb_xmldom {

class DomImplementation {
public:
    /// True for the features "XML", "DOM" and "MS-DOM" at version "1.0" or no version.
    bool hasFeature(const std::wstring& feature, const std::wstring& version) const;
};

} // namespace bcb_xmldom
