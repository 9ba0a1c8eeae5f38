// What a script must bring back beside an object's definition: a trigger's disabled status, a materialized
// view's dropping and its container's indexes. A synchronisation case runs its script on the working database
// and compares it with the reference; a whole-schema case replays the script of the working database on an
// empty one and compares the two.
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

struct StateCase {
    const char* name;
    /// The data files of the working side and of the reference side; no reference for a whole-schema case.
    std::vector<std::string> working;
    std::vector<std::string> reference;
    /// The first server type that can drop a materialized view and keep its container; on an older one the script
    /// leaves the container as it is and says so.
    int keepsContainersFrom = 0;
    /// Why the case does not run yet; null when it runs.
    const char* waits = nullptr;
};

/// 10.2 brings DROP MATERIALIZED VIEW ... PRESERVE TABLE.
constexpr int kPreserveTableFrom = 13;

const StateCase kCases[] = {
    // Synchronisation: a disabled trigger created new, re-created with another body, and on a rebuilt table.
    {"sync_trigger_new_disabled", {"orders"}, {"orders", "trigger_disabled"}},
    {"sync_trigger_recreated_disabled", {"orders", "trigger_enabled"}, {"orders", "trigger_disabled"}},
    {"sync_trigger_on_rebuilt_table", {"orders", "trigger_disabled"}, {"orders_iot", "trigger_disabled"}},
    // A materialized view the reference lacks.
    {"sync_matview_dropped", {"orders", "summary"}, {"orders"}},
    // A materialized view that the reference replaces by a table of its name: dropped, its container rebuilt.
    {"sync_matview_turned_table", {"orders", "summary"}, {"orders", "summary_table"}, kPreserveTableFrom},
    // A materialized view over a rebuilt master: compiled at the end of the script.
    {"sync_matview_over_rebuilt_master", {"orders", "summary"}, {"orders_iot", "summary"}, 0},
    // Indexes the reference adds to a container table.
    {"sync_container_indexes", {"orders", "summary"}, {"orders", "summary", "summary_indexes"}},
    // Whole-schema scripts.
    {"ddl_disabled_trigger", {"orders", "trigger_disabled"}, {}},
    {"ddl_container_indexes", {"orders", "summary", "summary_indexes"}, {}},
};

void run(RoundTripDatabase& database, const std::vector<std::string>& files)
{
    const auto result = database.run(testsupport::rt::scriptOf("objectstate", files));
    ASSERT_EQ(result.exitLine, 0u) << transcode::toUtf8Lenient(result.listing);
}

std::unique_ptr<schema::Database> captured(RoundTripDatabase& database)
{
    return database.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews);
}

class ObjectStateRoundTrip : public ::testing::TestWithParam<std::tuple<StateCase, Profile>> {};

TEST_P(ObjectStateRoundTrip, leavesWhatTheModelHolds)
{
    const StateCase& c = std::get<0>(GetParam());
    const int serverType = std::get<1>(GetParam()).serverType;
    if (c.waits != nullptr)
        GTEST_SKIP() << c.waits;
    testsupport::TempFolder folder("roundtrip-objectstate");

    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, {kSchema});
    run(working, c.working);
    RoundTripDatabase target(ORAEMU_LIBRARY_PATH, folder / "target", serverType, {kSchema});
    if (c.reference.empty()) {
        const std::wstring ddl = testsupport::wholeSchemaScript(*captured(working), {kSchema}, target.version());
        const auto result = target.run(ddl);
        EXPECT_EQ(result.exitLine, 0u);
        EXPECT_EQ(testsupport::replayFailures(result), "") << transcode::toUtf8Lenient(ddl);
        EXPECT_EQ(testsupport::roundTripDifferences(captured(working), captured(target), testsupport::cannotComeBack()),
                  "")
            << transcode::toUtf8Lenient(ddl);
        return;
    }
    run(target, c.reference);
    const std::wstring sync = testsupport::synchronisationScript(captured(working), captured(target), true);
    ASSERT_NE(sync, L"");
    if (serverType < c.keepsContainersFrom) {
        EXPECT_NE(sync.find(L"is not re-built: the server cannot drop its materialized view and keep the rows."),
                  std::wstring::npos)
            << transcode::toUtf8Lenient(sync);
        EXPECT_EQ(sync.find(L"preserve table"), std::wstring::npos) << transcode::toUtf8Lenient(sync);
        return;
    }
    const auto result = working.run(sync, testsupport::synchronisationCheck());
    EXPECT_EQ(result.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(result), "") << transcode::toUtf8Lenient(sync);
    EXPECT_EQ(testsupport::roundTripDifferences(captured(target), captured(working), testsupport::cannotComeBack()), "")
        << transcode::toUtf8Lenient(sync);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectStateRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kProfiles)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
