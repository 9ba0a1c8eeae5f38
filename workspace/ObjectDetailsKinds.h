// Per navigator kind: the detail pages, the comment box and the Script page's option boxes shown.
#pragma once

#include <cstdint>

namespace orvo {

/// The pages of the object details, in their order on the page control.
enum class ObjectDetailPage : int {
    ObjectProperties,
    SegAttributes,
    IOTOverflow,
    Script,
    Grants,
    UsedBy,
    ViewColumns,
    TabColumns,
    Constraints,
    Referential,
    Indexes,
    Triggers,
    LOBStorage,
};
inline constexpr int kDetailPageCount = 13;

/// The option boxes of the Script page.
enum class ScriptOptionBox : int {
    Drop,
    Create,
    Replace,
    Force,
    AlwaysQualify,
    Grants,
    Comments,
    Triggers,
    Indexes,
    LOBStorage,
    BlockAttributes,
    Storage,
    Placement,
    Partitioning,
    NotNulls,
    Checks,
    UKs,
    FKs,
    EnabledNN,
    EnabledCK,
    EnabledUK,
    EnabledFK,
    InlineNN,
};
inline constexpr int kScriptOptionBoxCount = 23;

constexpr std::uint32_t bitOf(ObjectDetailPage page)
{
    return 1U << static_cast<int>(page);
}
constexpr std::uint32_t bitOf(ScriptOptionBox box)
{
    return 1U << static_cast<int>(box);
}

struct DetailKind {
    /// The pages shown, as bitOf(ObjectDetailPage); Properties and Script always among them.
    std::uint32_t pages = 0;
    /// The comment box under the Properties list.
    bool commentBox = false;
};

/// The pages of the navigator kind code 7 to 21; none for any other code.
DetailKind detailKind(int kindCode);

/// The Script page's option boxes shown for the kind, as bitOf(ScriptOptionBox). Drop, Create and
/// AlwaysQualify are never among them: the kinds leave them as they are.
std::uint32_t scriptOptionBoxes(int kindCode);

/// The boxes whose visibility follows the kind.
std::uint32_t kindDependentScriptOptionBoxes();

/// The slot of the remembered page that an object type code stores into; -1 for a code without one.
/// Functions and procedures share one slot.
int rememberedPageSlot(int objectTypeCode);
inline constexpr int kRememberedPageSlots = 14;

} // namespace orvo
