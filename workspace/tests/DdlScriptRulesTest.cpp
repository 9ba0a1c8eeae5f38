// The Script page's content mask per object type and the enable rules of its option boxes.
#include "workspace/DdlScriptRules.h"
#include "foundation/sql/Identifier.h"
#include "schema/DbObject.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orvo {
namespace {

using Box = ScriptOptionBox;
namespace objtype = schema::objtype;

// Checks the rules behind the Script page on plain state values, without a widget. Both
// parameterised suites begin with scriptStartStates and change single boxes, so a case lists just
// what differs from the start. The first suite turns the checked boxes into a content mask for one
// object type. The second applies the rule of a clicked box and compares the enabled and checked
// sets with expected ones built in parallel. Two plain tests cover the connect comment and the
// filter of the save dialog.
struct MaskCase {
    const char* name;
    int typeCode;
    // Boxes to check on top of the start state. They are applied before the off list, so a box
    // named in both would end unchecked.
    std::vector<Box> on;
    std::vector<Box> off;
    // The complete expected value, so a surplus bit fails as well as a missing one. For a table,
    // unchecking Create and InlineNN turns 0x00006B01BFFC0200 into 0x00006B01BEFC0000, a
    // difference of the two bits 0x01000200.
    schema::DdlContentMask mask;
};

class ScriptMask : public testing::TestWithParam<MaskCase> {};

TEST_P(ScriptMask, combinesTheCheckedBoxesForTheObjectType)
{
    ScriptBoxStates states = scriptStartStates();
    for (Box box : GetParam().on)
        states.setChecked(box, true);
    for (Box box : GetParam().off)
        states.setChecked(box, false);
    // The mask is made from the checked set alone, so a box that is checked but disabled still
    // counts. For a view with Drop checked and Create unchecked the mask gains one bit and loses
    // another: 0x0000E80000800400 becomes 0x0000EC0000800000.
    EXPECT_EQ(scriptMask(GetParam().typeCode, states.checked), GetParam().mask)
        << std::hex << scriptMask(GetParam().typeCode, states.checked);
}

// Start state: connect calls, Replace and Grants everywhere, and each kind's own flags.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptMask,
    testing::Values(
        MaskCase{"tableAtStart", objtype::kTable, {}, {}, 0x00006B01BFFC0200ULL},
        MaskCase{"tableWithoutCreateOrInlineNotNulls",
                 objtype::kTable,
                 {},
                 {Box::Create, Box::InlineNN},
                 0x00006B01BEFC0000ULL},
        MaskCase{"tableWithEveryPhysicalClauseAndTriggers",
                 objtype::kTable,
                 {Box::BlockAttributes, Box::Storage, Box::Placement, Box::Triggers},
                 {},
                 0x00006BE1BFFC0240ULL},
        MaskCase{"tableWithoutConstraintsAndIndexes",
                 objtype::kTable,
                 {},
                 {Box::NotNulls, Box::Checks, Box::UKs, Box::FKs, Box::Indexes, Box::EnabledNN, Box::EnabledCK,
                  Box::EnabledUK, Box::EnabledFK, Box::InlineNN},
                 0x00006B0020800200ULL},
        MaskCase{"matViewCountsItsHiddenBoxes", objtype::kMatView, {}, {}, 0x00006B01BFFC0800ULL},
        MaskCase{"viewAtStart", objtype::kView, {}, {}, 0x0000E80000800400ULL},
        MaskCase{"viewWithDropButWithoutCreate", objtype::kView, {Box::Drop}, {Box::Create}, 0x0000EC0000800000ULL},
        MaskCase{"databaseLinkAlwaysHidesItsPassword", objtype::kDatabaseLink, {}, {}, 0x0000580000800003ULL},
        MaskCase{"databaseLinkWithoutCreate",
                 objtype::kDatabaseLink,
                 {},
                 {Box::Create, Box::Grants, Box::Replace},
                 0x0000500000000000ULL},
        MaskCase{"indexAtStart", objtype::kIndex, {}, {}, 0x0000490380840000ULL},
        MaskCase{"indexWithoutCreate", objtype::kIndex, {}, {Box::Create}, 0x0000490000800000ULL},
        MaskCase{"clusterAtStart", objtype::kCluster, {}, {}, 0x0000490300800100ULL},
        MaskCase{"clusterWithoutIndexes", objtype::kCluster, {}, {Box::Indexes}, 0x0000490000800100ULL},
        MaskCase{"triggerAtStart", objtype::kTrigger, {}, {}, 0x0000480000800070ULL},
        MaskCase{"triggerWithoutCreate", objtype::kTrigger, {}, {Box::Create}, 0x0000480000800000ULL},
        MaskCase{"directory", objtype::kDirectory, {}, {}, 0x0000480800800000ULL},
        MaskCase{"library", objtype::kLibrary, {}, {}, 0x0000481000800000ULL},
        MaskCase{"synonym", objtype::kSynonym, {}, {}, 0x000048000080000CULL},
        MaskCase{"sequence", objtype::kSequence, {}, {}, 0x0000480000800080ULL},
        MaskCase{"function", objtype::kFunction, {}, {}, 0x0000480000802000ULL},
        MaskCase{"procedure", objtype::kProcedure, {}, {}, 0x0000480000802000ULL},
        MaskCase{"package", objtype::kPackage, {}, {}, 0x000048000080C000ULL},
        MaskCase{"type", objtype::kType, {}, {}, 0x0000480000830000ULL},
        MaskCase{"unknownTypeGetsOnlyTheCommonFlags", objtype::kSchema, {}, {}, 0x0000480000800000ULL}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

struct RuleCase {
    const char* name;
    // Chooses the rule in apply(). The click itself is not simulated, so the box's new state has
    // to come from the two lists below or from the start state.
    Box clicked;
    std::vector<Box> before;
    /// Boxes unchecked before the click, the clicked one among them when the click unchecks it.
    std::vector<Box> uncheckedBefore;
    // Boxes the rule has to disable. A box missing from this list must keep the enabled state it
    // has at the start.
    std::vector<Box> disabledAfter;
    // Boxes the rule itself has to uncheck, as opposed to those that were unchecked before the
    // click.
    std::vector<Box> uncheckedAfter;
};

class StripRules : public testing::TestWithParam<RuleCase> {};

// Picks the rule for the clicked box and expects the box to hold its new state already, as a check
// box does when it reports a click.
void apply(ScriptBoxStates& states, Box clicked)
{
    switch (clicked) {
    case Box::Create:
        // This rule looks at NotNulls as well. With Create off and NotNulls on, InlineNN is
        // disabled and unchecked; with both off, InlineNN is disabled but keeps its mark, and
        // EnabledNN is disabled too.
        cbCreateRule(states);
        break;
    case Box::NotNulls:
        cbNotNullsRule(states);
        break;
    default:
        // Checks, UKs and FKs share one rule, which finds the matching Enabled box from the
        // clicked one and changes its enabled state but not its mark.
        cbEnabledBoxRule(states, clicked);
        break;
    }
}

TEST_P(StripRules, enableAndUncheckTheDependentBoxes)
{
    const RuleCase& param = GetParam();
    ScriptBoxStates states = scriptStartStates();
    for (Box box : param.before)
        states.setChecked(box, true);
    for (Box box : param.uncheckedBefore)
        states.setChecked(box, false);
    apply(states, param.clicked);

    // The expected state repeats the same preparation from a fresh start state and then adds the
    // listed effects. Comparing the whole sets afterwards also catches a box that the rule changed
    // without being listed.
    ScriptBoxStates expected = scriptStartStates();
    for (Box box : param.before)
        expected.setChecked(box, true);
    for (Box box : param.uncheckedBefore)
        expected.setChecked(box, false);
    for (Box box : param.disabledAfter)
        expected.setEnabled(box, false);
    for (Box box : param.uncheckedAfter)
        expected.setChecked(box, false);
    // The sets are printed in hexadecimal, so that a differing box can be found by its bit.
    EXPECT_EQ(states.enabled, expected.enabled) << std::hex << states.enabled;
    EXPECT_EQ(states.checked, expected.checked) << std::hex << states.checked;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StripRules,
    testing::Values(RuleCase{"createOffDisablesDropAndReplaceAndUnchecksInlineNotNulls",
                             Box::Create,
                             {},
                             {Box::Create},
                             {Box::Drop, Box::Replace, Box::InlineNN},
                             {Box::InlineNN}},
                    RuleCase{"dropStaysCheckedWhileDisabled",
                             Box::Create,
                             {Box::Drop},
                             {Box::Create},
                             {Box::Drop, Box::Replace, Box::InlineNN},
                             {Box::InlineNN}},
                    RuleCase{"createOffWithoutNotNullsKeepsInlineNotNullsChecked",
                             Box::Create,
                             {},
                             {Box::Create, Box::NotNulls},
                             {Box::Drop, Box::Replace, Box::InlineNN, Box::EnabledNN},
                             {}},
                    RuleCase{"createBackOnEnablesEverythingAgain", Box::Create, {}, {Box::InlineNN}, {}, {}},
                    RuleCase{"notNullsOffDisablesItsEnabledBoxAndInlineNotNulls",
                             Box::NotNulls,
                             {},
                             {Box::NotNulls},
                             {Box::EnabledNN, Box::InlineNN},
                             {}},
                    RuleCase{"checksOffDisablesItsEnabledBox", Box::Checks, {}, {Box::Checks}, {Box::EnabledCK}, {}},
                    RuleCase{"uksOffDisablesItsEnabledBox", Box::UKs, {}, {Box::UKs}, {Box::EnabledUK}, {}},
                    RuleCase{"fksOffDisablesItsEnabledBox", Box::FKs, {}, {Box::FKs}, {Box::EnabledFK}, {}}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST(ScriptConnectComment, writesTheOwnerInQuotesFollowedByAnEmptyLine)
{
    std::wostringstream out;
    ScriptConnectComment(out, sql::Identifier(L"HR"), nullptr);
    // Compares the whole output: nothing may stand before the comment, and the second \n makes the
    // empty line that parts it from the next statement.
    EXPECT_EQ(out.str(), L"-- Connect as \"HR\"\n\n");
}

TEST(ScriptSaveFilter, addsTheSqlEntryOnlyForAnotherExtension)
{
    EXPECT_EQ(scriptSaveFilter(L"ddl"), L"SQL scripts (*.ddl,*.sql)|*.ddl;*.sql|All files|*.*");
    EXPECT_EQ(scriptSaveFilter(L"sql"), L"SQL scripts (*.sql)|*.sql|All files|*.*");
    // The test for the sql extension ignores case, but the pattern keeps the spelling given: "SQL"
    // yields *.SQL once and no second *.sql entry.
    EXPECT_EQ(scriptSaveFilter(L"SQL"), L"SQL scripts (*.SQL)|*.SQL|All files|*.*");
}

} // namespace
} // namespace orvo
