/*
 * Transfers XML attributes into the CompareOptions being read, led by the table of setting
 * descriptors. A handler names its group, and the helpers look up the matching descriptors and
 * store through their setters. The target object comes from the chain of parent handlers.
 */
#include "delta/CmpOptElt.h"

#include "delta/CompareOptions.h"
#include "foundation/xml/AttributeList.h"

#include <cstdint>
#include <cwchar>

namespace orvo::delta {

CmpOptElt::~CmpOptElt() = default;

// Climbs from parent to parent until a handler overrides this method, so nested elements all fill
// one object.
CompareOptions* CmpOptElt::getCompareOptions()
{
    // The table places every element but "compare-options" below another CmpOptElt.
    return static_cast<CmpOptElt*>(getParent())->getCompareOptions();
}

void CmpOptElt::applyAttributes(CompareOptionGroup group, XmlSaxParser::AttributeList& attributes)
{
    CompareOptions& options = *getCompareOptions();
    for (const CompareOptionDesc& desc : getCompareOptionDescs()) {
        if (desc.group != group)
            continue;
        switch (desc.kind) {
        case CompareOptionKind::Flag: {
            const int index = attributes.getEnumIndex(desc.attribute);
            // For an inverted flag the stored value is the opposite: index 1 stores false and
            // index 0 stores true.
            if (index >= 0)
                desc.set(options, (index == 1) != desc.inverted);
            break;
        }
        case CompareOptionKind::Spaces:
        case CompareOptionKind::Level:
        case CompareOptionKind::TableIndexes:
        case CompareOptionKind::BlockAttributes: {
            const int index = attributes.getEnumIndex(desc.attribute);
            if (index >= 0)
                desc.set(options, index);
            break;
        }
        case CompareOptionKind::Storage: {
            // Only the low eight bits mean anything; a larger value is ignored.
            const std::uint32_t value = attributes.getUnsigned(desc.attribute, 0);
            // 255 is stored, while 256 leaves the setting as it was.
            if (value <= 255)
                desc.set(options, static_cast<int>(value));
            break;
        }
        case CompareOptionKind::Grants:
        case CompareOptionKind::Mode:
            break;
        }
    }
}

void CmpOptElt::applyFlagToGroups(const wchar_t* name, std::initializer_list<CompareOptionGroup> groups,
                                  XmlSaxParser::AttributeList& attributes)
{
    const int index = attributes.getEnumIndex(name);
    if (index < 0)
        return;
    CompareOptions& options = *getCompareOptions();
    for (const CompareOptionDesc& desc : getCompareOptionDescs()) {
        // The kind test must come first: the code comparison mode has a null attribute, which
        // wcscmp must not get.
        if (desc.kind != CompareOptionKind::Flag || std::wcscmp(desc.attribute, name) != 0)
            continue;
        for (const CompareOptionGroup group : groups)
            if (desc.group == group)
                desc.set(options, index == 1);
    }
}

} // namespace orvo::delta
