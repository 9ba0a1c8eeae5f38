// The round trips of the forms the program writes for INTEGER columns, dropped defaults, trigger status changes,
// FORCE views over tables made later and grants with their grant option: the whole-schema script of schemas that
// hold them all, and one synchronisation per change from a working database with rows.
#include "capture/DbCapture.h"
#include "delta/CompareOptions.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "testsupport/RoundTrip.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestData.h"
#include "testsupport/tests/roundtrip/RtScripts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace orvo;
using schema::CatalogMode;
using testsupport::RoundTripDatabase;
using testsupport::RoundTripSetup;

const std::wstring kSchema = L"RT";
/// RT and the schema whose table RT's FORCE view reads: the whole-schema script makes the view first.
const std::vector<std::wstring> kBothSchemas{kSchema, L"RT_DATA"};

using Profile = testsupport::RoundTripProfile;
constexpr const auto& kProfiles = testsupport::kRoundTripProfiles;
constexpr int kMainProfile = 13;

/// The grantee and the role that the forms' grants name.
RoundTripSetup withGrantees()
{
    RoundTripSetup setup;
    setup.grantees = {"RT_READER"};
    setup.roles = {"RT_REPORTING"};
    return setup;
}

std::unique_ptr<schema::Database> builtFrom(RoundTripDatabase& database, const std::vector<std::string>& files)
{
    const auto result = database.run(testsupport::rt::scriptOf("forms", files));
    EXPECT_EQ(result.exitLine, 0u) << transcode::toUtf8Lenient(result.listing);
    return database.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews);
}

class FormsDdlRoundTrip : public ::testing::TestWithParam<Profile> {};

// The schemas' whole-schema script replayed on an empty database gives them back in every catalog mode. RT's
// view over RT_DATA's table was made before the table, and is made before it again: invalid on both sides.
TEST_P(FormsDdlRoundTrip, capturesTheFormsBackInEveryCatalogMode)
{
    const Profile profile = GetParam();
    testsupport::TempFolder folder("roundtrip-forms-ddl");
    RoundTripDatabase source(ORAEMU_LIBRARY_PATH, folder / "source", profile.serverType, kBothSchemas, withGrantees());
    const auto working = [&] {
        const auto seeded = source.run(testsupport::rt::scriptOf("forms", {"base", "other_schema"}));
        EXPECT_EQ(seeded.exitLine, 0u) << transcode::toUtf8Lenient(seeded.listing);
        return source.capture(L"SYSTEM", kBothSchemas, false, CatalogMode::DbaViews);
    }();

    RoundTripDatabase target(ORAEMU_LIBRARY_PATH, folder / "target", profile.serverType, kBothSchemas, withGrantees());
    const std::wstring script = testsupport::wholeSchemaScript(*working, kBothSchemas, target.version());
    const auto replayed = target.run(script);
    EXPECT_EQ(replayed.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(replayed), "") << transcode::toUtf8Lenient(script);

    struct Mode {
        const wchar_t* user;
        bool baseTables;
        CatalogMode expected;
    };
    for (const Mode& mode :
         {Mode{L"SYSTEM", false, CatalogMode::DbaViews}, Mode{L"SYSTEM", true, CatalogMode::SysTables},
          Mode{L"RT", false, CatalogMode::UserViews}}) {
        SCOPED_TRACE(static_cast<int>(mode.expected));
        const std::vector<std::wstring> schemas =
            mode.expected == CatalogMode::UserViews ? std::vector<std::wstring>{kSchema} : kBothSchemas;
        EXPECT_EQ(testsupport::roundTripDifferences(source.capture(L"SYSTEM", schemas, false, CatalogMode::DbaViews),
                                                    target.capture(mode.user, schemas, mode.baseTables, mode.expected),
                                                    testsupport::cannotComeBack()),
                  "");
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, FormsDdlRoundTrip, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) { return std::string(info.param.name); });

/// One change: the files each side is built from after data/forms/base.sql (the working side with rows).
struct FormsChange {
    const char* name;
    std::vector<std::string> working;
    std::vector<std::string> reference;
    /// Run on 9.2 and 11.2 and under the row loop too: the script rebuilds a table.
    bool rebuilds = false;
    /// Why the case cannot pass yet, or null.
    const char* gap = nullptr;
};

const FormsChange kFormsChanges[] = {
    {"default_dropped", {}, {"default_dropped"}},
    // The reference's column never had a default.
    {"default_removed", {}, {"default_removed"}},
    {"trigger_disabled", {}, {"trigger_disabled"}},
    {"trigger_enabled", {"trigger_disabled"}, {}},
    {"integer_table_rebuilt", {}, {"integer_table_rebuilt"}, true},
    // The working view was made before its table and is invalid; the script compiles it.
    {"force_view_over_later_table", {"force_view_before_table"}, {"force_view_after_table"}, false},
    // The working view was made over its table before the table: invalid, it is made again.
    {"grant_added", {}, {"grant_added"}},
    {"grant_revoked", {}, {"grant_revoked"}},
    {"grant_option_added", {}, {"grant_option_added"}},
    {"grant_option_dropped", {}, {"grant_option_dropped"}},
};

struct FormsPolicy {
    const char* name;
    bool fastCopy;
};

const FormsPolicy kFormsPolicies[] = {{"fastCopy", true}, {"rowLoop", false}};

class FormsSyncRoundTrip : public ::testing::TestWithParam<std::tuple<FormsChange, FormsPolicy, Profile>> {};

TEST_P(FormsSyncRoundTrip, bringsTheWorkingDatabaseToTheReferenceWithItsRows)
{
    const FormsChange change = std::get<0>(GetParam());
    const FormsPolicy policy = std::get<1>(GetParam());
    const int serverType = std::get<2>(GetParam()).serverType;
    if (change.gap != nullptr)
        GTEST_SKIP() << change.gap;
    testsupport::TempFolder folder("roundtrip-forms-sync");

    std::vector<std::string> referenceFiles{"base"};
    referenceFiles.insert(referenceFiles.end(), change.reference.begin(), change.reference.end());
    std::vector<std::string> workingFiles{"base"};
    workingFiles.insert(workingFiles.end(), change.working.begin(), change.working.end());
    workingFiles.push_back("rows");

    RoundTripDatabase referenceDatabase(ORAEMU_LIBRARY_PATH, folder / "reference", serverType, {kSchema},
                                        withGrantees());
    std::unique_ptr<schema::Database> reference = builtFrom(referenceDatabase, referenceFiles);
    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, {kSchema}, withGrantees());
    std::unique_ptr<schema::Database> model = builtFrom(working, workingFiles);
    ASSERT_FALSE(HasFailure());
    const auto before = testsupport::rt::rowCounts(working, *model);

    const std::wstring sync =
        testsupport::synchronisationScript(std::move(model), std::move(reference), policy.fastCopy);
    ASSERT_NE(sync, L"") << "the comparison finds no difference";
    const auto result = working.run(sync, testsupport::synchronisationCheck());
    EXPECT_EQ(result.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(result), "") << transcode::toUtf8Lenient(sync);

    std::unique_ptr<schema::Database> after = working.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews);
    const auto counts = testsupport::rt::rowCounts(working, *after);
    EXPECT_EQ(
        testsupport::roundTripDifferences(referenceDatabase.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews),
                                          std::move(after), testsupport::cannotComeBack()),
        "");
    for (const auto& [table, count] : before) {
        const auto found = counts.find(table);
        if (found != counts.end()) {
            EXPECT_EQ(found->second, count) << transcode::toUtf8Lenient(table);
        }
    }
}

/// Every change under the fast copy on 10.2; a rebuild under both policies on every profile.
std::vector<std::tuple<FormsChange, FormsPolicy, Profile>> formsCases()
{
    std::vector<std::tuple<FormsChange, FormsPolicy, Profile>> cases;
    for (const Profile& profile : kProfiles) {
        for (const FormsPolicy& policy : kFormsPolicies) {
            for (const FormsChange& change : kFormsChanges) {
                if (change.rebuilds || (policy.fastCopy && profile.serverType == kMainProfile))
                    cases.emplace_back(change, policy, profile);
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Changes, FormsSyncRoundTrip, ::testing::ValuesIn(formsCases()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_" +
           std::get<2>(info.param).name;
});

} // namespace
