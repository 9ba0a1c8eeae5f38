// The enabled and visible states of the page-dependent actions, over the states of the pages.
#include "app/ActionRules.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using orvo::ActionRuleInput;
using orvo::PageKind;

// One row of the table: the input of the rules and the states they must give, written as text so
// that a row can be read at a glance.
struct RuleCase {
    // Also the name of the generated test, so it must be unique and hold letters, digits or
    // underscores only.
    const char* name;
    ActionRuleInput input;
    /// One pair per action in RuleAction order: e/d/- enabled, disabled, unchanged; v/h/- visible, hidden, unchanged.
    const char* expected;
};

// Writes the states in the notation of RuleCase::expected, with one space between pairs. An action
// that is enabled and hidden gives "eh"; one whose two values are both unset gives "--".
std::string describe(const orvo::ActionStates& states)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (i != 0)
            out << ' ';
        // Both values are optional: the outer test asks whether the rule sets the value at all,
        // the inner one reads it. Unset must stay distinct from false, as it leaves the action as
        // it is.
        out << (states[i].enabled ? (*states[i].enabled ? 'e' : 'd') : '-')
            << (states[i].visible ? (*states[i].visible ? 'v' : 'h') : '-');
    }
    return out.str();
}

// A schema page without a wizard. The fields are filled by position and are nearly all bool, so a
// changed field order in ActionRuleInput would still compile and shift the meaning of the rows.
ActionRuleInput schema(bool model, bool delta, bool working, bool reference)
{
    return ActionRuleInput{PageKind::Schema, model, delta, working, reference, false, false};
}

// A differences page whose browser holds no model; the last row of the table sets that flag by
// hand to show that it has no effect.
ActionRuleInput differences(bool delta, bool working, bool reference, bool wizard, bool enforce)
{
    return ActionRuleInput{PageKind::Differences, false, delta, working, reference, wizard, enforce};
}

class ActionRules : public testing::TestWithParam<RuleCase> {};

TEST_P(ActionRules, giveThePageDependentStates)
{
    // Compared as text, so a failure prints both full rows. With both models but no comparison
    // held, the last three pairs are "e- e- d-": Swap and Compare are enabled, Synchronize is not.
    // Once a comparison is held too, the last pair becomes "e-".
    EXPECT_EQ(describe(orvo::actionRules(GetParam().input)), GetParam().expected);
}

// The pairs: Open Capture Save SaveAs DDL Report Clear Archive DiffsReport Expand Collapse Presentation Swap
// Compare Synchronize.
INSTANTIATE_TEST_SUITE_P(
    Table, ActionRules,
    testing::Values(RuleCase{"schemaPageWithoutModels", schema(false, false, false, false),
                             "-v -v dv dv dv dv d- dh -h d- d- -h d- d- d-"},
                    RuleCase{"schemaPageWithItsModel", schema(true, false, true, false),
                             "-v -v ev ev ev ev e- ev -h e- e- -h e- d- d-"},
                    RuleCase{"schemaPageEmptyWhileTheOtherHoldsAModel", schema(false, false, false, true),
                             "-v -v dv dv dv dv d- dh -h d- d- -h e- d- d-"},
                    RuleCase{"schemaPageWithBothModels", schema(true, false, true, true),
                             "-v -v ev ev ev ev e- ev -h e- e- -h e- e- d-"},
                    RuleCase{"schemaPageWhileAComparisonIsHeld", schema(true, true, true, true),
                             "-v -v ev ev ev ev e- ev -h e- e- -h e- e- e-"},
                    RuleCase{"schemaPageIgnoresTheWizard",
                             ActionRuleInput{PageKind::Schema, false, false, false, false, true, true},
                             "-v -v dv dv dv dv d- dh -h d- d- -h d- d- d-"},
                    RuleCase{"differencesPageWithoutComparison", differences(false, true, true, false, false),
                             "-h -h -h -h -h -h -- -h dv d- d- -v e- e- d-"},
                    RuleCase{"differencesPageWithoutAnything", differences(false, false, false, false, false),
                             "-h -h -h -h -h -h -- -h dv d- d- -v d- d- d-"},
                    RuleCase{"differencesPageComparisonWithoutWizard", differences(true, true, true, false, false),
                             "-h -h -h -h -h -h -- -h ev e- e- -v e- e- d-"},
                    RuleCase{"differencesPageComparisonWizardNotEnforcing", differences(true, true, true, true, false),
                             "-h -h -h -h -h -h -- -h ev e- e- -v e- e- d-"},
                    RuleCase{"differencesPageComparisonWizardEnforcing", differences(true, true, true, true, true),
                             "-h -h -h -h -h -h -- -h ev e- e- -v e- e- e-"},
                    RuleCase{"differencesPageComparisonOnlyOneModel", differences(true, false, true, true, true),
                             "-h -h -h -h -h -h -- -h ev e- e- -v e- e- e-"},
                    RuleCase{"differencesPageEnforcingWithoutComparison", differences(false, true, true, true, true),
                             "-h -h -h -h -h -h -- -h dv d- d- -v e- e- d-"},
                    RuleCase{"differencesPageIgnoresTheBrowserModel",
                             ActionRuleInput{PageKind::Differences, true, false, false, false, false, false},
                             "-h -h -h -h -h -h -- -h dv d- d- -v d- d- d-"}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

} // namespace
