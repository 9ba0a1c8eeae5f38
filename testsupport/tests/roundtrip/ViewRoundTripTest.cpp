// Views that the scripts leave valid: chains of views whose names sort against their order, created by the
// whole-schema script, the loader archive's pre-load script and the synchronisation script, and compiled after a
// table rebuild, a column rename, a re-created view and an added column. Afterwards nothing is INVALID and the
// comparison finds no difference.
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

// Run as RT, whose own objects USER_OBJECTS lists. It returns one text such as "VIEW Z_INNER" per
// invalid object of any type, so an empty result is a pass and a failed comparison prints the
// names.
const wchar_t* const kInvalid = L"SELECT object_type || ' ' || object_name FROM user_objects WHERE status = 'INVALID'";

// Each list is joined into one script in the order given, so a file must come after those it
// builds on: the table, then its rows, then the views over it. The reference sides name no rows
// files, because these tests compare definitions and validity, not row values.
struct ViewCase {
    const char* name;
    std::vector<std::string> working;
    std::vector<std::string> reference;
    /// A renames file of the data folder, or null.
    const char* renames = nullptr;
};

// In created_chain the working side has no views at all, so the script has to create the whole
// chain. In the other cases both sides have the chain, and the script has to bring the existing
// views through a change beneath or within them.
const ViewCase kCases[] = {
    {"rebuilt_table", {"t1", "t1_rows", "chain"}, {"t1_narrowed", "chain"}},
    {"renamed_column", {"t1", "t1_rows", "chain"}, {"t1_renamed", "chain_renamed"}, "column_renamed.renames.xml"},
    {"recreated_view", {"t1", "t1_rows", "chain"}, {"t1", "chain_recreated"}},
    // Before 11.1 an added column leaves every view over the table invalid.
    {"added_column", {"t1", "t1_rows", "chain"}, {"t1_added", "chain"}},
    {"created_chain", {"t1", "t1_rows"}, {"t1", "chain"}},
};

// Returns void because ASSERT_EQ leaves its function with a plain return. A failure therefore ends
// this helper only, and the calling test goes on to its next line.
void run(RoundTripDatabase& database, const std::vector<std::string>& files)
{
    const auto result = database.run(testsupport::rt::scriptOf("views", files));
    ASSERT_EQ(result.exitLine, 0u) << transcode::toUtf8Lenient(result.listing);
}

// Reads the definitions afresh on each call. The tests call it anew for each script and
// comparison, since the model is handed over by ownership and the database changes in between.
std::unique_ptr<schema::Database> captured(RoundTripDatabase& database)
{
    return database.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews);
}

struct Policy {
    const char* name;
    bool fastCopy;
};

constexpr Policy kPolicies[] = {{"fastCopy", true}, {"rowLoop", false}};

// The tuple's order, case, policy, profile, is relied on by the std::get indexes in the test, in
// syncCases() and in the name generator.
class ViewSyncRoundTrip : public ::testing::TestWithParam<std::tuple<ViewCase, Policy, Profile>> {};

TEST_P(ViewSyncRoundTrip, leavesEveryViewValid)
{
    const ViewCase& c = std::get<0>(GetParam());
    const Policy policy = std::get<1>(GetParam());
    const int serverType = std::get<2>(GetParam()).serverType;
    testsupport::TempFolder folder("roundtrip-views");
    RoundTripDatabase reference(ORAEMU_LIBRARY_PATH, folder / "reference", serverType, {kSchema});
    run(reference, c.reference);
    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, {kSchema});
    run(working, c.working);
    // The chain must be valid before the script runs. Otherwise an object found INVALID afterwards
    // could not be put down to the script.
    ASSERT_EQ(working.query(kSchema, kInvalid), testsupport::RoundTripRows{});
    // Only renamed_column names a file, which resolves to views/column_renamed.renames.xml in the
    // test data. The other cases pass an empty path.
    const std::filesystem::path renames =
        c.renames != nullptr ? testsupport::testDataPath(std::string("views/") + c.renames) : std::filesystem::path();
    // The working model comes first and the reference second: the script leads from the one to the
    // other. Both captures are temporaries whose ownership passes into the call.
    const std::wstring sync =
        testsupport::synchronisationScript(captured(working), captured(reference), policy.fastCopy, renames);
    // The two sides of each case differ, so an empty script would mean that the difference went
    // unnoticed.
    ASSERT_NE(sync, L"");
    const auto result = working.run(sync, testsupport::synchronisationCheck());
    EXPECT_EQ(result.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(result), "") << transcode::toUtf8Lenient(sync);
    // Asks for the status without selecting from a view: Oracle compiles an invalid view when it
    // is next used, which would hide the state the script left.
    EXPECT_EQ(working.query(kSchema, kInvalid), testsupport::RoundTripRows{}) << transcode::toUtf8Lenient(sync);
    EXPECT_EQ(testsupport::roundTripDifferences(captured(reference), captured(working), testsupport::cannotComeBack()),
              "")
        << transcode::toUtf8Lenient(sync);
}

// Unlike the other round-trip suites, this one leaves out no combination: five cases under two
// policies make ten tests per profile.
std::vector<std::tuple<ViewCase, Policy, Profile>> syncCases()
{
    std::vector<std::tuple<ViewCase, Policy, Profile>> all;
    for (const Profile& profile : kProfiles) {
        for (const ViewCase& c : kCases) {
            for (const Policy& policy : kPolicies)
                all.emplace_back(c, policy, profile);
        }
    }
    return all;
}

// Builds names such as rebuilt_table_fastCopy_ followed by the profile's name. GoogleTest accepts
// only letters, digits and underscores here and needs each name to be unique, which the three
// parts together ensure.
INSTANTIATE_TEST_SUITE_P(Cases, ViewSyncRoundTrip, ::testing::ValuesIn(syncCases()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_" +
           std::get<2>(info.param).name;
});

// Takes the profile alone, since the scripts for an empty database have no copy policy. The one
// synchronisation test in this suite loops over both policies itself.
class ViewScriptRoundTrip : public ::testing::TestWithParam<Profile> {};

// The whole-schema script of a database whose views were made in an order against their names.
TEST_P(ViewScriptRoundTrip, wholeSchemaScriptCreatesTheChainValid)
{
    const int serverType = GetParam().serverType;
    testsupport::TempFolder folder("roundtrip-views-ddl");
    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, {kSchema});
    run(working, {"t1", "chain"});
    RoundTripDatabase target(ORAEMU_LIBRARY_PATH, folder / "target", serverType, {kSchema});
    // The script is written for the version of the server it will run on, so the target is opened
    // first. The model is only lent here and lives until the end of this statement.
    const std::wstring ddl = testsupport::wholeSchemaScript(*captured(working), {kSchema}, target.version());
    const auto result = target.run(ddl);
    EXPECT_EQ(result.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(result), "") << transcode::toUtf8Lenient(ddl);
    EXPECT_EQ(target.query(kSchema, kInvalid), testsupport::RoundTripRows{}) << transcode::toUtf8Lenient(ddl);
    EXPECT_EQ(testsupport::roundTripDifferences(captured(working), captured(target), testsupport::cannotComeBack()), "")
        << transcode::toUtf8Lenient(ddl);
}

// The loader archive's pre-load script creates the reference's chain on an empty database.
TEST_P(ViewScriptRoundTrip, loaderArchiveCreatesTheChainValid)
{
    const int serverType = GetParam().serverType;
    testsupport::TempFolder folder("roundtrip-views-loader");
    RoundTripDatabase reference(ORAEMU_LIBRARY_PATH, folder / "reference", serverType, {kSchema});
    run(reference, {"t1_added", "chain"});
    // Declared outside the block so that the rows outlive the working database, which is closed at
    // the block's end, before the load begins.
    std::vector<std::wstring> rows;
    {
        RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, {kSchema});
        run(working, {"t1", "t1_rows", "chain"});
        std::filesystem::create_directories(folder / "archive");
        testsupport::writeLoaderArchive(working, kSchema, captured(working), captured(reference), folder / "archive");
        // Must follow the writing of the archive, whose unload.par it reads, and needs the working
        // database still open to select the rows.
        rows = testsupport::unloadedRows(working, kSchema, folder / "archive" / "unload.par");
    }
    // Binary mode hands the bytes to the decoder without line-end translation. A file that cannot
    // be opened reads as empty text.
    const auto read = [&](const char* name) {
        std::ifstream in(folder / "archive" / name, std::ios::binary);
        return transcode::fromUtf8Lenient(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    };
    RoundTripDatabase loaded(ORAEMU_LIBRARY_PATH, folder / "loaded", serverType, {kSchema});
    const std::wstring preLoad = read("pre_load.sql");
    const auto pre = loaded.run(preLoad);
    EXPECT_EQ(pre.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(pre), "");
    // Checked before the load, so that a view left invalid by the pre-load script is not blamed on
    // the rows or the post-load script.
    EXPECT_EQ(loaded.query(kSchema, kInvalid), testsupport::RoundTripRows{}) << transcode::toUtf8Lenient(preLoad);
    // The rows go in between the two scripts: the tables exist by now, and the post-load script
    // has yet to enable the constraints.
    loaded.execute(kSchema, rows);
    const auto post = loaded.run(read("post_load.sql"));
    EXPECT_EQ(post.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(post), "");
    EXPECT_EQ(loaded.query(kSchema, kInvalid), testsupport::RoundTripRows{});
    EXPECT_EQ(testsupport::roundTripDifferences(captured(reference), captured(loaded), testsupport::cannotComeBack(),
                                                [](delta::CompareOptions& options) {
                                                    // The post-load script enables constraints without
                                                    // validating the rows, so their validated state
                                                    // differs from the reference by design and is left
                                                    // out of the comparison.
                                                    options.setCheckValidated(false);
                                                    options.setUniqueKeyValidated(false);
                                                    options.setForeignKeyValidated(false);
                                                }),
              "");
}

/// RB.B_OUTER over RA.M_MIDDLE over RB.Z_INNER over RB.T1: a chain that goes back and forth between the schemas,
/// made in its own order; with the narrowed table on the reference side.
void crossSchemaChain(RoundTripDatabase& database, bool narrowed)
{
    // For RB the connect line becomes CONNECT RB/&&RB_PWD.&&AT_DSN. where each dot ends a
    // variable's name. Substitution is switched off again after it, so that an ampersand in the
    // data file stays as written.
    const auto as = [&](const wchar_t* user, const std::string& file) {
        return L"SET define ON\nCONNECT " + std::wstring(user) + L"/&&" + user + L"_PWD.&&AT_DSN.\nSET define OFF\n" +
               L"WHENEVER SQLERROR EXIT FAILURE\n" +
               transcode::fromUtf8Lenient(testsupport::readTestFile("views/" + file + ".sql"));
    };
    // RB connects twice, because its top view can only be made once RA's view exists, and that one
    // needs RB's inner view. All three parts form one script, so an error in any of them stops the
    // rest.
    const auto result = database.run(as(L"RB", narrowed ? "cross_rb_narrowed" : "cross_rb_base") +
                                     as(L"RA", "cross_ra") + as(L"RB", "cross_rb_top"));
    ASSERT_EQ(result.exitLine, 0u) << transcode::toUtf8Lenient(result.listing);
}

const std::vector<std::wstring> kCrossSchemas = {L"RA", L"RB"};
// Run as SYSTEM over ALL_OBJECTS, because USER_OBJECTS would show one owner only. The owners are
// spelled out here and must stay in step with kCrossSchemas.
const wchar_t* const kAllInvalid = L"SELECT owner || '.' || object_name FROM all_objects WHERE status = 'INVALID' AND "
                                   L"owner IN ('RA', 'RB')";

std::unique_ptr<schema::Database> capturedCross(RoundTripDatabase& database)
{
    return database.capture(L"SYSTEM", kCrossSchemas, false, CatalogMode::DbaViews);
}

// RA's view is created before RB's view that it reads; RB's view over it comes before RB's own: the script compiles
// both at the end of its creations.
TEST_P(ViewScriptRoundTrip, wholeSchemaScriptCompilesAChainAcrossSchemas)
{
    const int serverType = GetParam().serverType;
    testsupport::TempFolder folder("roundtrip-views-cross-ddl");
    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, kCrossSchemas);
    crossSchemaChain(working, false);
    RoundTripDatabase target(ORAEMU_LIBRARY_PATH, folder / "target", serverType, kCrossSchemas);
    const std::wstring ddl = testsupport::wholeSchemaScript(*capturedCross(working), kCrossSchemas, target.version());
    const auto result = target.run(ddl);
    EXPECT_EQ(result.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(result), "") << transcode::toUtf8Lenient(ddl);
    EXPECT_EQ(target.query(L"SYSTEM", kAllInvalid), testsupport::RoundTripRows{}) << transcode::toUtf8Lenient(ddl);
    EXPECT_EQ(
        testsupport::roundTripDifferences(capturedCross(working), capturedCross(target), testsupport::cannotComeBack()),
        "")
        << transcode::toUtf8Lenient(ddl);
}

TEST_P(ViewScriptRoundTrip, synchronisationCompilesAChainAcrossSchemasOverARebuiltTable)
{
    const int serverType = GetParam().serverType;
    testsupport::TempFolder folder("roundtrip-views-cross-sync");
    RoundTripDatabase reference(ORAEMU_LIBRARY_PATH, folder / "reference", serverType, kCrossSchemas);
    crossSchemaChain(reference, true);
    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, kCrossSchemas);
    crossSchemaChain(working, false);
    // The script changes the database it runs on, so each policy gets its own copy of the working
    // database's file, in its own folder. The working database and the reference are built once
    // and serve both passes.
    for (const bool fastCopy : {true, false}) {
        SCOPED_TRACE(fastCopy ? "fastCopy" : "rowLoop");
        testsupport::RoundTripSetup setup;
        setup.copyOf = working.file();
        RoundTripDatabase copy(ORAEMU_LIBRARY_PATH, folder / (fastCopy ? "fast" : "loop"), serverType, kCrossSchemas,
                               setup);
        // Both models are captured again in each pass, because the call takes ownership of them.
        const std::wstring sync =
            testsupport::synchronisationScript(capturedCross(copy), capturedCross(reference), fastCopy);
        ASSERT_NE(sync, L"");
        const auto result = copy.run(sync, testsupport::synchronisationCheck());
        EXPECT_EQ(result.exitLine, 0u);
        EXPECT_EQ(testsupport::replayFailures(result), "") << transcode::toUtf8Lenient(sync);
        EXPECT_EQ(copy.query(L"SYSTEM", kAllInvalid), testsupport::RoundTripRows{}) << transcode::toUtf8Lenient(sync);
        EXPECT_EQ(testsupport::roundTripDifferences(capturedCross(reference), capturedCross(copy),
                                                    testsupport::cannotComeBack()),
                  "")
            << transcode::toUtf8Lenient(sync);
    }
}

// Runs each test of the suite once per profile, with the profile's name as the suffix.
INSTANTIATE_TEST_SUITE_P(Profiles, ViewScriptRoundTrip, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
