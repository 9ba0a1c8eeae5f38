/*
 * Maps kind codes to what the object details show, as bit masks that a caller tests with bitOf.
 * Two switches take navigator kind codes and give the pages and the Script page's boxes, while the
 * last one takes schema::objtype codes and gives a slot number. The functions hold no state, and a
 * code they don't list gets an empty mask or -1.
 */
#include "workspace/ObjectDetailsKinds.h"

#include "schema/DbObject.h"

namespace orvo {

namespace {

using P = ObjectDetailPage;
using B = ScriptOptionBox;

constexpr std::uint32_t kAlwaysShown = bitOf(P::ObjectProperties) | bitOf(P::Script);

// The 18 boxes of a table: all but Drop, Create, Replace, Force and AlwaysQualify. Kind 15 derives
// its set from this one, so a box added here shows up there too.
constexpr std::uint32_t kTableBoxes = bitOf(B::Grants) | bitOf(B::Comments) | bitOf(B::Triggers) | bitOf(B::Indexes) |
                                      bitOf(B::Partitioning) | bitOf(B::BlockAttributes) | bitOf(B::Storage) |
                                      bitOf(B::Placement) | bitOf(B::NotNulls) | bitOf(B::Checks) | bitOf(B::UKs) |
                                      bitOf(B::FKs) | bitOf(B::EnabledNN) | bitOf(B::EnabledCK) | bitOf(B::EnabledUK) |
                                      bitOf(B::EnabledFK) | bitOf(B::InlineNN) | bitOf(B::LOBStorage);

} // namespace

DetailKind detailKind(int kindCode)
{
    switch (kindCode) {
    case 7:  // directory
    case 8:  // library
    case 11: // sequence
    case 16: // function
    case 17: // procedure
    case 18: // package
    case 19: // type
        return {kAlwaysShown | bitOf(P::Grants), false};
    case 9:  // database link
    case 10: // synonym
    case 15: // materialized view
    case 20: // trigger
        return {kAlwaysShown, false};
    case 12: // cluster
    case 21: // index
        return {kAlwaysShown | bitOf(P::SegAttributes), false};
    case 13: // table
        return {kAlwaysShown | bitOf(P::SegAttributes) | bitOf(P::IOTOverflow) | bitOf(P::LOBStorage) |
                    bitOf(P::TabColumns) | bitOf(P::Constraints) | bitOf(P::Grants) | bitOf(P::Indexes),
                true};
    case 14: // view
        return {kAlwaysShown | bitOf(P::ViewColumns) | bitOf(P::Grants), true};
    // Folder, database and schema codes (0, 1, 2 and 6) end here and get no pages, not even
    // Properties and Script.
    default:
        return {};
    }
}

std::uint32_t scriptOptionBoxes(int kindCode)
{
    switch (kindCode) {
    case 7:
    case 8:
    case 16:
    case 17:
    case 18:
    case 19:
        return bitOf(B::Replace) | bitOf(B::Grants);
    case 11:
        return bitOf(B::Grants);
    case 12:
        return bitOf(B::Indexes) | bitOf(B::BlockAttributes) | bitOf(B::Storage) | bitOf(B::Placement);
    case 13:
        return kTableBoxes;
    case 14:
        return bitOf(B::Replace) | bitOf(B::Force) | bitOf(B::Grants) | bitOf(B::Comments) | bitOf(B::Triggers);
    case 15:
        // The table's 18 boxes less two, plus Force, make 17.
        return (kTableBoxes & ~(bitOf(B::Partitioning) | bitOf(B::LOBStorage))) | bitOf(B::Force);
    case 21:
        return bitOf(B::Partitioning) | bitOf(B::BlockAttributes) | bitOf(B::Storage) | bitOf(B::Placement);
    case 20:
        return bitOf(B::Replace);
    // Codes 9 and 10 land here too: they have detail pages but no boxes of their own.
    default:
        return 0;
    }
}

std::uint32_t kindDependentScriptOptionBoxes()
{
    // One bit per box: 23 boxes give 0x7FFFFF, and clearing bits 0, 1 and 4 leaves 20. The shift
    // needs the count to stay below 32.
    constexpr std::uint32_t all = (1U << kScriptOptionBoxCount) - 1;
    return all & ~(bitOf(B::Drop) | bitOf(B::Create) | bitOf(B::AlwaysQualify));
}

// Slots run from 0 to 13, so adding one means raising kRememberedPageSlots as well. Test for -1
// before using the result as an index.
int rememberedPageSlot(int objectTypeCode)
{
    namespace t = schema::objtype;
    switch (objectTypeCode) {
    case t::kDirectory:
        return 0;
    case t::kLibrary:
        return 1;
    case t::kDatabaseLink:
        return 2;
    case t::kSynonym:
        return 3;
    case t::kSequence:
        return 4;
    case t::kCluster:
        return 5;
    case t::kTable:
        return 6;
    case t::kView:
        return 7;
    case t::kMatView:
        return 8;
    case t::kProcedure:
    case t::kFunction:
        return 9;
    case t::kPackage:
        return 10;
    case t::kType:
        return 11;
    case t::kIndex:
        return 12;
    case t::kTrigger:
        return 13;
    default:
        return -1;
    }
}

} // namespace orvo
