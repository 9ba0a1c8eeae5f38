// The check-box rules of the compare options page on the model alone.
#include "compare_ui/OptionBoxRules.h"
#include "compare_ui/OptionBoxModel.h"
#include "delta/CompareOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using orvo::OptionBoxModel;
using orvo::delta::CompareOptions;
using Box = OptionBoxModel::Box;

constexpr int kOff = OptionBoxModel::kUnchecked;
constexpr int kOn = OptionBoxModel::kChecked;
constexpr int kGray = OptionBoxModel::kGrayed;

int state(const OptionBoxModel& model, const wchar_t* name)
{
    return model.box(name).state;
}

void click(OptionBoxModel& model, const wchar_t* name)
{
    model.click(model.box(name));
}

// The caption must exist in the tree, because the index found is used directly. In these tests
// image 2 marks a node whose kind is checked or grayed, and image 1 one whose kind is off.
int nodeImage(const OptionBoxModel& model, const wchar_t* text)
{
    return model.tree().nodes()[static_cast<std::size_t>(model.tree().findNode(text))].stateImage;
}

// The three operations, on boxes whose rules only record the origin they ran with.
TEST(OptionBoxRules, theThreeOperationsFollowTheirTable)
{
    struct Case {
        const char* name;
        int parent;
        bool parentEnabled;
        std::vector<int> children;
        /// Absent entries of the list.
        std::vector<bool> present;
        // The state the present children take from the parent, or -1 when nothing is passed down
        // and they keep their own.
        int propagated;
        // The parent's state after it was worked out from the children; with no child present it
        // stays as it was.
        int aggregated;
    };
    // Aggregating gives checked if all present children are checked, unchecked if none is, and
    // grayed otherwise. With on, off, off the parent turns gray; with on, absent, on it is
    // checked, as the absent entry is skipped. The last row shows that a disabled parent passes
    // nothing down but is still worked out from its children.
    const Case cases[] = {
        {"allCheckedGiveChecked", kOn, true, {kOn, kOn, kOn}, {true, true, true}, kOn, kOn},
        {"noneCheckedGiveUnchecked", kOn, true, {kOff, kOff, kOff}, {true, true, true}, kOn, kOff},
        {"someCheckedGiveGrayed", kOff, true, {kOn, kOff, kOff}, {true, true, true}, kOff, kGray},
        {"aGrayedChildGivesGrayed", kOff, true, {kOn, kGray, kOn}, {true, true, true}, kOff, kGray},
        {"absentEntriesDoNotCount", kOff, true, {kOn, kOff, kOn}, {true, false, true}, kOff, kOn},
        {"noPresentChildLeavesTheParent", kGray, true, {kOn, kOff, kOn}, {false, false, false}, -1, kGray},
        {"aGrayedParentDoesNotPropagate", kGray, true, {kOn, kOff, kOn}, {true, true, true}, -1, kGray},
        {"aDisabledParentDoesNotPropagate", kOn, false, {kOff, kOff, kOn}, {true, true, true}, -1, kGray},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each direction gets a fresh model, because the first operation would change the states
        // the second one starts from.
        for (const bool propagate : {true, false}) {
            OptionBoxModel model;
            Box& parent = model.box(L"cbGrants");
            Box& origin = model.box(L"cbEnforceSyncOptions");
            std::vector<Box*> children{&model.box(L"cbLibGrants"), &model.box(L"cbSeqGrants"),
                                       &model.box(L"cbTabGrants")};
            std::vector<std::wstring> ran;
            for (Box& box : model.boxes())
                box.rule = [&ran, &box, &origin](Box& from) {
                    // A rule must receive the box that started the chain, not the box that has
                    // just changed.
                    EXPECT_EQ(&from, &origin);
                    ran.emplace_back(box.name());
                };
            // changeState sets a box without running its rule. The record of runs is not cleared
            // after this set-up, so it has to be empty still when the operation starts.
            model.changeState(parent, entry.parent);
            model.setEnabled(parent, entry.parentEnabled);
            for (std::size_t i = 0; i < children.size(); ++i) {
                model.changeState(*children[i], entry.children[i]);
                // The box keeps its state in the model; only its entry in the list becomes null.
                if (!entry.present[i])
                    children[i] = nullptr;
            }
            std::vector<std::wstring> changed;
            for (Box* child : children)
                if (child != nullptr && child->state != entry.parent)
                    changed.emplace_back(child->name());
            if (propagate) {
                model.PropagateCheckState(origin, parent, children);
                for (std::size_t i = 0; i < children.size(); ++i) {
                    if (children[i] != nullptr) {
                        EXPECT_EQ(children[i]->state, entry.propagated >= 0 ? entry.propagated : entry.children[i]);
                    }
                }
                // A grayed or disabled parent passes nothing down, so no rule may run even where a
                // child's state differs.
                EXPECT_EQ(ran, entry.propagated >= 0 ? changed : std::vector<std::wstring>{})
                    << "only changed children run their rule";
            } else {
                model.AggregateCheckState(&origin, parent, children);
                EXPECT_EQ(parent.state, entry.aggregated);
                // The parent runs its rule once if its state changed, as from unchecked to grayed,
                // and not at all if it stayed, as from checked to checked.
                EXPECT_EQ(ran.size(), entry.aggregated != entry.parent ? 1U : 0U);
                ran.clear();
                model.AggregateCheckState(nullptr, parent, children);
                EXPECT_TRUE(ran.empty()) << "no rule runs without an origin";
            }
        }
    }
}

TEST(OptionBoxRules, grantSummariesCountIncludedKindsAndOptionsOfKindsWithGrants)
{
    OptionBoxModel model;
    // No kind included: both summaries keep their states.
    model.UpdateGrantsSummary(model.box(L"cbTables"));
    EXPECT_EQ(state(model, L"cbGrants"), kOn);
    click(model, L"cbTables");
    click(model, L"cbViews");
    // Set without its rule, so the summary does not yet know of it and the explicit call below has
    // to find out. Tables count as checked and views as unchecked, which gives gray.
    model.changeState(model.box(L"cbViewGrantOption"), kOff);
    model.UpdateGrantOptionSummary(model.box(L"cbViews"));
    EXPECT_EQ(state(model, L"cbGrantOption"), kGray);
    // The summaries skip the summary boxes' own changes.
    model.changeState(model.box(L"cbGrantOption"), kOn);
    model.UpdateGrantOptionSummary(model.box(L"cbGrants"));
    model.UpdateGrantOptionSummary(model.box(L"cbGrantOption"));
    EXPECT_EQ(state(model, L"cbGrantOption"), kOn);
}

// One row per edge case of the rules: what the user does, then what the page shows.
TEST(OptionBoxRules, keepsTheHierarchyOfBoxesConsistent)
{
    struct Case {
        const char* name;
        std::function<void(OptionBoxModel&)> act;
        std::function<void(const OptionBoxModel&)> expect;
    };
    const Case cases[] = {
        {"linkageGroupChecksItsKindsAndGraysWhenOneIsDropped", [](OptionBoxModel& m) { click(m, L"cbLinkageTypes"); },
         [](const OptionBoxModel& m) {
             // One click travels down several levels: from the master to the menu boxes, from
             // there to the kind boxes and on to the public and private sub-kinds.
             for (const wchar_t* name : {L"cbDirectoriesMenu", L"cbLibrariesMenu", L"cbDbLinksMenu", L"cbSynonymsMenu",
                                         L"cbSequencesMenu", L"cbDirectories", L"cbLibraries", L"cbDbLinks",
                                         L"cbSynonyms", L"cbSequences", L"cbPublicDbLinks", L"cbPrivateSynonyms"})
                 EXPECT_EQ(state(m, name), kOn) << std::wstring(name);
             EXPECT_EQ(nodeImage(m, L"Sequences"), 2);
             EXPECT_TRUE(m.panel(L"gbSequences").shown);
         }},
        {"droppingOneLinkageKindGraysTheMaster",
         [](OptionBoxModel& m) {
             // The first click checks all linkage kinds and the second drops one of them, so the
             // change has to climb back up through the menu box to the master.
             click(m, L"cbLinkageTypes");
             click(m, L"cbLibraries");
         },
         [](const OptionBoxModel& m) {
             EXPECT_EQ(state(m, L"cbLibrariesMenu"), kOff);
             EXPECT_EQ(state(m, L"cbLinkageTypes"), kGray);
             EXPECT_EQ(nodeImage(m, L"Libraries"), 1);
             EXPECT_FALSE(m.panel(L"gbLibraries").shown);
         }},
        {"publicDbLinksAloneGrayTheKindAndShowItsProperties", [](OptionBoxModel& m) { click(m, L"cbPublicDbLinks"); },
         [](const OptionBoxModel& m) {
             // One of two sub-kinds makes the kind gray, and the gray passes unchanged through the
             // menu box to the master. A grayed kind counts as included, so its panel is shown and
             // its node has image 2.
             EXPECT_EQ(state(m, L"cbDbLinks"), kGray);
             EXPECT_EQ(state(m, L"cbDbLinksMenu"), kGray);
             EXPECT_EQ(state(m, L"cbLinkageTypes"), kGray);
             EXPECT_EQ(state(m, L"cbPrivateDbLinks"), kOff);
             EXPECT_TRUE(m.panel(L"gbDbLinks").shown);
             EXPECT_EQ(nodeImage(m, L"Database Links"), 2);
         }},
        {"thenTheDbLinksBoxChecksBothSubKinds",
         [](OptionBoxModel& m) {
             // The first click leaves the kind gray. Clicking a gray box checks it, and that state
             // then goes down to both sub-kinds.
             click(m, L"cbPublicDbLinks");
             click(m, L"cbDbLinks");
         },
         [](const OptionBoxModel& m) {
             EXPECT_EQ(state(m, L"cbDbLinks"), kOn);
             EXPECT_EQ(state(m, L"cbPublicDbLinks"), kOn);
             EXPECT_EQ(state(m, L"cbPrivateDbLinks"), kOn);
             EXPECT_EQ(state(m, L"cbDbLinksMenu"), kOn);
         }},
        {"triggersWithoutTablesAndViewsCountDatabaseAndSchemaTriggersOnly",
         [](OptionBoxModel& m) {
             // The first click checks all sub-kinds. The next two switch database triggers off and
             // on, so that the trigger box is worked out again from below and not just left as
             // clicked.
             click(m, L"cbTriggers");
             click(m, L"cbDatabaseTriggers");
             click(m, L"cbDatabaseTriggers");
         },
         [](const OptionBoxModel& m) {
             EXPECT_EQ(state(m, L"cbTableTriggers"), kOn) << "propagated though hidden";
             EXPECT_FALSE(m.box(L"cbTableTriggers").visible);
             EXPECT_EQ(state(m, L"cbTriggers"), kOn);
             EXPECT_TRUE(m.panel(L"gbTriggers").shown);
         }},
        {"aVisibleTableTriggersBoxCountsOnceTablesAreOn",
         [](OptionBoxModel& m) {
             // With tables off, the two visible sub-kinds are both checked. Including tables
             // brings the unchecked table triggers box into the count, and the trigger box turns
             // gray without being clicked.
             click(m, L"cbDatabaseTriggers");
             click(m, L"cbSchemaTriggers");
             click(m, L"cbTables");
         },
         [](const OptionBoxModel& m) {
             EXPECT_TRUE(m.box(L"cbTableTriggers").visible);
             EXPECT_FALSE(m.box(L"cbViewTriggers").visible);
             EXPECT_EQ(state(m, L"cbTriggers"), kGray);
             EXPECT_TRUE(m.panel(L"pcTabOptions").shown);
         }},
        {"tableGrantsOffHideItsOptionAndGrayTheSummaries",
         [](OptionBoxModel& m) {
             // Both kinds are included, so grants off for tables and on for views give gray. The
             // table grant option is hidden along with its grants and drops out of the other
             // summary.
             click(m, L"cbTables");
             click(m, L"cbViews");
             click(m, L"cbTabGrants");
         },
         [](const OptionBoxModel& m) {
             EXPECT_FALSE(m.box(L"cbTabGrantOption").visible);
             EXPECT_EQ(state(m, L"cbGrants"), kGray);
             EXPECT_EQ(state(m, L"cbGrantOption"), kOn) << "only the views' grant option counts";
         }},
        {"grantsOfAnExcludedKindDoNotCount",
         [](OptionBoxModel& m) {
             // Only views are included. Table grants go off, on and off again, with their grant
             // option switched off while it is shown; none of this may reach the summaries, which
             // keep to the views.
             click(m, L"cbViews");
             click(m, L"cbTabGrants");
             click(m, L"cbTabGrants");
             m.click(m.box(L"cbTabGrantOption"));
             click(m, L"cbTabGrants");
         },
         [](const OptionBoxModel& m) {
             EXPECT_EQ(state(m, L"cbTabGrants"), kOff);
             EXPECT_EQ(state(m, L"cbGrants"), kOn);
             EXPECT_EQ(state(m, L"cbGrantOption"), kOn);
         }},
        {"summaryGrantsDriveEveryKind", [](OptionBoxModel& m) { click(m, L"cbGrants"); },
         [](const OptionBoxModel& m) {
             // No kind is included here, yet the click still goes down to all of them: inclusion
             // limits what the summaries count, not what they pass on.
             for (const orvo::option_rules::GrantBoxes& kind : orvo::option_rules::kGrantBoxes) {
                 EXPECT_EQ(state(m, kind.grants), kOff) << std::wstring(kind.grants);
                 EXPECT_FALSE(m.box(kind.grantOption).visible);
             }
         }},
        {"theCheckTabHiddenLeavesTheSummariesToTheOtherKinds",
         [](OptionBoxModel& m) {
             // While the check tab is shown, its unchecked name box counts against the name
             // summary. The last click hides the tab, which leaves the unique keys as the one
             // shown kind, with its name box checked.
             click(m, L"cbTables");
             click(m, L"cbCheckConstraints");
             click(m, L"cbUniqueKeys");
             click(m, L"cbCKName");
             click(m, L"cbCheckConstraints");
         },
         [](const OptionBoxModel& m) {
             EXPECT_FALSE(m.panel(L"tsChecks").shown);
             EXPECT_EQ(state(m, L"cbConName"), kOn) << "the check box no longer counts";
             // One of the four constraint kinds is still on, so the group is gray and its node
             // keeps the image of an included kind.
             EXPECT_EQ(state(m, L"cbConstraints"), kGray);
             // Switching a kind off leads back to the common tab, so that no hidden tab stays
             // active.
             EXPECT_EQ(m.activeTab(m.panel(L"pcConstraints")), &m.panel(L"tsConCommon"));
             EXPECT_EQ(nodeImage(m, L"Constraints"), 2);
         }},
        {"aKindBoxMakesItsTabActive",
         [](OptionBoxModel& m) {
             click(m, L"cbTables");
             click(m, L"cbForeignKeys");
         },
         [](const OptionBoxModel& m) {
             EXPECT_TRUE(m.panel(L"pcConstraints").shown);
             EXPECT_EQ(m.activeTab(m.panel(L"pcConstraints")), &m.panel(L"tsFKs"));
         }},
        {"notNullValidatedAloneGraysTheSummary",
         [](OptionBoxModel& m) {
             // All four kinds are switched on first so that their tabs count. One validated box
             // out of four then makes that summary gray.
             for (const wchar_t* kind : orvo::option_rules::kConstraintKindBoxes)
                 click(m, kind);
             click(m, L"cbNNValidated");
         },
         [](const OptionBoxModel& m) {
             EXPECT_EQ(state(m, L"cbConstraints"), kOn);
             EXPECT_EQ(state(m, L"cbNNValidated"), kOn);
             EXPECT_EQ(state(m, L"cbCKValidated"), kOff);
             EXPECT_EQ(state(m, L"cbConValidated"), kGray);
         }},
        {"columnsSummarySparesTheNotNullColumns", [](OptionBoxModel& m) { click(m, L"cbConColumns"); },
         [](const OptionBoxModel& m) {
             // This box starts checked and disabled, and it stays checked while the click on the
             // summary clears the other column boxes.
             EXPECT_EQ(state(m, L"cbNNColumns"), kOn);
             EXPECT_EQ(state(m, L"cbCKColumns"), kOff);
             EXPECT_EQ(state(m, L"cbFKColumns"), kOff);
         }},
        {"tableColumnsOffHideNotNullWhichNoLongerCounts",
         [](OptionBoxModel& m) {
             // Not null constraints are set on table columns, so switching the columns off hides
             // their box, although it is still checked, and takes it out of the constraint group.
             click(m, L"cbNotNulls");
             click(m, L"cbTabColumns");
         },
         [](const OptionBoxModel& m) {
             EXPECT_FALSE(m.box(L"cbNotNulls").visible);
             EXPECT_FALSE(m.panel(L"gbTabColumnProperties").shown);
             EXPECT_FALSE(m.panel(L"tsNotNulls").shown);
             EXPECT_EQ(state(m, L"cbConstraints"), kOff) << "the other three kinds are off";
             EXPECT_EQ(state(m, L"cbConName"), kOn) << "a summary over no shown kind keeps its state";
         }},
        {"commentsDriveBothAndFollowThem",
         [](OptionBoxModel& m) {
             // The first click clears both comment boxes. The second checks the one for views, and
             // one of two makes the summary gray.
             click(m, L"cbComments");
             click(m, L"cbViewComments");
         },
         [](const OptionBoxModel& m) {
             EXPECT_EQ(state(m, L"cbTabComments"), kOff);
             EXPECT_EQ(state(m, L"cbComments"), kGray);
         }},
        {"propertyBoxesShowWhatBelongsToThem",
         [](OptionBoxModel& m) {
             // Storage starts off and the other two start on, so the first click shows a panel
             // while the others hide the boxes that depend on them. The package declaration does
             // not depend on the body and stays visible.
             click(m, L"cbStorage");
             click(m, L"cbViewColumns");
             click(m, L"cbPkgBody");
         },
         [](const OptionBoxModel& m) {
             EXPECT_TRUE(m.panel(L"gbStorage").shown);
             EXPECT_FALSE(m.box(L"cbViewColumnDataType").visible);
             EXPECT_FALSE(m.box(L"cbPkgBodySource").visible);
             EXPECT_FALSE(m.box(L"cbPkgBodyValidStatus").visible);
             EXPECT_TRUE(m.box(L"cbPkgDeclSource").visible);
         }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new model for each case keeps one case's clicks out of the next.
        OptionBoxModel model;
        entry.act(model);
        entry.expect(model);
    }
}

// The boxes that enforcement takes over. Clusters are added separately because they take the state
// of the tables box instead of being checked in any case. A caller that expects all of these to be
// checked must therefore have tables on.
std::vector<const wchar_t*> forcedBoxes()
{
    std::vector<const wchar_t*> names(orvo::option_rules::kForcedCheckedBoxes.begin(),
                                      orvo::option_rules::kForcedCheckedBoxes.end());
    names.push_back(orvo::option_rules::kClustersBox);
    return names;
}

// Copies the states in the order of the boxes, so that the index of a box finds its old state
// later.
std::vector<int> states(const OptionBoxModel& model)
{
    std::vector<int> all;
    for (const Box& box : model.boxes())
        all.push_back(box.state);
    return all;
}

/// The boxes whose states differ from `before`.
std::wstring changedBoxes(const OptionBoxModel& model, const std::vector<int>& before)
{
    std::wstring names;
    for (const Box& box : model.boxes())
        if (box.state != before[box.index])
            names += std::wstring(box.name()) + L" ";
    return names;
}

/// A page on which the user turned some forced boxes off.
void userChoices(OptionBoxModel& model)
{
    // Tables come first: enforcement copies this box to the clusters, and the tests using this
    // page expect the clusters to be forced on.
    click(model, L"cbTables");
    for (const wchar_t* name : {L"cbTabName", L"cbIndexName", L"cbNNName", L"cbTriggerAction", L"cbClusters"})
        click(model, name);
    // Checked without its orphans box, which a saved file must show as the value 1.
    click(model, L"cbCheckConstraints");
    // Writing the page selects a spaces item; a fresh page has none.
    click(model, L"rgSpacesInCode[1]");
}

TEST(OptionBoxRules, enforcementForcesAndDisablesAndGivesEverythingBackWhenSwitchedOff)
{
    OptionBoxModel model;
    userChoices(model);
    const std::vector<int> before = states(model);
    ASSERT_FALSE(model.box(L"cbClusters").isChecked());

    click(model, L"cbEnforceSyncOptions");
    // The snapshot holds the user's states for the time enforcement is on, and its presence tells
    // that it is on.
    ASSERT_NE(model.enforcementSnapshot(), nullptr);
    for (const wchar_t* name : forcedBoxes()) {
        EXPECT_EQ(state(model, name), kOn) << std::wstring(name);
        EXPECT_FALSE(model.box(name).enabled) << std::wstring(name);
    }
    // The summaries above forced boxes are locked too, since a click on one would pass its state
    // down to them.
    for (const wchar_t* name : orvo::option_rules::kEnforcementSummaryBoxes)
        EXPECT_FALSE(model.box(name).enabled) << std::wstring(name);
    EXPECT_TRUE(model.panel(L"gbClusters").shown) << "forcing runs the boxes' rules";
    // Not all constraint summaries are locked; this one stays open to the user.
    EXPECT_TRUE(model.box(L"cbConRely").enabled);

    // cbClusters followed cbTables only when enforcement went on; the forced boxes ignore clicks.
    click(model, L"cbTables");
    EXPECT_EQ(state(model, L"cbClusters"), kOn);
    // Tables go back on, so that the comparison with the states from before enforcement can expect
    // no difference at all.
    click(model, L"cbTables");
    click(model, L"cbTabName");
    EXPECT_EQ(state(model, L"cbTabName"), kOn);

    click(model, L"cbEnforceSyncOptions");
    EXPECT_EQ(model.enforcementSnapshot(), nullptr);
    // An empty list means that each box of the page, not just the forced ones, has its earlier
    // state.
    EXPECT_EQ(changedBoxes(model, before), L"");
    for (const wchar_t* name : forcedBoxes())
        EXPECT_TRUE(model.box(name).enabled) << std::wstring(name);
    // Giving the states back must also bring the panels into line: clusters are unchecked again,
    // so their properties are hidden.
    EXPECT_FALSE(model.panel(L"gbClusters").shown);
}

TEST(OptionBoxRules, clustersTakeTheTablesStateAtTheMomentOfEnforcing)
{
    OptionBoxModel model;
    click(model, L"cbEnforceSyncOptions");
    EXPECT_EQ(state(model, L"cbClusters"), kOff) << "tables are off";
    EXPECT_FALSE(model.box(L"cbClusters").enabled);
    // Checking tables later does not bring the clusters along; their state was settled when
    // enforcement went on.
    click(model, L"cbTables");
    EXPECT_EQ(state(model, L"cbClusters"), kOff);
}

TEST(OptionBoxRules, optionsSavedUnderEnforcementCarryTheUsersValuesAndLoadBackForced)
{
    OptionBoxModel saving;
    userChoices(saving);
    click(saving, L"cbEnforceSyncOptions");
    CompareOptions file;
    // Saving takes the user's values behind the forced boxes and still marks the options as
    // enforced, so loading the file can force the boxes again.
    saving.GetOptionsToSave(file);
    EXPECT_TRUE(file.getSyncCompatible());
    EXPECT_EQ(file.getCheckInclude(), 1) << "checked without orphans";

    // A page without enforcement, with its own values of the forced boxes.
    OptionBoxModel loading;
    click(loading, L"cbTables");
    click(loading, L"cbSeqName");
    // These are the page's own values, taken before the file overwrites them; they are what has to
    // come back when enforcement ends.
    const std::vector<int> beforeLoad = states(loading);
    loading.WriteOptionsPage(file);
    // Enforcement is applied after the write. The file still holds the user's unchecked table name
    // box, and the page has to show it checked all the same.
    loading.ApplySyncEnforcement();
    for (const wchar_t* name : forcedBoxes()) {
        EXPECT_EQ(state(loading, name), kOn) << std::wstring(name);
        EXPECT_FALSE(loading.box(name).enabled) << std::wstring(name);
    }
    // A box that no test step touched has to arrive with the same state as on the saving page.
    EXPECT_EQ(state(loading, L"cbTabColumnDefault"), state(saving, L"cbTabColumnDefault"));

    // Ending enforcement brings back what this page held before the load, not what the file held
    // for these boxes.
    click(loading, L"cbEnforceSyncOptions");
    for (const wchar_t* name : forcedBoxes()) {
        const std::size_t index = loading.box(name).index;
        EXPECT_EQ(loading.boxes()[index].state, beforeLoad[index]) << std::wstring(name);
    }
    // The saving page never switched this box off, so an unchecked box can only come from the
    // loading page's own state.
    EXPECT_EQ(state(loading, L"cbSeqName"), kOff);
}

TEST(OptionBoxRules, loadingOptionsWithoutEnforcementRestoresThePageFirst)
{
    OptionBoxModel model;
    userChoices(model);
    click(model, L"cbEnforceSyncOptions");
    CompareOptions file;
    // Enforcement is not set in these options, so writing them has to end the enforcement that is
    // active on the page.
    file.setTableInclude(true);
    file.setIndexTableIndexes(2);
    model.WriteOptionsPage(file);
    EXPECT_EQ(model.enforcementSnapshot(), nullptr);
    // The box must be unlocked again and then take the file's value: 2 stands for indexes with
    // orphans, so it ends checked.
    EXPECT_TRUE(model.box(L"cbIndexes").enabled);
    EXPECT_TRUE(model.box(L"cbIndexes").isChecked());
}

} // namespace
