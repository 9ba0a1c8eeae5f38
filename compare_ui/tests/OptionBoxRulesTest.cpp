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
        int propagated;
        int aggregated;
    };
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
        for (const bool propagate : {true, false}) {
            OptionBoxModel model;
            Box& parent = model.box(L"cbGrants");
            Box& origin = model.box(L"cbEnforceSyncOptions");
            std::vector<Box*> children{&model.box(L"cbLibGrants"), &model.box(L"cbSeqGrants"),
                                       &model.box(L"cbTabGrants")};
            std::vector<std::wstring> ran;
            for (Box& box : model.boxes())
                box.rule = [&ran, &box, &origin](Box& from) {
                    EXPECT_EQ(&from, &origin);
                    ran.emplace_back(box.name());
                };
            model.changeState(parent, entry.parent);
            model.setEnabled(parent, entry.parentEnabled);
            for (std::size_t i = 0; i < children.size(); ++i) {
                model.changeState(*children[i], entry.children[i]);
                if (!entry.present[i])
                    children[i] = nullptr;
            }
            std::vector<std::wstring> changed;
            for (Box* child : children)
                if (child != nullptr && child->state != entry.parent)
                    changed.emplace_back(child->name());
            if (propagate) {
                model.PropagateCheckState(origin, parent, children);
                for (std::size_t i = 0; i < children.size(); ++i)
                    if (children[i] != nullptr)
                        EXPECT_EQ(children[i]->state, entry.propagated >= 0 ? entry.propagated : entry.children[i]);
                EXPECT_EQ(ran, entry.propagated >= 0 ? changed : std::vector<std::wstring>{})
                    << "only changed children run their rule";
            } else {
                model.AggregateCheckState(&origin, parent, children);
                EXPECT_EQ(parent.state, entry.aggregated);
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
    model.changeState(model.box(L"cbViewGrantOption"), kOff);
    model.UpdateGrantOptionSummary(model.box(L"cbViews"));
    EXPECT_EQ(state(model, L"cbGrantOption"), kGray);
    // The summaries skip the summary boxes' own changes.
    model.changeState(model.box(L"cbGrantOption"), kOn);
    model.UpdateGrantOptionSummary(model.box(L"cbGrants"));
    model.UpdateGrantOptionSummary(model.box(L"cbGrantOption"));
    EXPECT_EQ(state(model, L"cbGrantOption"), kOn);
}

} // namespace
