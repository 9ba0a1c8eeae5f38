// Helpers shared by the compare options tests: settings by stem and a full-value object.
#pragma once

#include "delta/CompareOptionDesc.h"
#include "delta/CompareOptions.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace orvo::delta::testing {

inline const CompareOptionDesc& descOf(const wchar_t* stem)
{
    for (const CompareOptionDesc& desc : getCompareOptionDescs())
        if (std::wstring(desc.stem) == stem)
            return desc;
    throw std::invalid_argument("no compare setting of this stem");
}

/// The largest value the setting holds: true, grants with grant option, level 2, full masks.
inline int fullValueOf(const CompareOptionDesc& desc)
{
    switch (desc.kind) {
    case CompareOptionKind::Flag:
    case CompareOptionKind::Grants:
        return 1;
    case CompareOptionKind::Storage:
        return 255;
    case CompareOptionKind::BlockAttributes:
        return 15;
    case CompareOptionKind::Mode:
    case CompareOptionKind::Spaces:
    case CompareOptionKind::Level:
    case CompareOptionKind::TableIndexes:
        return 2;
    }
    return 0;
}

inline CompareOptions allOn()
{
    CompareOptions options;
    for (const CompareOptionDesc& desc : getCompareOptionDescs())
        desc.set(options, fullValueOf(desc));
    return options;
}

inline std::string narrow(const wchar_t* text)
{
    std::string result;
    for (; *text; ++text)
        result += static_cast<char>(*text);
    return result;
}

/// "Stem=value" for every setting where the two objects differ.
inline std::vector<std::string> differences(const CompareOptions& actual, const CompareOptions& expected)
{
    std::vector<std::string> result;
    for (const CompareOptionDesc& desc : getCompareOptionDescs())
        if (desc.get(actual) != desc.get(expected))
            result.push_back(narrow(desc.stem) + "=" + std::to_string(desc.get(actual)));
    return result;
}

} // namespace orvo::delta::testing
