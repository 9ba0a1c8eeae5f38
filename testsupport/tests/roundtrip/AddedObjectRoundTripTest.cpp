// Objects added to the working database after its capture: a script that would drop them with a rebuilt table,
// or with a key dropped with CASCADE, stops before anything is dropped, naming the object, under both copy
// policies; the working database keeps every row and object it held.
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Database.h"
#include "testsupport/RoundTrip.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestData.h"
#include "testsupport/tests/roundtrip/RtScripts.h"

#include "capture/DbCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace orvo;
using schema::CatalogMode;
using testsupport::RoundTripDatabase;

using Profile = testsupport::RoundTripProfile;
constexpr const auto& kProfiles = testsupport::kRoundTripProfiles;
const std::wstring kSchema = L"RT";

struct AddedCase {
    const char* name;
    /// The data files of the working side (its rows among them) and of the reference side.
    std::vector<std::string> working;
    std::vector<std::string> reference;
    /// Run on the working database after its capture.
    std::string added;
    /// The name the script's error gives.
    const char* named;
};

const std::vector<std::string> kRebuiltWorking = {"parent", "parent_rows"};
const std::vector<std::string> kRebuiltReference = {"parent_narrowed"};

const AddedCase kCases[] = {
    // PARENT is rebuilt: its key is dropped with CASCADE, the renamed table dropped after the copy.
    {"foreign_key_to_rebuilt_table", kRebuiltWorking, kRebuiltReference, "foreign_key_added", "CHILD_PARENT_FK"},
    {"index_on_rebuilt_table", kRebuiltWorking, kRebuiltReference, "index_added", "PARENT_NAME_IX"},
    {"trigger_on_rebuilt_table", kRebuiltWorking, kRebuiltReference, "trigger_added", "PARENT_BI"},
    {"grant_on_rebuilt_table", kRebuiltWorking, kRebuiltReference, "grant_added", "RT_READER"},
    {"column_grant_on_rebuilt_table", kRebuiltWorking, kRebuiltReference, "column_grant_added", "RT_READER"},
    // A unique key the reference lacks, dropped with CASCADE, its table kept.
    {"foreign_key_to_dropped_key",
     {"parent", "parent_key", "parent_rows"},
     {"parent"},
     "foreign_key_to_key_added",
     "NAMED_CHILD_FK"},
};

struct Policy {
    const char* name;
    bool fastCopy;
};

const Policy kPolicies[] = {{"fastCopy", true}, {"rowLoop", false}};

testsupport::RoundTripSetup withReader()
{
    testsupport::RoundTripSetup setup;
    setup.grantees = {"RT_READER"};
    return setup;
}

void run(RoundTripDatabase& database, const std::vector<std::string>& files)
{
    const auto result = database.run(testsupport::rt::scriptOf("added", files));
    ASSERT_EQ(result.exitLine, 0u) << transcode::toUtf8Lenient(result.listing);
}

std::unique_ptr<schema::Database> captured(RoundTripDatabase& database)
{
    return database.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews);
}

class AddedObjectRoundTrip : public ::testing::TestWithParam<std::tuple<AddedCase, Policy, Profile>> {};

TEST_P(AddedObjectRoundTrip, stopsNamingTheObjectAndKeepsEverything)
{
    const AddedCase& c = std::get<0>(GetParam());
    const Policy policy = std::get<1>(GetParam());
    const int serverType = std::get<2>(GetParam()).serverType;
    testsupport::TempFolder folder("roundtrip-added");

    RoundTripDatabase referenceDatabase(ORAEMU_LIBRARY_PATH, folder / "reference", serverType, {kSchema}, withReader());
    run(referenceDatabase, c.reference);
    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, {kSchema}, withReader());
    run(working, c.working);
    std::unique_ptr<schema::Database> model = captured(working);
    run(working, {c.added});
    const auto before = testsupport::rt::rowCounts(working, *captured(working));

    const std::wstring sync =
        testsupport::synchronisationScript(std::move(model), captured(referenceDatabase), policy.fastCopy);
    ASSERT_NE(sync, L"");
    const auto result = working.run(sync, testsupport::synchronisationCheck());
    const std::string failures = testsupport::replayFailures(result);
    EXPECT_NE(result.exitLine, 0u) << transcode::toUtf8Lenient(sync);
    EXPECT_NE(failures.find("ORA-20002"), std::string::npos) << failures;
    EXPECT_NE(failures.find(c.named), std::string::npos) << failures;

    // Nothing was dropped: the database is as the addition left it.
    RoundTripDatabase expected(ORAEMU_LIBRARY_PATH, folder / "expected", serverType, {kSchema}, withReader());
    run(expected, c.working);
    run(expected, {c.added});
    EXPECT_EQ(testsupport::roundTripDifferences(captured(expected), captured(working), testsupport::cannotComeBack()),
              "");
    EXPECT_EQ(testsupport::rt::rowCounts(working, *captured(working)), before);
}

std::vector<std::tuple<AddedCase, Policy, Profile>> cases()
{
    std::vector<std::tuple<AddedCase, Policy, Profile>> all;
    for (const Profile& profile : kProfiles) {
        for (const Policy& policy : kPolicies) {
            for (const AddedCase& c : kCases)
                all.emplace_back(c, policy, profile);
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Cases, AddedObjectRoundTrip, ::testing::ValuesIn(cases()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_" +
           std::get<2>(info.param).name;
});

} // namespace
