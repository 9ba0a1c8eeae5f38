/*
 * Checks how segment attributes and LOB storage are compared under the options that switch single
 * properties on or off, and how the resulting deltas are written as XML. The segment cases start
 * from two equal sides, apply one change, and turn the result into a short text through
 * describe(). The LOB tests share a fixture that fills the options before each comparison, and
 * they read the segment attributes of the LOB's index through the same kind of sub-delta. A null
 * result means that nothing compared was different; the XML output is held against golden files.
 */
#include "delta/SegmentAttributesDelta.h"
#include "delta/LOBStorageDelta.h"

#include "dbi/Number.h"
#include "delta/CompareOptions.h"
#include "delta/DeltaOptions.h"
#include "delta/tests/GoldenFile.h"
#include "schema/BlockAttributes.h"
#include "schema/Index.h"
#include "schema/LOBStorage.h"
#include "schema/SegmentAttributes.h"
#include "schema/Storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace segment_attributes_delta_test {
namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::DeltaOptions;
using delta::LOBStorageDelta;
using delta::SegmentAttributesDelta;
using sql::Identifier;

// A flag has three states: null means the property was not compared and adds nothing, "=0" means
// compared and equal, "=1" means different. Keeping "=0" in the text lets a case prove that a mask
// bit was honoured even where the values agree.
void addFlag(std::string& text, const char* name, const bdt::Boolean& flag)
{
    if (flag.isNull())
        return;
    if (!text.empty())
        text += ',';
    text += std::string(name) + (flag.isTrue() ? "=1" : "=0");
}

// The sub-deltas' non-null flags in row order; "equivalent" for a null result.
std::string describe(const SegmentAttributesDelta* delta)
{
    if (!delta)
        return "equivalent";
    std::string text;
    // A sub-delta may be null, in which case its whole group is missing from the text.
    if (const auto* block = delta->getBlockAttributesDelta()) {
        addFlag(text, "pctFree", block->getPctFreeDiffers());
        addFlag(text, "pctUsed", block->getPctUsedDiffers());
        addFlag(text, "iniTrans", block->getIniTransDiffers());
        addFlag(text, "maxTrans", block->getMaxTransDiffers());
    }
    if (const auto* storage = delta->getStorageDelta()) {
        addFlag(text, "initial", storage->getInitialExtentDiffers());
        addFlag(text, "next", storage->getNextExtentDiffers());
        addFlag(text, "minExtents", storage->getMinExtentsDiffers());
        addFlag(text, "maxExtents", storage->getMaxExtentsDiffers());
        addFlag(text, "pctIncrease", storage->getPctIncreaseDiffers());
        addFlag(text, "freeLists", storage->getFreeListsDiffers());
        addFlag(text, "freeListGroups", storage->getFreeListGroupsDiffers());
        addFlag(text, "bufferPool", storage->getBufferPoolDiffers());
    }
    if (const auto* placement = delta->getPlacementDelta())
        addFlag(text, "tablespace", placement->getTablespaceDiffers());
    return text;
}

// Only the maximum number of extents varies between cases; the other values are fixed, so two
// results differ in that one property or not at all.
schema::Storage storage(bdt::Long maxExtents)
{
    return schema::Storage(dbi::Number(65536), dbi::Number(65536), 1, maxExtents, 0, 1, 1,
                           schema::Storage::kBufferPoolDefault);
}

// One change to a pair of equal attributes, with the options it is compared under. Bits 1 and 4 of
// `blockMask` select pctFree and iniTrans, as mask 5 shows, and 15 selects all four block values;
// bit 8 of `storageMask` selects maxExtents. `expected` is the text from describe().
struct SegmentCase {
    const char* name;
    std::function<void(schema::SegmentAttributes& oldAttributes, schema::SegmentAttributes& newAttributes)> change;
    int blockMask;
    int storageMask;
    bool placement;
    const char* expected;
};

void PrintTo(const SegmentCase& param, std::ostream* out)
{
    *out << param.name;
}

class SegmentAttributesCompareTest : public ::testing::TestWithParam<SegmentCase> {};

// Both sides are filled with the same values before the change runs, so a flag of 1 can come only
// from the case itself.
TEST_P(SegmentAttributesCompareTest, subDeltasFollowTheMasksAndPlacement)
{
    const SegmentCase& param = GetParam();
    schema::SegmentAttributes oldAttributes;
    schema::SegmentAttributes newAttributes;
    oldAttributes.setBlockAttributes(schema::BlockAttributes(2, 255, 10, 40));
    newAttributes.setBlockAttributes(schema::BlockAttributes(2, 255, 10, 40));
    oldAttributes.setStorage(storage(-1));
    newAttributes.setStorage(storage(-1));
    oldAttributes.setTablespace(Identifier(L"USERS"));
    newAttributes.setTablespace(Identifier(L"USERS"));
    param.change(oldAttributes, newAttributes);
    // The options are built per case, and the masks are the only settings made, so no flag can
    // come from an option left on by another case.
    CompareOptions compareOptions;
    compareOptions.setPhysicalBlockAttributes(param.blockMask);
    compareOptions.setPhysicalStorage(param.storageMask);
    compareOptions.setPhysicalPlacement(param.placement);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    // The temporary that owns the delta lives until the end of this full expression, so the raw
    // pointer stays valid while describe() reads it.
    EXPECT_EQ(describe(SegmentAttributesDelta::compare(&oldAttributes, &newAttributes, options).get()), param.expected);
}

void newBlock(schema::SegmentAttributes& attributes, const schema::BlockAttributes& block)
{
    attributes.setBlockAttributes(block);
}

// BlockAttributes takes iniTrans, maxTrans, pctFree and pctUsed in that order. Under mask 5 the
// values (2, 100, 20, 60) against (2, 255, 10, 40) give "pctFree=1,iniTrans=0": maxTrans and
// pctUsed differ too but are not selected. Extent limits are compared as stored, so -1 against -2
// is a difference. An empty tablespace on one side counts as equal, whereas USERS against users
// does not.
const SegmentCase kSegmentCases[] = {
    {"maskFiveIgnoresPctUsed", [](auto&, auto& n) { newBlock(n, schema::BlockAttributes(2, 255, 10, 60)); }, 5, 0,
     false, "equivalent"},
    {"maskFiveComparesPctFreeAndIniTrans", [](auto&, auto& n) { newBlock(n, schema::BlockAttributes(2, 100, 20, 60)); },
     5, 0, false, "pctFree=1,iniTrans=0"},
    {"fullBlockMask", [](auto&, auto& n) { newBlock(n, schema::BlockAttributes(4, 255, 10, 40)); }, 15, 0, false,
     "pctFree=0,pctUsed=0,iniTrans=1,maxTrans=0"},
    {"nullBlockValueDiffersFromAValue",
     [](auto&, auto& n) { newBlock(n, schema::BlockAttributes(2, 255, bdt::NInteger(), 40)); }, 1, 0, false,
     "pctFree=1"},
    {"unlimitedStoredAlikeIsEqual", [](auto&, auto&) {}, 0, 255, false, "equivalent"},
    {"unlimitedStoredDifferentlyDiffers", [](auto&, auto& n) { n.setStorage(storage(-2)); }, 0, 8, false,
     "maxExtents=1"},
    {"storageMaskSelectsItsBits", [](auto&, auto& n) { n.setStorage(storage(100)); }, 0, 255 & ~8, false, "equivalent"},
    {"bufferPool",
     [](auto&, auto& n) {
         // Starts from the same storage as the old side and changes two properties. The mask 128 |
         // 1 selects just these two, and the text lists them in row order, initial before
         // bufferPool.
         schema::Storage changed = storage(-1);
         changed.setBufferPool(schema::Storage::kBufferPoolKeep);
         changed.setInitial(dbi::Number(131072));
         n.setStorage(changed);
     },
     0, 128 | 1, false, "initial=1,bufferPool=1"},
    {"tablespaceOnOneSideOnly", [](auto&, auto& n) { n.setTablespace(Identifier()); }, 0, 0, true, "equivalent"},
    {"tablespacesDifferingInCase", [](auto&, auto& n) { n.setTablespace(Identifier(L"users")); }, 0, 0, true,
     "tablespace=1"},
    {"placementOff", [](auto&, auto& n) { n.setTablespace(Identifier(L"DATA")); }, 0, 0, false, "equivalent"},
    {"everythingOff",
     [](auto&, auto& n) {
         // Changes values in all three groups, so the null result can come only from the zero
         // masks and the switched-off placement.
         newBlock(n, schema::BlockAttributes(4, 100, 20, 60));
         n.setStorage(storage(5));
         n.setTablespace(Identifier(L"DATA"));
     },
     0, 0, false, "equivalent"},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Segments, SegmentAttributesCompareTest, ::testing::ValuesIn(kSegmentCases),
                         [](const ::testing::TestParamInfo<SegmentCase>& info) {
                             return std::string(info.param.name);
                         });

// Compares all groups at once, so that the golden file shows block, storage and tablespace rows
// together, each with the suffix in its label.
TEST(SegmentAttributesDelta, everyRowCarriesTheLabelSuffix)
{
    schema::SegmentAttributes oldAttributes;
    schema::SegmentAttributes newAttributes;
    oldAttributes.setBlockAttributes(schema::BlockAttributes(2, 255, 10, 40));
    // A null pctUsed against 40 puts a missing value into the output, next to the ordinary change
    // of iniTrans from 2 to 4.
    newAttributes.setBlockAttributes(schema::BlockAttributes(4, 255, 10, bdt::NInteger()));
    oldAttributes.setStorage(storage(-1));
    // Mixes values that are awkward to print: a size with a fraction, a null number and an
    // unspecified buffer pool.
    schema::Storage changed(dbi::Number(L"1048576.5", L'.'), dbi::Number(), 2, 200, 10, 1, 1,
                            schema::Storage::kBufferPoolUnspecified);
    newAttributes.setStorage(changed);
    oldAttributes.setTablespace(Identifier(L"USERS"));
    newAttributes.setTablespace(Identifier(L"DATA"));
    CompareOptions compareOptions;
    compareOptions.setPhysicalBlockAttributes(15);
    compareOptions.setPhysicalStorage(255);
    compareOptions.setPhysicalPlacement(true);
    DeltaOptions options;
    options.setCompareOptions(compareOptions);
    const auto result = SegmentAttributesDelta::compare(&oldAttributes, &newAttributes, options);
    ASSERT_TRUE(result);
    std::wostringstream out;
    // The suffix brings its own leading space to separate it from the label.
    result->writeProperties(out, 3, 2, &options, true, " (Overflow)");
    delta::testing::expectGolden(out, "tables/segment-overflow-rows.xml");
}

// A CLOB column's storage with a described LOB index of PCTFREE 10.
std::unique_ptr<schema::LOBStorage> lob(const wchar_t* segment, bool generated)
{
    // The defaults are alike for each call; callers choose only the segment name and whether it
    // counts as generated.
    auto storage = std::make_unique<schema::LOBStorage>();
    storage->setColumnName(L"DOC.BODY");
    storage->setSegmentName(Identifier(segment));
    storage->setGeneratedName(generated);
    storage->setChunk(8192);
    storage->setPctVersion(10);
    storage->setCacheType(schema::lobcache::kNotCached);
    auto index = schema::Index::create();
    // Only pctFree is set, which is also the one block value that setLobSwitches() has compared.
    schema::BlockAttributes block;
    block.setPctFree(10);
    index->getSegmentAttributes().setBlockAttributes(block);
    // release() gives up the local ownership, so the index belongs to the storage from here on and
    // must not be deleted separately.
    storage->setIndex(index.release());
    return storage;
}

// Turns on each LOB property and leaves the include switch to the caller, so that the switch can
// be tested against differences that would otherwise show. The block mask 1 limits the index
// comparison to pctFree.
void setLobSwitches(CompareOptions& options, bool include)
{
    options.setLobStorageInclude(include);
    options.setLobStorageSegmentName(true);
    options.setLobStorageChunkSize(true);
    options.setLobStoragePctVersion(true);
    options.setLobStorageRetention(true);
    options.setLobStorageFreePools(true);
    options.setLobStorageInRow(true);
    options.setLobStorageCacheType(true);
    options.setPhysicalLogging(true);
    options.setPhysicalBlockAttributes(1);
}

// Wraps the comparison so that a test deals only with the two storages and the include switch.
class LOBStorageCompareTest : public ::testing::Test {
protected:
    std::unique_ptr<LOBStorageDelta> compare(const schema::LOBStorage& oldLob, const schema::LOBStorage& newLob,
                                             bool include = true)
    {
        CompareOptions compareOptions;
        setLobSwitches(compareOptions, include);
        options.setCompareOptions(compareOptions);
        return LOBStorageDelta::compare(&oldLob, &newLob, options);
    }

    // A member and not a local of compare(), so that a test can pass the same options on when it
    // writes the delta.
    DeltaOptions options;
};

// Two generated names are equal although their numbers differ. A generated name against a given
// one is a difference even with identical text, and two given names are compared with regard to
// case.
TEST_F(LOBStorageCompareTest, generatedSegmentNamesAreEqualWhateverTheirText)
{
    EXPECT_FALSE(compare(*lob(L"SYS_LOB0001$$", true), *lob(L"SYS_LOB0002$$", true)));
    // The result outlives the two temporary storages, so the test reads only its flag afterwards.
    const auto result = compare(*lob(L"SYS_LOB0001$$", true), *lob(L"SYS_LOB0001$$", false));
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->getSegmentNameDiffers().isTrue());
    const auto given = compare(*lob(L"DOC_BODY", false), *lob(L"Doc_Body", false));
    ASSERT_TRUE(given);
    EXPECT_TRUE(given->getSegmentNameDiffers().isTrue());
}

// The new index has a pctFree of 20 against 10, which first gives a segment delta. Once the old
// side loses its index the same 20 has nothing to be compared with, and no delta is left.
TEST_F(LOBStorageCompareTest, indexSegmentsAreComparedOnlyWhenBothHaveAnIndex)
{
    auto oldLob = lob(L"S", false);
    auto newLob = lob(L"S", false);
    schema::BlockAttributes block;
    block.setPctFree(20);
    newLob->getIndex()->getSegmentAttributes().setBlockAttributes(block);
    const auto result = compare(*oldLob, *newLob);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->getSegmentAttributesDelta());
    EXPECT_TRUE(result->getSegmentAttributesDelta()->getBlockAttributesDelta()->getPctFreeDiffers().isTrue());
    oldLob->setIndex(nullptr);
    EXPECT_FALSE(compare(*oldLob, *newLob));
}

// Makes the two sides differ in nearly everything that setLobSwitches() turns on.
TEST_F(LOBStorageCompareTest, includeOffGivesNoDeltaWhateverDiffers)
{
    auto oldLob = lob(L"A", true);
    auto newLob = lob(L"B", false);
    newLob->setChunk(16384);
    newLob->setPctVersion(20);
    newLob->setRetention(900);
    newLob->setFreePools(2);
    newLob->setInRow(false);
    newLob->setLogging(false);
    newLob->setCacheType(schema::lobcache::kCached);
    // The control: with the include switch on, the differences are found, so the empty result in
    // the next line is due to the switch alone.
    EXPECT_TRUE(compare(*oldLob, *newLob, true));
    EXPECT_FALSE(compare(*oldLob, *newLob, false));
}

TEST_F(LOBStorageCompareTest, lobSegmentElementHoldsItsRowsThenTheSegmentRows)
{
    auto oldLob = lob(L"DOC_BODY_SEG", false);
    auto newLob = lob(L"DOC_BODY_SEG", false);
    // The column name differs as well, although setLobSwitches() has no switch for it.
    newLob->setColumnName(L"DOC.TEXT");
    newLob->setChunk(16384);
    newLob->setLogging(false);
    newLob->setCacheType(schema::lobcache::kCacheReads);
    schema::BlockAttributes block;
    block.setPctFree(20);
    newLob->getIndex()->getSegmentAttributes().setBlockAttributes(block);
    const auto result = compare(*oldLob, *newLob);
    ASSERT_TRUE(result);
    // The golden file fixes the order: the LOB's own rows come first, then the rows of the index
    // segment, here the change of pctFree from 10 to 20.
    std::wostringstream out;
    result->writeXml(out, 1, 2, &options, true);
    delta::testing::expectGolden(out, "tables/lob-segment.xml");
}

} // namespace
} // namespace segment_attributes_delta_test
