// Indexes and containers a script must bring back beside their definitions: a global index left unusable by a
// dropped partition and a local index's unusable partitions are rebuilt, and a materialized view the reference
// turns into a table is dropped keeping its rows, under both copy policies; the loader archive carries a
// range-partitioned table with its local bitmap index.
#include "delta/CompareOptions.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Database.h"
#include "testsupport/RoundTrip.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestData.h"
#include "testsupport/tests/roundtrip/RtScripts.h"

#include "capture/DbCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

struct Policy {
    const char* name;
    bool fastCopy;
};

constexpr Policy kFastCopy{"fastCopy", true};
constexpr Policy kRowLoop{"rowLoop", false};

struct StateCase {
    const char* name;
    /// The data folder, and its files of the working side (its rows among them) and of the reference side.
    const char* folder;
    std::vector<std::string> working;
    std::vector<std::string> reference;
    /// Whether the working side holds an unusable index or index partition.
    bool unusable = true;
    std::vector<Policy> policies = {kFastCopy, kRowLoop};
    /// The first server type the case runs on.
    int from = 0;
    /// Why the case does not run yet; null when it runs.
    const char* waits = nullptr;
};

/// DROP MATERIALIZED VIEW ... PRESERVE TABLE comes with 10.2; the object-state round trip covers the older ones.
constexpr int kPreserveTableFrom = 13;

/// The working schema's unusable indexes, index partitions and index subpartitions.
const wchar_t* const kUnusable = L"SELECT index_name FROM user_indexes WHERE status = 'UNUSABLE' UNION ALL "
                                 L"SELECT index_name FROM user_ind_partitions WHERE status = 'UNUSABLE' UNION ALL "
                                 L"SELECT index_name FROM user_ind_subpartitions WHERE status = 'UNUSABLE'";

const StateCase kCases[] = {
    // The fast copy runs in the object-state round trip.
    {"matview_turned_table",
     "objectstate",
     {"orders", "summary"},
     {"orders", "summary_table"},
     false,
     {kRowLoop},
     kPreserveTableFrom},
    // The dropped partition held rows: the global index is left unusable, the local one not.
    {"unusable_global_index",
     "indexstate",
     {"sales", "sales_rows", "partition_dropped"},
     {"sales", "partition_dropped"}},
    // With another change and alone: the comparison tells an unusable partition from a usable one.
    {"unusable_index_partitions", "indexstate", {"sales", "sales_rows", "local_unusable"}, {"sales", "sales_note"}},
    {"unusable_index_partitions_alone", "indexstate", {"sales", "sales_rows", "local_unusable"}, {"sales"}},
    // A composite table's local index holds its state per subpartition.
    {"unusable_index_subpartitions",
     "indexstate",
     {"composite", "composite_rows", "composite_unusable"},
     {"composite"},
     true,
     {kFastCopy, kRowLoop},
     0},
};

void run(RoundTripDatabase& database, const std::string& folder, const std::vector<std::string>& files)
{
    const auto result = database.run(testsupport::rt::scriptOf(folder, files));
    ASSERT_EQ(result.exitLine, 0u) << transcode::toUtf8Lenient(result.listing);
}

std::unique_ptr<schema::Database> captured(RoundTripDatabase& database)
{
    return database.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews);
}

class IndexStateRoundTrip : public ::testing::TestWithParam<std::tuple<StateCase, Policy, Profile>> {};

TEST_P(IndexStateRoundTrip, endsWithoutDifferenceAndKeepsTheRows)
{
    const StateCase& c = std::get<0>(GetParam());
    const Policy policy = std::get<1>(GetParam());
    const int serverType = std::get<2>(GetParam()).serverType;
    if (c.waits != nullptr)
        GTEST_SKIP() << c.waits;
    testsupport::TempFolder folder("roundtrip-indexstate");

    RoundTripDatabase referenceDatabase(ORAEMU_LIBRARY_PATH, folder / "reference", serverType, {kSchema});
    run(referenceDatabase, c.folder, c.reference);
    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, {kSchema});
    run(working, c.folder, c.working);
    std::unique_ptr<schema::Database> model = captured(working);
    const auto before = testsupport::rt::rowCounts(working, *model);
    EXPECT_EQ(working.query(kSchema, kUnusable).empty(), !c.unusable);

    const std::wstring sync =
        testsupport::synchronisationScript(std::move(model), captured(referenceDatabase), policy.fastCopy);
    ASSERT_NE(sync, L"");
    const auto result = working.run(sync, testsupport::synchronisationCheck());
    EXPECT_EQ(result.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(result), "") << transcode::toUtf8Lenient(sync);
    EXPECT_EQ(testsupport::roundTripDifferences(captured(referenceDatabase), captured(working),
                                                testsupport::cannotComeBack()),
              "")
        << transcode::toUtf8Lenient(sync);
    // Every index, partition and subpartition is usable again.
    EXPECT_EQ(working.query(kSchema, kUnusable), testsupport::RoundTripRows{});
    const auto after = testsupport::rt::rowCounts(working, *captured(working));
    for (const auto& [table, count] : before) {
        const auto found = after.find(table);
        if (found != after.end()) {
            EXPECT_EQ(found->second, count) << transcode::toUtf8Lenient(table);
        }
    }
}

std::vector<std::tuple<StateCase, Policy, Profile>> cases()
{
    std::vector<std::tuple<StateCase, Policy, Profile>> all;
    for (const Profile& profile : kProfiles) {
        for (const StateCase& c : kCases) {
            if (profile.serverType < c.from)
                continue;
            for (const Policy& policy : c.policies)
                all.emplace_back(c, policy, profile);
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Cases, IndexStateRoundTrip, ::testing::ValuesIn(cases()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_" +
           std::get<2>(info.param).name;
});

class PartitionedLoaderRoundTrip : public ::testing::TestWithParam<Profile> {};

// The loader archive on an empty database: its pre-load script, the working rows its unload file selects, its
// post-load script with the local bitmap index; the reference, which adds a column, comes back with the working
// rows.
TEST_P(PartitionedLoaderRoundTrip, loadsTheRowsAndBuildsTheLocalBitmapIndex)
{
    const int serverType = GetParam().serverType;
    testsupport::TempFolder folder("roundtrip-partitioned-loader");

    RoundTripDatabase referenceDatabase(ORAEMU_LIBRARY_PATH, folder / "reference", serverType, {kSchema});
    run(referenceDatabase, "indexstate", {"sales", "sales_note"});
    std::vector<std::wstring> rows;
    std::map<std::wstring, std::wstring> before;
    {
        RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, {kSchema});
        run(working, "indexstate", {"sales", "sales_rows"});
        std::unique_ptr<schema::Database> model = captured(working);
        before = testsupport::rt::rowCounts(working, *model);
        std::filesystem::create_directories(folder / "archive");
        testsupport::writeLoaderArchive(working, kSchema, std::move(model), captured(referenceDatabase),
                                        folder / "archive");
        rows = testsupport::unloadedRows(working, kSchema, folder / "archive" / "unload.par");
    }
    const auto read = [&](const char* name) {
        std::ifstream in(folder / "archive" / name, std::ios::binary);
        return transcode::fromUtf8Lenient(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    };
    const std::wstring postLoad = read("post_load.sql");
    EXPECT_NE(postLoad.find(L"LOCAL"), std::wstring::npos) << transcode::toUtf8Lenient(postLoad);

    RoundTripDatabase loaded(ORAEMU_LIBRARY_PATH, folder / "loaded", serverType, {kSchema});
    const auto pre = loaded.run(read("pre_load.sql"));
    EXPECT_EQ(pre.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(pre), "");
    loaded.execute(kSchema, rows);
    const auto post = loaded.run(postLoad);
    EXPECT_EQ(post.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(post), "");

    EXPECT_EQ(testsupport::rt::rowCounts(loaded, *captured(loaded)), before);
    // post_load.sql enables constraints without validating them.
    EXPECT_EQ(testsupport::roundTripDifferences(captured(referenceDatabase), captured(loaded),
                                                testsupport::cannotComeBack(),
                                                [](delta::CompareOptions& options) {
                                                    options.setCheckValidated(false);
                                                    options.setUniqueKeyValidated(false);
                                                    options.setForeignKeyValidated(false);
                                                }),
              "");
}

INSTANTIATE_TEST_SUITE_P(Profiles, PartitionedLoaderRoundTrip, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
