// The synchronisation round trip: a working database built from the base statements and filled with rows, a
// reference built from the base and one change, the script from the one to the other run on the working database
// under internal preservation (fast copy and row loop); captured again, the working database equals the reference
// and keeps every row of every table that persists.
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

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace orvo;
using schema::CatalogMode;
using testsupport::RoundTripDatabase;

using Profile = testsupport::RoundTripProfile;
constexpr const auto& kProfiles = testsupport::kRoundTripProfiles;
const std::wstring kSchema = L"RT";

struct Change {
    const char* name;
    /// The server refuses a row the change cannot keep: the script ends there.
    bool fails = false;
    /// Why the case cannot pass yet (an entry of the README's list), or null.
    const char* gap = nullptr;
    /// The base and rows files both sides start from.
    const char* base = "base";
    const char* rows = "rows";
    /// Whether the loader archive can carry the case: its data export fetches no LOB.
    bool loader = true;
    /// Whether the script creates a sequence, whose last number cannot come back.
    bool createsSequence = false;
};

const Change kChanges[] = {
    {"column_widened"},
    {"column_narrowed"},
    {"column_narrowed_too_far", true},
    {"column_added_not_null_default"},
    {"column_added_nullable"},
    {"column_dropped"},
    {"column_type_changed"},
    {"table_added"},
    {"table_dropped"},
    {"index_added"},
    {"index_changed"},
    {"index_dropped"},
    {"check_changed"},
    {"view_changed"},
    {.name = "sequence_added", .createsSequence = true},
    {"package_body_changed"},
    {"trigger_changed"},
    {"foreign_key_to_rebuilt_table"},
    // The rebuilt table names its LOB segment as the old one does.
    {"named_lob_segment_rebuilt", false, nullptr, "lob_base", "lob_rows", false},
};

struct Policy {
    const char* name;
    bool fastCopy;
};

const Policy kPolicies[] = {{"fastCopy", true}, {"rowLoop", false}};

std::unique_ptr<schema::Database> built(RoundTripDatabase& database, const std::vector<std::string>& files)
{
    const auto result = database.run(testsupport::rt::scriptOf("sync", files));
    EXPECT_EQ(result.exitLine, 0u) << transcode::toUtf8Lenient(result.listing);
    return database.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews);
}

class SyncRoundTrip : public ::testing::TestWithParam<std::tuple<Change, Policy, Profile>> {};

TEST_P(SyncRoundTrip, bringsTheWorkingDatabaseToTheReferenceWithItsRows)
{
    const Change change = std::get<0>(GetParam());
    const Policy policy = std::get<1>(GetParam());
    const int serverType = std::get<2>(GetParam()).serverType;
    if (change.gap != nullptr)
        GTEST_SKIP() << change.gap;
    testsupport::TempFolder folder("roundtrip-sync");

    RoundTripDatabase referenceDatabase(ORAEMU_LIBRARY_PATH, folder / "reference", serverType, {kSchema});
    std::unique_ptr<schema::Database> reference = built(referenceDatabase, {change.base, change.name});
    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, {kSchema});
    std::unique_ptr<schema::Database> model = built(working, {change.base, change.rows});
    const auto before = testsupport::rt::rowCounts(working, *model);

    const std::wstring sync =
        testsupport::synchronisationScript(std::move(model), std::move(reference), policy.fastCopy);
    ASSERT_NE(sync, L"");
    const auto result = working.run(sync, testsupport::synchronisationCheck());
    if (change.fails) {
        EXPECT_NE(result.exitLine, 0u);
        EXPECT_NE(testsupport::replayFailures(result).find("ORA-"), std::string::npos)
            << transcode::toUtf8Lenient(result.listing);
        // Nothing is lost: the rows are where the script stopped, in the table or in its copy.
        return;
    }
    EXPECT_EQ(result.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(result), "") << transcode::toUtf8Lenient(sync);
    if (std::getenv("ORVO_ROUNDTRIP_SHOW") != nullptr) {
        std::cout << transcode::toUtf8Lenient(sync);
    }

    const auto after =
        testsupport::rt::rowCounts(working, *working.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews));
    EXPECT_EQ(testsupport::roundTripDifferences(
                  referenceDatabase.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews),
                  working.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews), testsupport::cannotComeBack(),
                  [&](delta::CompareOptions& options) {
                      if (change.createsSequence)
                          testsupport::ignoreSequenceLastNumbers(options);
                  }),
              "");
    for (const auto& [table, count] : before) {
        const auto found = after.find(table);
        if (found != after.end()) {
            EXPECT_EQ(found->second, count) << transcode::toUtf8Lenient(table);
        }
    }
}

class LoaderRoundTrip : public ::testing::TestWithParam<std::tuple<Change, Profile>> {};

// The loader archive on an empty database: its pre-load script, the rows its unload file selects from the
// working database, its post-load script, and the reference comes back with the working rows.
TEST_P(LoaderRoundTrip, loadsTheWorkingRowsIntoTheReference)
{
    const Change change = std::get<0>(GetParam());
    const int serverType = std::get<1>(GetParam()).serverType;
    if (change.gap != nullptr)
        GTEST_SKIP() << change.gap;
    testsupport::TempFolder folder("roundtrip-loader");

    RoundTripDatabase referenceDatabase(ORAEMU_LIBRARY_PATH, folder / "reference", serverType, {kSchema});
    std::unique_ptr<schema::Database> reference = built(referenceDatabase, {change.base, change.name});
    std::vector<std::wstring> rows;
    std::map<std::wstring, std::wstring> before;
    {
        RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, {kSchema});
        std::unique_ptr<schema::Database> model = built(working, {change.base, change.rows});
        before = testsupport::rt::rowCounts(working, *model);
        std::filesystem::create_directories(folder / "archive");
        testsupport::writeLoaderArchive(working, kSchema, std::move(model), std::move(reference), folder / "archive");
        rows = testsupport::unloadedRows(working, kSchema, folder / "archive" / "unload.par");
    }

    RoundTripDatabase loaded(ORAEMU_LIBRARY_PATH, folder / "loaded", serverType, {kSchema});
    const auto read = [&](const char* name) {
        std::ifstream in(folder / "archive" / name, std::ios::binary);
        return transcode::fromUtf8Lenient(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    };
    const auto pre = loaded.run(read("pre_load.sql"));
    EXPECT_EQ(pre.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(pre), "");
    if (change.fails) {
        // A row that the reference cannot hold is refused by the server, never cut.
        EXPECT_ANY_THROW(loaded.execute(kSchema, rows));
        return;
    }
    loaded.execute(kSchema, rows);
    const auto post = loaded.run(read("post_load.sql"));
    EXPECT_EQ(post.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(post), "");

    const auto after =
        testsupport::rt::rowCounts(loaded, *loaded.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews));
    for (const auto& [table, count] : before) {
        const auto found = after.find(table);
        if (found != after.end()) {
            EXPECT_EQ(found->second, count) << transcode::toUtf8Lenient(table);
        }
    }
    // post_load.sql enables keys, checks and foreign keys without validating them: its kinds leave "validate as
    // defined" out.
    EXPECT_EQ(testsupport::roundTripDifferences(
                  referenceDatabase.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews),
                  loaded.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews), testsupport::cannotComeBack(),
                  [&](delta::CompareOptions& options) {
                      options.setCheckValidated(false);
                      options.setUniqueKeyValidated(false);
                      options.setForeignKeyValidated(false);
                      if (change.createsSequence)
                          testsupport::ignoreSequenceLastNumbers(options);
                  }),
              "");
}

constexpr int kMainProfile = 13;

/// Whether the change runs on 9.2 and 11.2 too: those whose scripts differ between versions in their DDL (the
/// label's budget leaves the others to 10.2).
bool onEveryProfile(const Change& change)
{
    for (const char* name :
         {"column_widened", "column_narrowed_too_far", "column_type_changed", "table_added", "index_changed",
          "check_changed", "view_changed", "trigger_changed", "named_lob_segment_rebuilt"}) {
        if (std::string(change.name) == name)
            return true;
    }
    return false;
}

/// Every change under both policies on 10.2; on 9.2 and 11.2, whose scripts differ in their DDL and not in how
/// they keep rows, a share of them under the fast copy.
std::vector<std::tuple<Change, Policy, Profile>> syncCases()
{
    std::vector<std::tuple<Change, Policy, Profile>> cases;
    for (const Profile& profile : kProfiles) {
        for (const Policy& policy : kPolicies) {
            for (const Change& change : kChanges) {
                if (profile.serverType == kMainProfile || (policy.fastCopy && onEveryProfile(change)))
                    cases.emplace_back(change, policy, profile);
            }
        }
    }
    return cases;
}

std::vector<std::tuple<Change, Profile>> loaderCases()
{
    std::vector<std::tuple<Change, Profile>> cases;
    for (const Profile& profile : kProfiles) {
        for (const Change& change : kChanges) {
            if (change.loader && (profile.serverType == kMainProfile || onEveryProfile(change)))
                cases.emplace_back(change, profile);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Changes, LoaderRoundTrip, ::testing::ValuesIn(loaderCases()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
});

INSTANTIATE_TEST_SUITE_P(Changes, SyncRoundTrip, ::testing::ValuesIn(syncCases()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_" +
           std::get<2>(info.param).name;
});

} // namespace
