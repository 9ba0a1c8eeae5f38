// Objects added to the working database after its capture: a script that would drop them with a rebuilt or
// re-created table, a key dropped with CASCADE, a dropped column or a cluster dropped with its tables, stops before
// anything is dropped, naming the object, under both copy policies; the working database keeps every row and
// object it held. What a drop leaves standing does not stop it.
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
    /// RT2 is there too, outside the capture.
    bool otherSchema = false;
    /// The comparison tells column order: a column the reference lacks is then dropped with a rebuild.
    bool columnOrder = true;
};

const std::vector<std::string> kRebuiltWorking = {"parent", "parent_rows"};
const std::vector<std::string> kRebuiltReference = {"parent_narrowed"};
const std::vector<std::string> kCodedWorking = {"parent", "parent_rows", "parent_code"};
const std::vector<std::string> kCodedReference = {"parent"};

const AddedCase kCases[] = {
    // PARENT is rebuilt: its key is dropped with CASCADE, the renamed table dropped after the copy.
    {"foreign_key_to_rebuilt_table", kRebuiltWorking, kRebuiltReference, "foreign_key_added", "CHILD_PARENT_FK"},
    {"index_on_rebuilt_table", kRebuiltWorking, kRebuiltReference, "index_added", "PARENT_NAME_IX"},
    {"trigger_on_rebuilt_table", kRebuiltWorking, kRebuiltReference, "trigger_added", "PARENT_BI"},
    {"grant_on_rebuilt_table", kRebuiltWorking, kRebuiltReference, "grant_added", "RT_READER"},
    {"column_grant_on_rebuilt_table", kRebuiltWorking, kRebuiltReference, "column_grant_added", "RT_READER"},
    {"check_on_rebuilt_table", kRebuiltWorking, kRebuiltReference, "check_added", "PARENT_NAME_CK"},
    {"unique_key_on_rebuilt_table", kRebuiltWorking, kRebuiltReference, "parent_key", "PARENT_NAME_UK"},
    {"not_null_on_rebuilt_table", kRebuiltWorking, kRebuiltReference, "not_null_added", "PARENT_NAME_NN"},
    {"outgoing_foreign_key_on_rebuilt_table", kRebuiltWorking, kRebuiltReference, "outgoing_foreign_key_added",
     "PARENT_REGION_FK"},
    // Read as an administrator, since the script makes a public synonym: RT cannot see RT2's tables.
    {"other_schema_foreign_key_to_rebuilt_table",
     {"parent", "parent_rows", "references_granted"},
     {"parent_narrowed", "references_granted", "public_synonym"},
     "other_schema_foreign_key_added",
     "RT2_CHILD_FK",
     true},
    // A temporary table is dropped and created.
    {"index_on_recreated_temporary_table", {"scratch"}, {"scratch_narrowed"}, "scratch_index_added", "SCRATCH_NOTE_IX"},
    {"grant_on_recreated_temporary_table", {"scratch"}, {"scratch_narrowed"}, "scratch_grant_added", "RT_READER"},
    // PARENT loses CODE.
    {"index_on_dropped_column", kCodedWorking, kCodedReference, "code_index_added", "PARENT_CODE_IX", false, false},
    {"check_on_dropped_column", kCodedWorking, kCodedReference, "code_check_added", "PARENT_CODE_CK", false, false},
    {"grant_on_dropped_column", kCodedWorking, kCodedReference, "code_grant_added", "RT_READER", false, false},
    // The same, with PARENT rebuilt without CODE.
    {"index_on_column_of_rebuilt_table", kCodedWorking, kCodedReference, "code_index_added", "PARENT_CODE_IX"},
    // The cluster goes with its tables.
    {"table_in_dropped_cluster", {"parent", "clustered"}, {"parent"}, "cluster_table_added", "KEYED_TWO"},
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

std::vector<std::wstring> schemasOf(const AddedCase& c)
{
    return c.otherSchema ? std::vector<std::wstring>{kSchema, L"RT2"} : std::vector<std::wstring>{kSchema};
}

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

    RoundTripDatabase referenceDatabase(ORAEMU_LIBRARY_PATH, folder / "reference", serverType, schemasOf(c),
                                        withReader());
    run(referenceDatabase, c.reference);
    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, schemasOf(c), withReader());
    run(working, c.working);
    std::unique_ptr<schema::Database> model = captured(working);
    run(working, {c.added});
    const auto before = testsupport::rt::rowCounts(working, *captured(working));

    const std::wstring sync = testsupport::synchronisationScript(std::move(model), captured(referenceDatabase),
                                                                 policy.fastCopy, {}, c.columnOrder);
    ASSERT_NE(sync, L"");
    const auto result = working.run(sync, testsupport::synchronisationCheck());
    const std::string failures = testsupport::replayFailures(result);
    EXPECT_NE(result.exitLine, 0u) << transcode::toUtf8Lenient(sync);
    EXPECT_NE(failures.find("ORA-20002"), std::string::npos) << failures;
    EXPECT_NE(failures.find(c.named), std::string::npos) << failures;

    // Nothing was dropped: the database is as the addition left it.
    RoundTripDatabase expected(ORAEMU_LIBRARY_PATH, folder / "expected", serverType, schemasOf(c), withReader());
    run(expected, c.working);
    run(expected, {c.added});
    EXPECT_EQ(testsupport::roundTripDifferences(captured(expected), captured(working), testsupport::cannotComeBack()),
              "");
    EXPECT_EQ(testsupport::rt::rowCounts(working, *captured(working)), before);
    if (c.otherSchema)
        EXPECT_EQ(working.query(L"RT2", L"SELECT constraint_name FROM user_constraints"),
                  (testsupport::RoundTripRows{{L"RT2_CHILD_FK"}}));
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

// A column's drop takes only what stands on the column: the index, check and grant added beside it stay.
class BesideDroppedColumnRoundTrip : public ::testing::TestWithParam<Profile> {};

TEST_P(BesideDroppedColumnRoundTrip, runsToItsEndAndKeepsThem)
{
    const int serverType = GetParam().serverType;
    testsupport::TempFolder folder("roundtrip-beside");
    RoundTripDatabase referenceDatabase(ORAEMU_LIBRARY_PATH, folder / "reference", serverType, {kSchema}, withReader());
    run(referenceDatabase, kCodedReference);
    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, {kSchema}, withReader());
    run(working, kCodedWorking);
    std::unique_ptr<schema::Database> model = captured(working);
    run(working, {"beside_code_added"});

    const std::wstring sync =
        testsupport::synchronisationScript(std::move(model), captured(referenceDatabase), true, {}, false);
    const auto result = working.run(sync, testsupport::synchronisationCheck());
    EXPECT_EQ(result.exitLine, 0u) << testsupport::replayFailures(result) << transcode::toUtf8Lenient(sync);
    EXPECT_EQ(working.query(kSchema, L"SELECT index_name FROM user_indexes WHERE table_name = 'PARENT' ORDER BY 1"),
              (testsupport::RoundTripRows{{L"PARENT_OTHER_IX"}, {L"PARENT_PK"}}));
    EXPECT_EQ(working.query(kSchema, L"SELECT constraint_name FROM user_constraints WHERE table_name = 'PARENT' "
                                     L"AND constraint_name LIKE 'PARENT%' ORDER BY 1"),
              (testsupport::RoundTripRows{{L"PARENT_OTHER_CK"}, {L"PARENT_PK"}}));
    EXPECT_EQ(working.query(kSchema, L"SELECT column_name, grantee FROM user_col_privs"),
              (testsupport::RoundTripRows{{L"NAME", L"RT_READER"}}));
    EXPECT_EQ(working.query(kSchema, L"SELECT column_name FROM user_tab_columns WHERE table_name = 'PARENT' "
                                     L"ORDER BY column_id"),
              (testsupport::RoundTripRows{{L"PARENT_ID"}, {L"NAME"}}));
}

INSTANTIATE_TEST_SUITE_P(Profiles, BesideDroppedColumnRoundTrip, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
