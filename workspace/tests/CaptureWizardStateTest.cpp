// The capture wizard's decisions without widgets: option bits, the schema-list query, pages and prompts.
#include "workspace/CaptureWizardState.h"
#include "dbi/oracle/OraSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvo::test {
namespace {

using Box = CaptureBox;

/// The state as the wizard shows it for the first time.
CaptureWizardState shown()
{
    // Without this first show the program unit source box would still be disabled, as the show
    // test below checks.
    CaptureWizardState state;
    state.FormShow(true);
    return state;
}

// The clicks are played on a freshly shown state, and options is the exact mask expected
// afterwards. All rows but the last derive it from 0x7dfd6, the mask of an untouched wizard.
struct OptionCase {
    const char* name;
    std::function<void(CaptureWizardState&)> clicks;
    std::uint32_t options;
};

class CaptureOptions : public testing::TestWithParam<OptionCase> {};

// The clicks may hold expectations on the boxes themselves, which then run as part of this test.
TEST_P(CaptureOptions, boxesGiveTheirBits)
{
    CaptureWizardState state = shown();
    GetParam().clicks(state);
    EXPECT_EQ(state.GetCaptureOptions(), GetParam().options) << std::hex << state.GetCaptureOptions();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureOptions,
    testing::Values(
        OptionCase{"designState", [](CaptureWizardState&) {}, 0x7dfd6},
        // The trigger box stays checked but counts no more once it is disabled.
        OptionCase{"noTablesNoViewsDropsObjectTriggers",
                   [](CaptureWizardState& s) {
                       // Tables and views lose their own bits 0x80 and 0x100, and the trigger bit
                       // 0x800 goes because no parent box is left: 0x7dfd6 becomes 0x7d656.
                       s.ClickBox(Box::Tables, false);
                       s.ClickBox(Box::Views, false);
                       EXPECT_TRUE(s.box(Box::ObjectTriggers).checked);
                       EXPECT_FALSE(s.box(Box::ObjectTriggers).enabled);
                   },
                   0x7dfd6 & ~(0x80U | 0x100U | 0x800U)},
        OptionCase{"triggerColumnsCheckedWhileDisabledCountNothing",
                   [](CaptureWizardState& s) {
                       // The trigger columns bit 0x100000 depends on the trigger box. With that
                       // box off, the check is kept but adds nothing, and the mask is 0x7dfd6 less
                       // 0x800, which is 0x7d7d6.
                       s.ClickBox(Box::TriggerColumns, true);
                       s.ClickBox(Box::ObjectTriggers, false);
                       EXPECT_FALSE(s.box(Box::TriggerColumns).enabled);
                   },
                   0x7dfd6 & ~0x800U},
        OptionCase{"triggerColumnsWhileEnabled", [](CaptureWizardState& s) { s.ClickBox(Box::TriggerColumns, true); },
                   0x7dfd6 | 0x100000U},
        // Partitioning goes disabled with the tables box and still counts.
        OptionCase{"partitioningCheckedWhileDisabledCounts",
                   [](CaptureWizardState& s) {
                       // Unlike the trigger columns, partitioning adds its bit 0x80000 even when
                       // disabled. Without the tables bit 0x80 the mask is 0x7df56, and with
                       // partitioning 0xfdf56.
                       s.ClickBox(Box::Partitioning, true);
                       s.ClickBox(Box::Tables, false);
                       EXPECT_FALSE(s.box(Box::Partitioning).enabled);
                   },
                   (0x7dfd6 & ~0x80U) | 0x80000U},
        OptionCase{"sourceUncheckedByTheUserStaysUncheckedWhenTypesToggle",
                   [](CaptureWizardState& s) {
                       // Program units stay checked throughout, so the source box never loses both
                       // its parents and keeps the user's choice: 0x40000 stays out and the mask
                       // is 0x3dfd6.
                       s.ClickBox(Box::ProgramUnitSource, false);
                       s.ClickBox(Box::Types, false);
                       s.ClickBox(Box::Types, true);
                       EXPECT_TRUE(s.box(Box::ProgramUnitSource).enabled);
                   },
                   0x7dfd6 & ~0x40000U},
        OptionCase{"sourceFollowsWhenTypesAndUnitsGoAndReturn",
                   [](CaptureWizardState& s) {
                       // With types and program units both off, the source box is disabled. When
                       // program units return it counts again, in spite of the user's earlier
                       // click, so only the types bit 0x400 is missing: 0x7dbd6.
                       s.ClickBox(Box::ProgramUnitSource, false);
                       s.ClickBox(Box::Types, false);
                       s.ClickBox(Box::ProgramUnits, false);
                       EXPECT_FALSE(s.box(Box::ProgramUnitSource).enabled);
                       s.ClickBox(Box::ProgramUnits, true);
                   },
                   0x7dfd6 & ~0x400U},
        OptionCase{
            "databaseObjectTypes",
            [](CaptureWizardState& s) {
                // These boxes start unchecked. Their bits, together 0x2029, fill the gaps in
                // 0x7dfd6 and give 0x7ffff.
                for (Box box : {Box::PublicSynonyms, Box::PublicDbLinks, Box::DatabaseTriggers, Box::Directories})
                    s.ClickBox(box, true);
            },
            0x7dfd6 | 0x8U | 0x20U | 0x2000U | 0x1U},
        OptionCase{"everythingOffLeavesTheFixedBits",
                   [](CaptureWizardState& s) {
                       // The cast needs the box values to run from 0 to kCaptureBoxCount - 1
                       // without gaps. Boxes that an earlier click has disabled are clicked off as
                       // well, so none can leave a bit behind.
                       for (int index = 0; index < kCaptureBoxCount; ++index)
                           s.ClickBox(static_cast<Box>(index), false);
                   },
                   kAlwaysCapturedBits}),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

TEST(CaptureWizardStateShow, showDisablesPartitioningOnlyWithoutTablesAndKeepsTheUsersBoxes)
{
    CaptureWizardState state;
    // The source bit 0x40000 is in this mask although its box is still disabled: before the first
    // show, that box counts without being enabled.
    EXPECT_EQ(state.GetCaptureOptions(), 0x7dfd6U);
    EXPECT_FALSE(state.box(Box::ProgramUnitSource).enabled);
    state.FormShow(false);
    EXPECT_TRUE(state.box(Box::Partitioning).enabled);
    EXPECT_TRUE(state.box(Box::ProgramUnitSource).enabled);
    EXPECT_FALSE(state.ownersOnly().checked);
    EXPECT_EQ(state.caption(), L"Capture Database Definitions");

    // Partitioning accepts the check although the tables box is off. The second show must change
    // neither choice and only keep partitioning disabled.
    state.ClickBox(Box::Tables, false);
    state.ClickBox(Box::Partitioning, true);
    state.FormShow(true);
    EXPECT_FALSE(state.box(Box::Tables).checked);
    EXPECT_FALSE(state.box(Box::Partitioning).enabled);
    EXPECT_TRUE(state.box(Box::Partitioning).checked);
}

constexpr int kTable = ora::OraSession::kSelectAnyTable;
constexpr int kDictionary = ora::OraSession::kSelectAnyDictionary;

struct AccessCase {
    const char* name;
    int serverType;
    int privileges;
    bool access;
};

class DictionaryAccess : public testing::TestWithParam<AccessCase> {};

TEST_P(DictionaryAccess, followsThePrivilegeOfTheServerType)
{
    EXPECT_EQ(hasDictionaryAccess(GetParam().serverType, GetParam().privileges), GetParam().access);
}

// Types 9 and 10 stand on the two sides of the switch: up to 9 kSelectAnyTable decides, from 10 on
// kSelectAnyDictionary does, and neither replaces the other. kSysdba alone gives no access.
INSTANTIATE_TEST_SUITE_P(Cases, DictionaryAccess,
                         testing::Values(AccessCase{"type8DictionaryOnly", 8, kDictionary, false},
                                         AccessCase{"type8AnyTable", 8, kTable, true},
                                         AccessCase{"type9AnyTable", 9, kTable, true},
                                         AccessCase{"type9DictionaryOnly", 9, kDictionary, false},
                                         AccessCase{"type10AnyTableOnly", 10, kTable, false},
                                         AccessCase{"type10Dictionary", 10, kDictionary, true},
                                         AccessCase{"type13Dictionary", 13, kDictionary, true},
                                         AccessCase{"type13Sysdba", 13, ora::OraSession::kSysdba, false}),
                         [](const testing::TestParamInfo<AccessCase>& info) { return std::string(info.param.name); });

// The server type, the privileges and the two role flags choose the source; ownersOnly adds the
// EXISTS filter. An empty query means that there is no list to read.
struct QueryCase {
    const char* name;
    int serverType;
    int privileges;
    bool useRole;
    bool hasRole;
    bool ownersOnly;
    std::wstring query;
};

class SchemaListQuery : public testing::TestWithParam<QueryCase> {};

TEST_P(SchemaListQuery, isExpandedForTheSourceAndTheOwnersBox)
{
    const QueryCase& c = GetParam();
    // Dictionary access leads to the sys tables, and the role is a second way through the catalog
    // views, taken only when both useRole and hasRole are set. The server type is needed again for
    // the text: type 4 filters on u.type, type 13 on u.type#.
    const SchemaListSource source = schemaListSource(c.serverType, c.privileges, c.useRole, c.hasRole);
    EXPECT_EQ(schemaListQuery(source, c.serverType, c.ownersOnly, L"sys.dba"), c.query);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchemaListQuery,
    testing::Values(
        QueryCase{"sysTablesOwners", 13, kDictionary, true, false, true,
                  L"SELECT u.name FROM sys.user$ u WHERE u.type# = 1 AND EXISTS ( SELECT NULL FROM sys.obj$ o WHERE "
                  L"o.owner# = u.user# )"},
        QueryCase{"sysTablesEveryUser", 13, kDictionary, true, false, false,
                  L"SELECT u.name FROM sys.user$ u WHERE u.type# = 1"},
        QueryCase{"sysTablesBelowType5", 4, kTable, true, false, false,
                  L"SELECT u.name FROM sys.user$ u WHERE u.type = 1"},
        QueryCase{"catalogRoleOwners", 13, 0, true, true, true,
                  L"SELECT u.username FROM sys.dba_users u WHERE EXISTS ( SELECT NULL FROM sys.dba_objects o WHERE "
                  L"o.owner = u.username )"},
        QueryCase{"catalogRoleEveryUser", 13, 0, true, true, false, L"SELECT u.username FROM sys.dba_users u"},
        // Without the setting the role is not used, and only the own schema is offered.
        QueryCase{"roleNotUsed", 13, 0, false, true, true, L""},
        QueryCase{"noAccessNoRole", 9, kDictionary, true, false, true, L""}),
    [](const testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

TEST(SchemaListQueryPrefix, catTypeIsTheGivenPrefix)
{
    // The query appends _users to the prefix, so dba gives dba_users just as sys.dba gives
    // sys.dba_users above.
    EXPECT_EQ(schemaListQuery(SchemaListSource::CatalogViews, 13, false, L"dba"),
              L"SELECT u.username FROM dba_users u");
}

TEST(CaptureWizardPages, aListedSessionGoesThroughEveryPage)
{
    CaptureWizardState state = shown();
    // No session lives at this address. It serves as a non-null identity for the state to compare,
    // and must not be dereferenced.
    const auto* session = reinterpret_cast<const ora::OraSession*>(&state);
    state.UpdateButtons();
    EXPECT_FALSE(state.nextEnabled());
    EXPECT_EQ(state.focus(), CaptureFocus::New);
    state.SetSessionSelected(true);
    state.UpdateButtons();
    EXPECT_TRUE(state.nextEnabled());
    EXPECT_FALSE(state.backEnabled());
    EXPECT_FALSE(state.finishEnabled());
    EXPECT_EQ(state.focus(), CaptureFocus::Next);
    EXPECT_EQ(state.HelpContext().number(), 21);

    EXPECT_TRUE(state.NeedsSchemaList(session));
    state.SetSchemaList({L"SALES", L"HR", L"REPORTS"});
    state.SetLoadedSession(session, L"DEMO@x");
    // The loaded list belongs to one session pointer: the same pointer needs no new list, any
    // other value, null included, does.
    EXPECT_FALSE(state.NeedsSchemaList(session));
    EXPECT_TRUE(state.NeedsSchemaList(nullptr));
    // Next() brings buttons, focus and caption up to date by itself, so no UpdateButtons() follows
    // it.
    state.Next();
    EXPECT_EQ(state.page(), CapturePage::Schema);
    EXPECT_EQ(state.caption(), L"Capture Database Definitions - DEMO@x");
    // The list was passed as SALES, HR, REPORTS, so the state has sorted it.
    EXPECT_EQ(state.schemas().front().first, L"HR");
    EXPECT_FALSE(state.nextEnabled());
    EXPECT_FALSE(state.finishEnabled());
    EXPECT_EQ(state.focus(), CaptureFocus::Back);
    EXPECT_EQ(state.HelpContext().number(), 22);

    // The index counts in the sorted list, so 0 is HR. One checked schema is named in the prompt;
    // several are only counted, as the 3 below.
    state.SetSchemaChecked(0, true);
    state.UpdateButtons();
    EXPECT_TRUE(state.nextEnabled());
    EXPECT_TRUE(state.finishEnabled());
    EXPECT_EQ(state.MainPrompt(), L"Check those objects that you wish to capture for schema HR.");
    state.SetAllSchemasChecked(true);
    EXPECT_EQ(state.checkedCount(), 3);
    EXPECT_EQ(state.MainPrompt(), L"Check those objects that you wish to capture for the 3 selected schemas.");
    state.Next();
    EXPECT_EQ(state.page(), CapturePage::Objects);
    EXPECT_FALSE(state.nextEnabled());
    EXPECT_TRUE(state.finishEnabled());
    EXPECT_EQ(state.focus(), CaptureFocus::Finish);
    EXPECT_EQ(state.HelpContext().number(), 23);
    EXPECT_EQ(state.GetSelectedSchemas().size(), 3U);

    state.Back();
    EXPECT_EQ(state.page(), CapturePage::Schema);
    EXPECT_EQ(state.caption(), L"Capture Database Definitions - DEMO@x");
    // The step to the Session page is the one that drops the session from the caption; the step
    // before it kept the session.
    state.Back();
    EXPECT_EQ(state.page(), CapturePage::Session);
    EXPECT_EQ(state.caption(), L"Capture Database Definitions");
    // Forgetting the session leaves the caption without a name to show, which the next step
    // forward fills with a placeholder.
    state.ForgetLoadedSession();
    state.Next();
    EXPECT_EQ(state.caption(), L"Capture Database Definitions - <unknown session>");
}

TEST(CaptureWizardPages, theOwnSchemaSkipsTheSchemaPageBothWays)
{
    CaptureWizardState state = shown();
    state.SetSessionSelected(true);
    // Used in place of SetSchemaList(): with an own schema there is nothing to choose, so Next()
    // goes from Session to Objects and Back() returns the same way.
    state.SetOwnSchema(L"REPORTS");
    state.SetLoadedSession(reinterpret_cast<const ora::OraSession*>(&state), L"REPORTS");
    state.Next();
    EXPECT_EQ(state.page(), CapturePage::Objects);
    EXPECT_FALSE(state.ownersOnly().enabled);
    EXPECT_EQ(state.MainPrompt(), L"Check those objects that you wish to capture for schema REPORTS.");
    // The own schema is not reported as a selection. An empty set here means the user's own
    // schema, although the prompt names it.
    EXPECT_TRUE(state.GetSelectedSchemas().empty());
    state.Back();
    EXPECT_EQ(state.page(), CapturePage::Session);
    // The caption keeps the session when going back from the Objects page.
    EXPECT_EQ(state.caption(), L"Capture Database Definitions - REPORTS");
}

} // namespace
} // namespace orvo::test
