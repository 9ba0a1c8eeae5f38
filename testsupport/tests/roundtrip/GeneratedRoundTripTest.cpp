// The synchronisation round trip on generated cases: a fixed set of seeds, and a sweep over new seeds that
// scripts/roundtrip-sweep asks for through ORVO_ROUNDTRIP_SWEEP ("<first seed>:<count>").
#include "capture/DbCapture.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "testsupport/RoundTrip.h"
#include "testsupport/RoundTripGenerator.h"
#include "testsupport/TempFolder.h"
#include "testsupport/tests/roundtrip/RtScripts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

using namespace orvo;
using schema::CatalogMode;
using testsupport::RoundTripDatabase;

constexpr int kServerType = 13;
const std::wstring kSchema = L"RT";
// The suite below runs seeds 1 to 50, which the parity rule in roundTrip splits into 25 row loop
// and 25 fast copy cases.
constexpr std::uint32_t kFixedSeeds = 50;

/// Empty when the case of the seed passes the synchronisation round trip, else what failed.
std::string roundTrip(std::uint32_t seed)
{
    const testsupport::GeneratedRoundTripCase generated = testsupport::generateRoundTripCase(seed);
    // The copy policy follows from the seed, so a seed number is enough to repeat a run: 7 takes
    // the row loop, 8 the fast copy.
    const bool fastCopy = seed % 2 == 0;
    const std::string named =
        "seed " + std::to_string(seed) + (fastCopy ? " (fast copy)" : " (row loop)") + ":\n" + generated.description;
    testsupport::TempFolder folder("roundtrip-generated");
    testsupport::RoundTripSetup setup;
    // The same setup goes to each database of the case, so the grantees are no source of
    // difference between them.
    setup.grantees = generated.grantees;
    RoundTripDatabase referenceDatabase(ORAEMU_LIBRARY_PATH, folder / "reference", kServerType, {kSchema}, setup);
    // Captures anew on each call, because synchronisationScript takes ownership of the model it is
    // given and the final comparison needs another.
    const auto reference = [&] {
        return referenceDatabase.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews);
    };
    {
        // The reference gets the changes but not the generated rows: it is compared by its model
        // only, and row counts come from the working database.
        const auto built = referenceDatabase.run(testsupport::rt::asRt(generated.working + generated.changes));
        if (built.exitLine != 0)
            return named + "the reference does not build:\n" + transcode::toUtf8Lenient(built.listing);
    }
    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", kServerType, {kSchema}, setup);
    const auto built = working.run(testsupport::rt::asRt(generated.working + generated.rows));
    if (built.exitLine != 0)
        return named + "the working database does not build:\n" + transcode::toUtf8Lenient(built.listing);
    // Taken before the addition runs, so the script is written from a model that does not know
    // what the addition did. Capturing later would hide the very gap between model and database
    // that these cases test.
    auto model = working.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews);
    if (!generated.added.empty()) {
        const auto added = working.run(testsupport::rt::asRt(generated.added));
        if (added.exitLine != 0)
            return named + "the addition does not run:\n" + transcode::toUtf8Lenient(added.listing);
    }
    const auto current = [&] { return working.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews); };
    // The baseline for both outcomes. It is counted after the addition and before the script, so
    // rows the addition touches are not taken for a loss.
    const auto before = testsupport::rt::rowCounts(working, *current());

    // A change the comparison finds no difference in gives no script: the databases must then already agree.
    const std::wstring script =
        testsupport::synchronisationScript(std::move(model), reference(), fastCopy, {}, generated.columnOrder);
    if (!generated.stopsNaming.empty()) {
        // Stopped before anything is dropped: the database is as the addition left it.
        RoundTripDatabase expected(ORAEMU_LIBRARY_PATH, folder / "expected", kServerType, {kSchema}, setup);
        // Same pieces in the same order as the working database received them, in one run instead
        // of two.
        const auto built = expected.run(testsupport::rt::asRt(generated.working + generated.rows + generated.added));
        if (built.exitLine != 0)
            return named + "the expected database does not build:\n" + transcode::toUtf8Lenient(built.listing);
        const auto result = working.run(script, testsupport::synchronisationCheck());
        const std::string failures = testsupport::replayFailures(result);
        // A failing exit alone would also accept a script that broke for another reason, so the
        // error number and the expected name must both appear among the failures.
        if (result.exitLine == 0 || failures.find("ORA-20002") == std::string::npos ||
            failures.find(generated.stopsNaming) == std::string::npos)
            return named + "the script does not stop naming " + generated.stopsNaming + ":\n" + failures +
                   transcode::toUtf8Lenient(script);
        const std::string differences =
            testsupport::roundTripDifferences(expected.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews),
                                              current(), testsupport::cannotComeBack());
        if (!differences.empty())
            return named + "the stopped script changed the database:\n" + differences;
        // The whole maps are compared here, so a table that vanished or appeared fails the case as
        // well as a changed count.
        if (testsupport::rt::rowCounts(working, *current()) != before)
            return named + "rows lost before the stop";
        return {};
    }
    if (!script.empty()) {
        const auto result = working.run(script, testsupport::synchronisationCheck());
        const std::string failures = testsupport::replayFailures(result);
        // Both signs are checked: a run that exits with 0 but reports failures does not pass.
        if (result.exitLine != 0 || !failures.empty())
            return named + "the script fails:\n" + failures + transcode::toUtf8Lenient(script);
    }
    const auto after =
        testsupport::rt::rowCounts(working, *working.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews));
    const std::string differences = testsupport::roundTripDifferences(
        reference(), working.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews),
        testsupport::cannotComeBack());
    if (!differences.empty())
        return named + differences;
    // The comparison tells no index partition's status: none may stay unusable.
    const auto unusable =
        working.query(kSchema, L"SELECT index_name FROM user_indexes WHERE status = 'UNUSABLE' UNION ALL "
                               L"SELECT index_name FROM user_ind_partitions WHERE status = 'UNUSABLE'");
    if (!unusable.empty())
        return named + "index left unusable: " + transcode::toUtf8Lenient(unusable.front().front());
    // Only tables present on both sides of the script are held to their count, since the reference
    // may lack a table or add one. With A=3, B=2 before and A=3, C=0 after, the case passes; A=2
    // after would fail it.
    for (const auto& [table, count] : before) {
        const auto found = after.find(table);
        if (found != after.end() && found->second != count)
            return named + "rows lost in " + transcode::toUtf8Lenient(table);
    }
    return {};
}

class GeneratedRoundTrip : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(GeneratedRoundTrip, keepsTheRowsAndReachesTheReference)
{
    // Comparing with the empty string, rather than testing for it, makes the report print the
    // whole failure text.
    EXPECT_EQ(roundTrip(GetParam()), "");
}

// The end of Range is exclusive, hence the + 1 to include the last seed.
INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedRoundTrip, ::testing::Range<std::uint32_t>(1, kFixedSeeds + 1),
                         [](const auto& info) { return "seed_" + std::to_string(info.param); });

TEST(GeneratedRoundTripSweep, passesEverySeedAsked)
{
    const char* sweep = std::getenv("ORVO_ROUNDTRIP_SWEEP");
    if (sweep == nullptr)
        GTEST_SKIP() << "set ORVO_ROUNDTRIP_SWEEP to <first seed>:<count>";
    const std::string text = sweep;
    const std::size_t colon = text.find(':');
    // Must stop here: npos + 1 wraps to 0, so a text of "7" would otherwise be read as first seed
    // 7 and count 7.
    ASSERT_NE(colon, std::string::npos) << "ORVO_ROUNDTRIP_SWEEP is <first seed>:<count>";
    const auto first = static_cast<std::uint32_t>(std::stoul(text.substr(0, colon)));
    const auto count = static_cast<std::uint32_t>(std::stoul(text.substr(colon + 1)));
    // "100:20" runs seeds 100 to 119.
    for (std::uint32_t seed = first; seed < first + count; ++seed) {
        const std::string failure = roundTrip(seed);
        // An expectation, not an assertion, so the sweep goes on past a failing seed and reports
        // each one with the setting that runs it alone.
        EXPECT_EQ(failure, "") << "reproduce with ORVO_ROUNDTRIP_SWEEP=" << seed << ":1";
    }
}

} // namespace
