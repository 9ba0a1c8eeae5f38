// The materialized view and trigger pages, as golden row dumps.
#include "PropertyPageHarness.h"

#include "compare_ui/NavNode.h"
#include "delta/TrgDelta.h"
#include "schema/MatView.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "testsupport/DeltaFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

using sql::Identifier;
using testsupport::DeltaFixture;

/// APP.MV on both sides, then the change on (working, reference).
PageCase matViewCase(const char* name, std::function<void(DeltaFixture&, schema::MatView&, schema::MatView&)> change)
{
    // The change receives the fixture as well as both views, so a case can set compare options
    // along with the model.
    return {name,
            "matview-trigger.txt",
            [change](DeltaFixture& f) {
                f.working().schema(Identifier(L"APP"));
                f.reference().schema(Identifier(L"APP"));
                // One query text for both sides, so the views cannot differ in it by mistake.
                const wchar_t* query = L"SELECT ID FROM ORDERS";
                schema::MatView& working = f.working().matView(Identifier(L"APP"), Identifier(L"MV"), query, {L"ID"});
                schema::MatView& reference =
                    f.reference().matView(Identifier(L"APP"), Identifier(L"MV"), query, {L"ID"});
                // Both sides start with the same refresh mode. A case that sets another one on the
                // reference side thus makes a difference of exactly that property.
                working.setRefreshMode(1);
                reference.setRefreshMode(1);
                // Runs last, so what it sets overrides the starting values above.
                change(f, working, reference);
            },
            {L"Materialized Views", L"APP", L"MV"},
            DetailPageOp::MatViewProperties};
}

/// The trigger APP.ORDERS_BIU on APP.ORDERS on both sides, then the change on (working, reference).
PageCase tableTriggerCase(const char* name,
                          std::function<void(DeltaFixture&, schema::Trigger&, schema::Trigger&)> change,
                          std::function<void(const NavNode&)> prepare = {})
{
    // All members are given here because prepare comes last and the list is filled by position:
    // the two flags in between cannot be left out. matViewCase has no prepare and stops at the
    // operation.
    return {name,
            "matview-trigger.txt",
            [change](DeltaFixture& f) {
                // Both triggers are made on a table of the same name, and each is created in its
                // own database before the change sees it.
                auto [working, reference] = f.bothTables(Identifier(L"APP"), Identifier(L"ORDERS"), {L"ID"});
                change(f, f.working().tableTrigger(*working, Identifier(L"ORDERS_BIU")),
                       f.reference().tableTrigger(*reference, Identifier(L"ORDERS_BIU")));
            },
            {L"Tables", L"APP", L"ORDERS", L"Triggers", L"ORDERS_BIU"},
            DetailPageOp::TriggerProperties,
            true,
            false,
            std::move(prepare)};
}

std::vector<PageCase> matViewTriggerCases()
{
    // The order matters only for reading. Each entry builds its own model, and no case relies on
    // one before it.
    return {
        matViewCase("matview_refresh_mode_only",
                    [](DeltaFixture&, schema::MatView&, schema::MatView& reference) { reference.setRefreshMode(2); }),
        matViewCase("matview_valid_differs_while_valid_status_is_off",
                    [](DeltaFixture& f, schema::MatView& working, schema::MatView& reference) {
                        // With the valid status not compared, the validity set below no longer
                        // counts as a difference of the views.
                        f.compareOptions().setMatViewValidStatus(false);
                        working.setValid(true);
                        reference.setValid(false);
                        // Gives the views a difference that does not depend on the option, so they
                        // still differ while the valid status is left out.
                        reference.setRefreshMode(2);
                    }),
        matViewCase("matview_valid_differs_while_valid_status_is_on",
                    [](DeltaFixture&, schema::MatView& working, schema::MatView& reference) {
                        // The validity is the only difference here. The option is not set, so the
                        // case rests on the fixture's default for it.
                        working.setValid(true);
                        reference.setValid(false);
                    }),
        tableTriggerCase("table_trigger_insert_or_update",
                         [](DeltaFixture&, schema::Trigger&, schema::Trigger& reference) {
                             // Only the reference trigger is narrowed to INSERT; the working one
                             // keeps the events that the builder gave it.
                             reference.setFiringEvents(L"INSERT", nullptr);
                             reference.setEnabled(false);
                         }),
        tableTriggerCase("table_trigger_firing_events_not_compared",
                         [](DeltaFixture& f, schema::Trigger&, schema::Trigger& reference) {
                             // The model is the same as in the case before. Only this option
                             // differs, so the two golden dumps show its effect on the firing
                             // events.
                             f.compareOptions().setTriggerOnEvents(false);
                             reference.setFiringEvents(L"INSERT", nullptr);
                             // Still a difference once the events are left out, so the triggers do
                             // not become equal.
                             reference.setEnabled(false);
                         }),
        {"schema_trigger",
         "matview-trigger.txt",
         [](DeltaFixture& f) {
             // A schema trigger has no table, so the schemas are made directly and bothTables is
             // not used.
             f.working().schema(Identifier(L"APP"));
             f.reference().schema(Identifier(L"APP"));
             // Left as the builder makes it. The reference trigger has the same name and schema
             // and is disabled, which is the one difference.
             f.working().schemaTrigger(Identifier(L"APP"), Identifier(L"LOGON_AUDIT"), Identifier(L"APP"));
             f.reference()
                 .schemaTrigger(Identifier(L"APP"), Identifier(L"LOGON_AUDIT"), Identifier(L"APP"))
                 .setEnabled(false);
         },
         {L"Schema Triggers", L"APP", L"LOGON_AUDIT"},
         DetailPageOp::TriggerProperties},
        // The comparison pairs no table trigger with a schema trigger, so the new trigger becomes one after the
        // comparison: its "Base Object Owner" still comes from its base object, as the old trigger's type says.
        tableTriggerCase(
            "old_table_trigger_against_new_schema_trigger",
            [](DeltaFixture&, schema::Trigger&, schema::Trigger& reference) { reference.setEnabled(false); },
            [](const NavNode& node) {
                // Called with the selected node, whose data must be a delta; std::get throws if it
                // holds anything else.
                const auto* changed = std::get<const delta::Delta*>(node.data());
                // getNew() gives the reference side's trigger, and the old one is left alone. The
                // cast is needed because the node and its delta give out const objects only.
                auto& reference =
                    const_cast<schema::Trigger&>(*dynamic_cast<const delta::TrgDelta&>(*changed).getNew());
                // Changes the kind of the new trigger after it has been paired, so the delta now
                // joins a table trigger with a schema trigger.
                reference.setBaseObjectType(schema::Trigger::kBaseSchema);
                // EVENTS differs from APP, the schema used everywhere else in the case, so the
                // dump reveals which of the two sources the owner was taken from.
                reference.setTableOwner(Identifier(L"EVENTS"));
            }),
    };
}

// Holds no state; the parameter carries everything that a test needs.
class MatViewTriggerPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(MatViewTriggerPages, rowsMatchTheGolden)
{
    expectPageCaseMatchesGolden(GetParam());
}

// The views and both kinds of trigger share one suite and one golden file, so their case names
// must be unique among all of them.
INSTANTIATE_TEST_SUITE_P(Cases, MatViewTriggerPages, ::testing::ValuesIn(matViewTriggerCases()),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

} // namespace
} // namespace orvo::test
