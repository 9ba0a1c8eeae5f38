// The page's boxes without widgets: the two conversions, the hooks they run and the tree rules.
#include "compare_ui/OptionBoxModel.h"
#include "delta/CompareOptionDesc.h"
#include "delta/CompareOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using orvo::OptionBoxModel;
using orvo::delta::CompareOptionDesc;
using orvo::delta::CompareOptionKind;
using orvo::delta::CompareOptions;

// Looks a setting up by its stem and reads it through the descriptor. An unknown stem must fail
// the test here, because the 0 returned afterwards would satisfy the callers that expect 0.
int get(const CompareOptions& options, std::wstring_view stem)
{
    for (const CompareOptionDesc& desc : orvo::delta::getCompareOptionDescs())
        if (stem == desc.stem)
            return desc.get(options);
    ADD_FAILURE() << "no setting " << std::string(stem.begin(), stem.end());
    return 0;
}

// Reads the page into a default options object, so each call shows what the boxes say at that
// moment and leaves the model as it is.
CompareOptions read(const OptionBoxModel& model)
{
    CompareOptions options;
    model.ReadOptionsPage(options);
    return options;
}

// Sets a box to a given state whatever it held before, where a click would toggle it.
void check(OptionBoxModel& model, const wchar_t* name, bool on)
{
    model.setState(model.box(name), on ? OptionBoxModel::kChecked : OptionBoxModel::kUnchecked);
}

/// Every setting at the value `pick` gives for its kind and place in the table.
CompareOptions optionsOf(int (*pick)(CompareOptionKind kind, std::size_t index))
{
    CompareOptions options;
    std::size_t index = 0;
    // The index is the setting's place in the descriptor table and counts across all kinds, so
    // inserting a descriptor shifts the values that mixed() gives to those after it. The result is
    // not normalised.
    for (const CompareOptionDesc& desc : orvo::delta::getCompareOptionDescs())
        desc.set(options, pick(desc.kind, index++));
    return options;
}

// Gives each setting a value that switches it fully on: 2 where orphans or a third choice exist,
// and all eight storage bits or all four block attribute bits. Mode is 1 here, 0 in allOff and 2
// in mixed, so the round trip covers the three code comparison modes.
int allOn(CompareOptionKind kind, std::size_t)
{
    switch (kind) {
    case CompareOptionKind::Level:
    case CompareOptionKind::TableIndexes:
    case CompareOptionKind::Spaces:
        return 2;
    case CompareOptionKind::Mode:
        return 1;
    case CompareOptionKind::Storage:
        return 0xFF;
    case CompareOptionKind::BlockAttributes:
        return 0x0F;
    default:
        return 1;
    }
}

int allOff(CompareOptionKind, std::size_t)
{
    return 0;
}

// Gives neighbouring settings different values, so a box wired to the wrong setting is likely to
// show. Flags alternate: index 4 gives 0 and index 5 gives 1. Grants cycle through -1, 0 and 1:
// index 3 gives -1, index 4 gives 0 and index 5 gives 1. The bit sets are partly filled, 0x5A
// being 2 + 8 + 16 + 64 and 0x05 being 1 + 4.
int mixed(CompareOptionKind kind, std::size_t index)
{
    switch (kind) {
    case CompareOptionKind::Flag:
        return static_cast<int>(index % 2);
    case CompareOptionKind::Grants:
        return static_cast<int>(index % 3) - 1;
    case CompareOptionKind::Level:
    case CompareOptionKind::TableIndexes:
        return 1;
    case CompareOptionKind::Mode:
        return 2;
    case CompareOptionKind::Spaces:
        return 1;
    case CompareOptionKind::Storage:
        return 0x5A;
    case CompareOptionKind::BlockAttributes:
        return 0x05;
    }
    return 0;
}

TEST(OptionBoxModel, aFreshPageExcludesEveryKindAndMatchesCodeExactlyWithAllSpaces)
{
    const OptionBoxModel model;
    for (const wchar_t* include : {L"cbDirectories",    L"cbLibraries",        L"cbDbLinks",
                                   L"cbPublicDbLinks",  L"cbPrivateDbLinks",   L"cbSynonyms",
                                   L"cbPublicSynonyms", L"cbPrivateSynonyms",  L"cbSequences",
                                   L"cbUDTs",           L"cbPackages",         L"cbProcedures",
                                   L"cbTriggers",       L"cbDatabaseTriggers", L"cbSchemaTriggers",
                                   L"cbTableTriggers",  L"cbViewTriggers",     L"cbTables",
                                   L"cbViews",          L"cbMatViews",         L"cbLinkageTypes",
                                   L"cbProgramUnits",   L"cbDatasetTypes"})
        EXPECT_EQ(model.box(include).state, OptionBoxModel::kUnchecked) << include;

    const CompareOptions options = read(model);
    for (const wchar_t* include :
         {L"DirectoryInclude", L"LibraryInclude", L"DbLinkPublic", L"DbLinkPrivate", L"SynonymPublic",
          L"SynonymPrivate", L"SequenceInclude", L"UdtInclude", L"PackageInclude", L"ProcedureInclude",
          L"TriggerDatabaseTriggers", L"TriggerSchemaTriggers", L"TriggerTableTriggers", L"TriggerViewTriggers",
          L"TableInclude", L"ViewInclude", L"MatViewInclude", L"SyncCompatible"})
        EXPECT_EQ(get(options, include), 0);
    EXPECT_EQ(options.getCodeCompareMode(), 0);
    // A radio group with no selected item has index -1, which the page reads as 0. A fresh page
    // therefore differs from one that had 0 written to it, although both give the same options.
    EXPECT_EQ(model.radioGroupIndex(model.box(L"rgSpacesInCode")), -1);
    EXPECT_EQ(options.getCodeCompareSpaces(), 0);

    // The table's initial states, not the options object's defaults.
    EXPECT_TRUE(options.getOsFileNamesIgnoreCase());
    EXPECT_TRUE(options.getTableGrants() && options.getTableGrantOption());
    // The value 2 means both index boxes are checked: the indexes and the orphaned ones.
    EXPECT_EQ(options.getIndexTableIndexes(), 2);
    EXPECT_TRUE(options.getIndexClusterIndexes());
    EXPECT_FALSE(options.getCommonCharLengthType());
    EXPECT_TRUE(options.getCommonNumericPrecision());
    // This box starts checked and disabled at once, so the user cannot switch it off.
    EXPECT_EQ(model.box(L"cbNNColumns").state, OptionBoxModel::kChecked);
    EXPECT_FALSE(model.box(L"cbNNColumns").enabled);
    for (const wchar_t* hiddenBox : {L"cbTableTriggers", L"cbViewTriggers", L"cbTabAnalyzed", L"cbTabMonitoring",
                                     L"cbIndexAnalyzed", L"cbIndexMonitoring"})
        EXPECT_FALSE(model.box(hiddenBox).visible);
}

TEST(OptionBoxModel, combinesGrantsConstraintIncludesAndTableIndexesFromTheirTwoBoxes)
{
    OptionBoxModel model;
    check(model, L"cbTabGrantOption", false);
    // Two boxes share one number: 1 is grants with the grant option, -1 is grants without it and 0
    // is no grants. The sign carries the second box.
    EXPECT_EQ(get(read(model), L"TableGrants"), -1);
    check(model, L"cbTabGrants", false);
    EXPECT_EQ(get(read(model), L"TableGrants"), 0);

    CompareOptions options;
    options.setTableGrants(true, false);
    OptionBoxModel fresh;
    // The same pair in the other direction: one setting has to set two boxes, and the grant option
    // must end unchecked although it starts checked.
    fresh.WriteOptionsPage(options);
    EXPECT_TRUE(fresh.box(L"cbTabGrants").isChecked());
    EXPECT_FALSE(fresh.box(L"cbTabGrantOption").isChecked());

    check(model, L"cbCheckConstraints", true);
    check(model, L"cbOrphanedCKs", true);
    // The include value is 0 for off, 1 for the constraints and 2 for the constraints with
    // orphans. The orphans box matters only while the main box is checked.
    EXPECT_EQ(read(model).getCheckInclude(), 2);
    check(model, L"cbOrphanedCKs", false);
    EXPECT_EQ(read(model).getCheckInclude(), 1);
    check(model, L"cbCheckConstraints", false);
    check(model, L"cbOrphanedCKs", true);
    EXPECT_EQ(read(model).getCheckInclude(), 0) << "Orphans alone counts for nothing";

    options.setCheckInclude(2);
    fresh.WriteOptionsPage(options);
    EXPECT_TRUE(fresh.box(L"cbCheckConstraints").isChecked());
    EXPECT_TRUE(fresh.box(L"cbOrphanedCKs").isChecked());
    // Going from 2 to 1 on the same page shows that writing also clears the orphans box and does
    // not just add checks.
    options.setCheckInclude(1);
    fresh.WriteOptionsPage(options);
    EXPECT_TRUE(fresh.box(L"cbCheckConstraints").isChecked());
    EXPECT_FALSE(fresh.box(L"cbOrphanedCKs").isChecked());

    // Table indexes start at 2. Dropping the orphans gives 1, and dropping the indexes themselves
    // gives 0.
    check(model, L"cbOrphanedIndexes", false);
    EXPECT_EQ(read(model).getIndexTableIndexes(), 1);
    check(model, L"cbIndexes", false);
    EXPECT_EQ(read(model).getIndexTableIndexes(), 0);
    // Cluster indexes follow the index box: they are read as on when the table index value is not
    // 0.
    EXPECT_FALSE(read(model).getIndexClusterIndexes());
}

TEST(OptionBoxModel, readsABitSetOnlyThroughItsMasterAndWritesZeroByClearingAllNine)
{
    OptionBoxModel model;
    for (const wchar_t* bit : {L"cbInitialExtent", L"cbMinExtents", L"cbBufferPool"})
        check(model, bit, true);
    // The three bits are checked, but while the master box is off the whole set reads as 0.
    EXPECT_EQ(read(model).getPhysicalStorage(), 0);
    check(model, L"cbStorage", true);
    // Each box adds its own bit: 1 for the initial extent, 4 for the minimum extents and 128 for
    // the buffer pool.
    EXPECT_EQ(read(model).getPhysicalStorage(), 1 | 4 | 128);
    check(model, L"cbBlockAttributes", true);
    check(model, L"cbMaxTrans", true);
    // The block attributes have a master box and bits of their own, counted apart from storage;
    // the maximum transactions box is bit 8.
    EXPECT_EQ(read(model).getPhysicalBlockAttributes(), 8);

    CompareOptions allStorage;
    allStorage.setPhysicalStorage(0xFF);
    model.WriteOptionsPage(allStorage);
    // The master box comes first, followed by the eight boxes behind the bits of 0xFF.
    const wchar_t* const storageBoxes[] = {L"cbStorage",    L"cbInitialExtent",  L"cbNextExtent",
                                           L"cbMinExtents", L"cbMaxExtents",     L"cbPctIncrease",
                                           L"cbFreeLists",  L"cbFreeListGroups", L"cbBufferPool"};
    for (const wchar_t* name : storageBoxes)
        EXPECT_TRUE(model.box(name).isChecked());
    // Default options carry no storage bits, so the write has to clear the master as well as the
    // eight bits set just before.
    model.WriteOptionsPage(CompareOptions());
    for (const wchar_t* name : storageBoxes)
        EXPECT_FALSE(model.box(name).isChecked());
}

TEST(OptionBoxModel, givesBackTheNormalisedOptionsItWasWrittenSaveClusterIndexes)
{
    struct Case {
        const char* name;
        CompareOptions options;
    };
    // Table indexes on with cluster indexes off is a pair the page cannot hold, since both hang on
    // the same box.
    CompareOptions lossy = optionsOf(mixed);
    lossy.setIndexClusterIndexes(false);
    lossy.setIndexTableIndexes(1);
    // The same values with enforcement on, so that the round trip also runs with the enforcement
    // box checked.
    CompareOptions enforced = optionsOf(mixed);
    enforced.setSyncCompatible(true);
    const Case cases[] = {
        {"allOn", optionsOf(allOn)}, {"allOff", optionsOf(allOff)}, {"mixed", lossy}, {"mixedEnforced", enforced}};
    for (const Case& raw : cases) {
        // The rules keep the page consistent, as normalising keeps the options.
        Case entry = raw;
        // The expected values come from this normalised copy, so a combination that normalising
        // changes is not held against the page.
        entry.options.normalise();
        SCOPED_TRACE(entry.name);
        OptionBoxModel model;
        model.WriteOptionsPage(entry.options);
        const CompareOptions back = read(model);
        for (const CompareOptionDesc& desc : orvo::delta::getCompareOptionDescs()) {
            // The exception to the round trip: the value read back is derived from the table
            // indexes. In the mixed case these are 1, so cluster indexes come back as 1 although
            // they were set to false.
            if (std::wstring_view(desc.stem) == L"IndexClusterIndexes")
                EXPECT_EQ(desc.get(back), entry.options.getIndexTableIndexes() != 0 ? 1 : 0);
            else
                EXPECT_EQ(desc.get(back), desc.get(entry.options)) << desc.stem;
        }
    }
    // The loop worked on copies, so this still shows the value that was put in, and with it that
    // the exception above was really needed.
    EXPECT_FALSE(lossy.getIndexClusterIndexes());
}

TEST(OptionBoxModel, writingRunsTheRuleOfEveryChangedBoxWithItselfAsOriginEnforcementFirst)
{
    OptionBoxModel model;
    std::vector<std::wstring> ran;
    for (OptionBoxModel::Box& box : model.boxes()) {
        // Replacing the real rules means a box can change only through the write itself, not
        // through another box's rule. The lambda keeps a reference to the model's own box, which
        // stays valid after the loop step.
        box.rule = [&ran, &box](OptionBoxModel::Box& origin) {
            EXPECT_EQ(&origin, &box);
            ran.emplace_back(box.name());
        };
    }
    CompareOptions options = optionsOf(allOff);
    // Enforcement is written first, so its rule runs before the rules of the boxes it governs.
    options.setSyncCompatible(true);
    options.setDirectoryInclude(true);
    options.setCodeCompareMode(1);
    options.setCodeCompareSpaces(2);
    model.WriteOptionsPage(options);

    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran.front(), L"cbEnforceSyncOptions");
    const auto ranFor = [&ran](const wchar_t* name) { return std::count(ran.begin(), ran.end(), name); };
    EXPECT_EQ(ranFor(L"cbDirectories"), 1);
    EXPECT_EQ(ranFor(L"cbDirPathName"), 1) << "checked at first, unchecked by the file";
    EXPECT_EQ(ranFor(L"cbCSLengthSemantics"), 0) << "unchecked at first and in the file";
    // A radio item has a name of its own, made of the group and its index, so value 2 runs the
    // rule of item 2.
    EXPECT_EQ(ranFor(L"rgSpacesInCode[2]"), 1);
    // The mode moves from exact to inexact and both radio boxes change, but only the newly
    // selected one runs its rule.
    EXPECT_EQ(ranFor(L"rbMatchExact"), 0) << "unselected, not selected";
    EXPECT_TRUE(model.box(L"rbMatchInExact").isChecked());

    ran.clear();
    // Writing the same values again leaves the states alone, so no rule may run.
    model.WriteOptionsPage(options);
    EXPECT_TRUE(ran.empty()) << "nothing changed";
}

TEST(OptionBoxModel, showsTheCodeComparisonSubOptionsOfTheSelectedModeOnly)
{
    OptionBoxModel model;
    // Lists the visible boxes in the fixed order of the array, each followed by a space; the
    // expected strings depend on both. It reads the model anew on each call.
    const auto shown = [&model] {
        std::wstring names;
        for (const wchar_t* name :
             {L"cbIgnoreCaseInCode", L"cbIgnoreBlankLinesInCode", L"rgSpacesInCode", L"cbIgnoreCommentsInSQL"})
            if (model.box(name).visible)
                names += std::wstring(name) + L" ";
        return names;
    };
    EXPECT_EQ(shown(), L"");
    model.click(model.box(L"rbMatchInExact"));
    EXPECT_EQ(shown(), L"cbIgnoreCaseInCode cbIgnoreBlankLinesInCode rgSpacesInCode ");
    // Selecting one radio box clears the others of its group.
    EXPECT_FALSE(model.box(L"rbMatchExact").isChecked());
    model.click(model.box(L"rbMatchSQL"));
    EXPECT_EQ(shown(), L"cbIgnoreCommentsInSQL ");
    CompareOptions exact;
    // The sub-options must follow a written mode just as they follow a click.
    model.WriteOptionsPage(exact);
    EXPECT_EQ(shown(), L"");
}

TEST(OptionBoxModel, aClickNeverGraysABoxAndADisabledBoxIgnoresIt)
{
    OptionBoxModel model;
    OptionBoxModel::Box& grants = model.box(L"cbGrants");
    // A click cannot produce the grayed state, so it is set directly. From there clicks go to
    // checked, then unchecked, then checked.
    model.changeState(grants, OptionBoxModel::kGrayed);
    model.click(grants);
    EXPECT_EQ(grants.state, OptionBoxModel::kChecked);
    model.click(grants);
    EXPECT_EQ(grants.state, OptionBoxModel::kUnchecked);
    model.click(grants);
    EXPECT_EQ(grants.state, OptionBoxModel::kChecked);
    // This box is disabled and checked; had the click counted, it would now be unchecked.
    model.click(model.box(L"cbNNColumns"));
    EXPECT_EQ(model.box(L"cbNNColumns").state, OptionBoxModel::kChecked);
    // A misspelt box name throws instead of giving back an empty result, so a wrong name in a test
    // or rule shows at once.
    EXPECT_THROW(model.box(L"cbNoSuchBox"), std::invalid_argument);
}

TEST(OptionBoxModel, mapsTreeNodesToThePagesOfTheirCaption)
{
    OptionBoxModel model;
    const orvo::CompareOptionsTree& tree = model.tree();
    std::wstring order;
    for (const auto& node : tree.nodes()) {
        // Adds one space for each ancestor until a negative parent marks the top level.
        // Constraints gets two spaces, as it lies under Dependent Types, which lies under Dataset
        // Types.
        for (int parent = node.parent; parent >= 0; parent = tree.nodes()[static_cast<std::size_t>(parent)].parent)
            order += L' ';
        order += node.text + std::wstring(L"|");
    }
    EXPECT_EQ(order, L"Common Properties|Linkage Types| Directories| Libraries| Database Links| Synonyms| Sequences|"
                     L"Program Units| User Defined Types| Packages| Functions & Procedures| Triggers|Dataset Types|"
                     L" Tables| Views| Materialized Views| Dependent Types|  Constraints|");

    const auto select = [&](const wchar_t* text) { return model.selectTreeNode(tree.findNode(text)); };
    EXPECT_EQ(select(L"Functions & Procedures").page, orvo::OptionsPageId::Procedures);
    EXPECT_EQ(select(L"Materialized Views").action, OptionBoxModel::NodeAction::ShowPage);
    // This node only groups others and has no page, so the one on show stays.
    EXPECT_EQ(select(L"Dependent Types").action, OptionBoxModel::NodeAction::KeepPage);
    // Constraints belong to tables, so their page is refused until the tables box is checked
    // further down.
    EXPECT_EQ(select(L"Constraints").action, OptionBoxModel::NodeAction::RefuseConstraints);
    for (const auto& node : tree.nodes())
        EXPECT_EQ(node.stateImage, -1) << "no image before a rule ran";
    check(model, L"cbTables", true);
    EXPECT_EQ(select(L"Constraints").action, OptionBoxModel::NodeAction::ShowPage);
    EXPECT_EQ(select(L"Constraints").page, orvo::OptionsPageId::Constraints);

    std::vector<int> changed;
    // The callback is set after the box change above, so it records just the calls that follow.
    model.tree().onStateImageChanged = [&changed](int node) { changed.push_back(node); };
    EXPECT_TRUE(model.tree().setNodeStateImage(L"Tables", 1));
    // Setting the same image again still returns true because the node exists, but it reports no
    // change. An unknown caption returns false. That leaves one entry in the list.
    EXPECT_TRUE(model.tree().setNodeStateImage(L"Tables", 1));
    EXPECT_FALSE(model.tree().setNodeStateImage(L"Clusters", 1));
    EXPECT_EQ(changed, std::vector<int>{tree.findNode(L"Tables")});
    EXPECT_EQ(tree.nodes()[static_cast<std::size_t>(tree.findNode(L"Tables"))].stateImage, 1);
}

} // namespace
