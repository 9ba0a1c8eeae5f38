/*
 * Answers feature queries from a fixed list of three names, compared without regard to case; the
 * version is checked first and must match exactly.
 */
#include "foundation/xml/dom/DomImplementation.h"

#include "foundation/util/CharClass.h"

namespace bcb_xmldom {

namespace {

// upper must be given in capitals, since only text is converted. The final test demands that both
// end together, so neither XM nor XMLX matches XML.
bool equalsIgnoringCase(const std::wstring& text, const wchar_t* upper)
{
    std::size_t index = 0;
    for (; index < text.size() && upper[index] != L'\0'; ++index) {
        if (orvo::util::toUpper(text[index]) != upper[index])
            return false;
    }
    return index == text.size() && upper[index] == L'\0';
}

} // namespace

bool DomImplementation::hasFeature(const std::wstring& feature, const std::wstring& version) const
{
    if (!version.empty() && version != L"1.0")
        return false;
    return equalsIgnoringCase(feature, L"XML") || equalsIgnoringCase(feature, L"DOM") ||
           equalsIgnoringCase(feature, L"MS-DOM");
}

} // namespace bcb_xmldom
