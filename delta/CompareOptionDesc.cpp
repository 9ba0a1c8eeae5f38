/*
 * Expands the ORVO_COMPARE_OPTIONS list into a constant table of descriptors, each with a getter
 * and a setter that work on plain integers. The kind of an entry is pasted into macro names and so
 * picks the matching accessor family. Readers and writers of the options walk this table instead
 * of naming each setting.
 */
#include "delta/CompareOptionDesc.h"

#include "delta/CompareOptions.h"

namespace orvo::delta {
namespace {

// The empty wide literal makes the whole joined string wide. The stem Directory gives
// "DirectoryGrants".
#define ORVO_CO_STEM_Grants(Stem) L"" #Stem "Grants"
#define ORVO_CO_STEM_Other(Stem) L"" #Stem
// Packs two booleans into one integer: 0 for no grants, 1 for grants with grant option, -1 for
// grants without it.
#define ORVO_CO_GET_Grants(Stem) (o.get##Stem##Grants() ? (o.get##Stem##GrantOption() ? 1 : -1) : 0)
#define ORVO_CO_GET_Flag(Stem) (o.get##Stem() ? 1 : 0)
#define ORVO_CO_GET_Other(Stem) o.get##Stem()
// Reverses the packing: -1 gives (true, false), 1 gives (true, true) and 0 gives (false, false).
#define ORVO_CO_SET_Grants(Stem) o.set##Stem##Grants(value != 0, value > 0)
#define ORVO_CO_SET_Flag(Stem) o.set##Stem(value != 0)
#define ORVO_CO_SET_Other(Stem) o.set##Stem(value)

// The accessor family of each kind.
#define ORVO_CO_STEM_OF_Flag ORVO_CO_STEM_Other
#define ORVO_CO_STEM_OF_Grants ORVO_CO_STEM_Grants
#define ORVO_CO_STEM_OF_Mode ORVO_CO_STEM_Other
#define ORVO_CO_STEM_OF_Spaces ORVO_CO_STEM_Other
#define ORVO_CO_STEM_OF_Level ORVO_CO_STEM_Other
#define ORVO_CO_STEM_OF_TableIndexes ORVO_CO_STEM_Other
#define ORVO_CO_STEM_OF_Storage ORVO_CO_STEM_Other
#define ORVO_CO_STEM_OF_BlockAttributes ORVO_CO_STEM_Other
// With GET as what, this becomes ORVO_CO_GET_Flag(Stem). A new kind needs a line in both lists.
#define ORVO_CO_ACCESS_OF_Flag(what, Stem) ORVO_CO_##what##_Flag(Stem)
#define ORVO_CO_ACCESS_OF_Grants(what, Stem) ORVO_CO_##what##_Grants(Stem)
#define ORVO_CO_ACCESS_OF_Mode(what, Stem) ORVO_CO_##what##_Other(Stem)
#define ORVO_CO_ACCESS_OF_Spaces(what, Stem) ORVO_CO_##what##_Other(Stem)
#define ORVO_CO_ACCESS_OF_Level(what, Stem) ORVO_CO_##what##_Other(Stem)
#define ORVO_CO_ACCESS_OF_TableIndexes(what, Stem) ORVO_CO_##what##_Other(Stem)
#define ORVO_CO_ACCESS_OF_Storage(what, Stem) ORVO_CO_##what##_Other(Stem)
#define ORVO_CO_ACCESS_OF_BlockAttributes(what, Stem) ORVO_CO_##what##_Other(Stem)

// The accessor macros use the names o and value, so the lambda parameters must keep them.
#define ORVO_CO_DESC(kind, Stem, field, group, attribute, inverted, absent)                                            \
    CompareOptionDesc{ORVO_CO_STEM_OF_##kind(Stem),                                                                    \
                      CompareOptionKind::kind,                                                                         \
                      CompareOptionGroup::group,                                                                       \
                      attribute,                                                                                       \
                      inverted,                                                                                        \
                      absent,                                                                                          \
                      [](const CompareOptions& o) -> int { return ORVO_CO_ACCESS_OF_##kind(GET, Stem); },              \
                      [](CompareOptions& o, int value) { ORVO_CO_ACCESS_OF_##kind(SET, Stem); }},

const CompareOptionDesc kDescs[] = {ORVO_COMPARE_OPTIONS(ORVO_CO_DESC)};

// Has to be changed along with the list when a setting is added or removed.
static_assert(std::size(kDescs) == 181);

} // namespace

std::span<const CompareOptionDesc> getCompareOptionDescs() noexcept
{
    return kDescs;
}

// Returns the first match in the table, so a group should have one grants setting at most.
const CompareOptionDesc* findGrantsDesc(CompareOptionGroup group) noexcept
{
    for (const CompareOptionDesc& desc : kDescs)
        if (desc.kind == CompareOptionKind::Grants && desc.group == group)
            return &desc;
    return nullptr;
}

} // namespace orvo::delta
