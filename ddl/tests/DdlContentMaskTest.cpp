// The content-mask flags and groups hold their fixed values.
#include "ddl/DdlContentMask.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace orvo::schema {
namespace {

// Holds one expected flag value as two 32-bit halves, written as literals so that the table does
// not depend on the constants it checks.
struct Flag {
    const char* name;
    DdlContentMask value;
    std::uint32_t high;
    std::uint32_t low;
};

DdlContentMask fromHalves(std::uint32_t high, std::uint32_t low)
{
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. For example, halves 0x1 and 0 give 0x100000000, which is bit 32.
    return (static_cast<DdlContentMask>(high) << 32) | low;
}

// Compares each flag with its literal value, then uses the running union to show that no bit is
// shared and none is skipped. A new flag needs a row here and a wider final mask.
TEST(DdlContentMask, flagsHoldTheirValues)
{
    const Flag flags[] = {
        {"PublicDbLinks", DdlContentPublicDbLinks, 0, 0x1},
        {"PrivateDbLinks", DdlContentPrivateDbLinks, 0, 0x2},
        {"PublicSynonyms", DdlContentPublicSynonyms, 0, 0x4},
        {"PrivateSynonyms", DdlContentPrivateSynonyms, 0, 0x8},
        {"DatabaseTriggers", DdlContentDatabaseTriggers, 0, 0x10},
        {"SchemaTriggers", DdlContentSchemaTriggers, 0, 0x20},
        {"ObjectTriggers", DdlContentObjectTriggers, 0, 0x40},
        {"Sequences", DdlContentSequences, 0, 0x80},
        {"Clusters", DdlContentClusters, 0, 0x100},
        {"Tables", DdlContentTables, 0, 0x200},
        {"Views", DdlContentViews, 0, 0x400},
        {"MatViews", DdlContentMatViews, 0, 0x800},
        {"MatViewLogs", DdlContentMatViewLogs, 0, 0x1000},
        {"Procedures", DdlContentProcedures, 0, 0x2000},
        {"Packages", DdlContentPackages, 0, 0x4000},
        {"PackageBodies", DdlContentPackageBodies, 0, 0x8000},
        {"Types", DdlContentTypes, 0, 0x10000},
        {"TypeBodies", DdlContentTypeBodies, 0, 0x20000},
        {"TableIndexes", DdlContentTableIndexes, 0, 0x40000},
        {"NotNulls", DdlContentNotNulls, 0, 0x80000},
        {"Checks", DdlContentChecks, 0, 0x100000},
        {"UniqueKeys", DdlContentUniqueKeys, 0, 0x200000},
        {"ForeignKeys", DdlContentForeignKeys, 0, 0x400000},
        {"Grants", DdlContentGrants, 0, 0x800000},
        {"NotNullsInline", DdlContentNotNullsInline, 0, 0x1000000},
        {"EnableNotNulls", DdlContentEnableNotNulls, 0, 0x2000000},
        {"EnableChecks", DdlContentEnableChecks, 0, 0x4000000},
        {"EnableUniqueKeys", DdlContentEnableUniqueKeys, 0, 0x8000000},
        {"EnableForeignKeys", DdlContentEnableForeignKeys, 0, 0x10000000},
        {"ValidateAsDefined", DdlContentValidateAsDefined, 0, 0x20000000},
        {"ValidateAlways", DdlContentValidateAlways, 0, 0x40000000},
        {"BitmapJoinIndexes", DdlContentBitmapJoinIndexes, 0, 0x80000000},
        {"FunctionIndexes", DdlContentFunctionIndexes, 0x1, 0},
        {"ClusterIndexes", DdlContentClusterIndexes, 0x2, 0},
        {"StartWithLastNumber", DdlContentStartWithLastNumber, 0x4, 0},
        {"Directories", DdlContentDirectories, 0x8, 0},
        {"Libraries", DdlContentLibraries, 0x10, 0},
        {"BlockAttributes", DdlContentBlockAttributes, 0x20, 0},
        {"SegmentStorage", DdlContentSegmentStorage, 0x40, 0},
        {"Placement", DdlContentPlacement, 0x80, 0},
        {"Partitioning", DdlContentPartitioning, 0x100, 0},
        {"LobStorage", DdlContentLobStorage, 0x200, 0},
        {"Drop", DdlContentDrop, 0x400, 0},
        {"OrReplace", DdlContentOrReplace, 0x800, 0},
        {"OmitLinkPasswords", DdlContentOmitLinkPasswords, 0x1000, 0},
        {"Comments", DdlContentComments, 0x2000, 0},
        {"SwitchSchema", DdlContentSwitchSchema, 0x4000, 0},
        {"ForceViews", DdlContentForceViews, 0x8000, 0},
    };
    // One flag per bit from 0 to 47, none above.
    DdlContentMask seen = 0;
    for (const Flag& flag : flags) {
        // Adds the flag's name to a failure message, which would otherwise show two numbers from
        // somewhere in the loop.
        SCOPED_TRACE(flag.name);
        EXPECT_EQ(flag.value, fromHalves(flag.high, flag.low));
        // This test must come before the flag is added to seen, or each flag would collide with
        // itself. Two flags on one bit fail at the second of them.
        EXPECT_EQ(seen & flag.value, 0u);
        seen |= flag.value;
    }
    // Sixteen high bits and thirty-two low bits make 48 flags. A row removed from the table leaves
    // a hole in the union and fails here.
    EXPECT_EQ(seen, fromHalves(0xFFFF, 0xFFFFFFFF));
}

// Each group is checked twice. The literal catches a change in its value, and the union of flags
// tells a reader which members make up that value, so a deliberate change has to be made in both
// places.
TEST(DdlContentMask, groupsKeepWhatTheyName)
{
    // In the high half, 0x3E0 is the five storage flags from BlockAttributes to LobStorage, and
    // 0x6000 is Comments with SwitchSchema; together they give 0x63E0.
    EXPECT_EQ(DdlContentTableCreationPart, fromHalves(0x63E0, 0x63880200));
    EXPECT_EQ(DdlContentTableCreationPart,
              DdlContentTables | DdlContentNotNulls | DdlContentNotNullsInline | DdlContentEnableNotNulls |
                  DdlContentGrants | DdlContentValidateAsDefined | DdlContentValidateAlways |
                  DdlContentBlockAttributes | DdlContentSegmentStorage | DdlContentPlacement | DdlContentPartitioning |
                  DdlContentLobStorage | DdlContentComments | DdlContentSwitchSchema);

    // Compared with the creation group, LobStorage and Comments are gone from the high half: 0x1E0
    // plus 0x4000 gives 0x41E0. Foreign keys are not in it either; they have a group of their own.
    EXPECT_EQ(DdlContentTablePostLoadPart, fromHalves(0x41E0, 0x6C340000));
    EXPECT_EQ(DdlContentTablePostLoadPart, DdlContentTableIndexes | DdlContentChecks | DdlContentUniqueKeys |
                                               DdlContentEnableChecks | DdlContentEnableUniqueKeys |
                                               DdlContentValidateAsDefined | DdlContentValidateAlways |
                                               DdlContentBlockAttributes | DdlContentSegmentStorage |
                                               DdlContentPlacement | DdlContentPartitioning | DdlContentSwitchSchema);

    // High half: OrReplace 0x800, Comments 0x2000, SwitchSchema 0x4000 and ForceViews 0x8000 add
    // up to 0xE800.
    EXPECT_EQ(DdlContentViewCreation, fromHalves(0xE800, 0x800400));
    EXPECT_EQ(DdlContentViewCreation, DdlContentViews | DdlContentGrants | DdlContentOrReplace | DdlContentComments |
                                          DdlContentSwitchSchema | DdlContentForceViews);

    // Differs from the view group by its kind bit and by having neither OrReplace nor ForceViews.
    EXPECT_EQ(DdlContentMatViewCreation, fromHalves(0x6000, 0x800800));
    EXPECT_EQ(DdlContentMatViewCreation,
              DdlContentMatViews | DdlContentGrants | DdlContentComments | DdlContentSwitchSchema);

    // Both validation flags are here as well as in the two table groups, so groups may overlap
    // although single flags may not.
    EXPECT_EQ(DdlContentForeignKeyPart, fromHalves(0x4000, 0x70400000));
    EXPECT_EQ(DdlContentForeignKeyPart, DdlContentForeignKeys | DdlContentEnableForeignKeys |
                                            DdlContentValidateAsDefined | DdlContentValidateAlways |
                                            DdlContentSwitchSchema);

    EXPECT_EQ(DdlContentTriggerPart, fromHalves(0x4800, 0));
    EXPECT_EQ(DdlContentTriggerPart, DdlContentOrReplace | DdlContentSwitchSchema);

    // These four flags are 0x20, 0x40, 0x80 and 0x100, together 0x1E0. With SwitchSchema they make
    // the 0x41E0 found in both index groups below.
    const DdlContentMask segments =
        DdlContentBlockAttributes | DdlContentSegmentStorage | DdlContentPlacement | DdlContentPartitioning;
    EXPECT_EQ(DdlContentBitmapJoinIndexPart, fromHalves(0x41E0, 0x80000000));
    EXPECT_EQ(DdlContentBitmapJoinIndexPart, DdlContentBitmapJoinIndexes | segments | DdlContentSwitchSchema);
    // The function index flag is bit 32, so it appears as the final 1 of the high half and leaves
    // the low half empty. The bitmap join flag is bit 31 and stays in the low half.
    EXPECT_EQ(DdlContentFunctionIndexPart, fromHalves(0x41E1, 0));
    EXPECT_EQ(DdlContentFunctionIndexPart, DdlContentFunctionIndexes | segments | DdlContentSwitchSchema);
}

// Each segment flag of the content mask turns on its own set of bits in a separate, smaller flag
// word. The sets do not overlap, so the result for a combined mask is the union of the single
// results.
TEST(DdlContentMask, physicalAttributeFlagsFollowTheSegmentBits)
{
    EXPECT_EQ(ddlPhysicalAttributeFlags(0), 0u);
    // BlockAttributes gives the four lowest bits and SegmentStorage the nine above them, bits 4 to
    // 12.
    EXPECT_EQ(ddlPhysicalAttributeFlags(DdlContentBlockAttributes), 0xFu);
    EXPECT_EQ(ddlPhysicalAttributeFlags(DdlContentSegmentStorage), 0x1FF0u);
    EXPECT_EQ(ddlPhysicalAttributeFlags(DdlContentPlacement), 0x2000u);
    // Partitioning gives bit 16. Bits 14 and 15 belong to none of the four sets, which is why even
    // a mask with each bit set gives 0x13FFF and not 0x1FFFF.
    EXPECT_EQ(ddlPhysicalAttributeFlags(DdlContentPartitioning), 0x10000u);
    // The LOB storage bit only concerns CREATE TABLE.
    EXPECT_EQ(ddlPhysicalAttributeFlags(~DdlContentMask{0}), 0x13FFFu);
}

} // namespace
} // namespace orvo::schema
