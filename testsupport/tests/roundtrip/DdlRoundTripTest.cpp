// The DDL round trip over the hand-written corpus: each case's statements run on an empty emulated database and
// captured give the working model; its whole-schema script, replayed on another empty database of the same
// profile and captured in every catalog mode, gives the model back.
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Database.h"
#include "testsupport/RoundTrip.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestData.h"
#include "testsupport/tests/roundtrip/RtScripts.h"

#include "capture/DbCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvo;
using schema::CatalogMode;
using testsupport::RoundTripDatabase;

using Profile = testsupport::RoundTripProfile;
constexpr const auto& kProfiles = testsupport::kRoundTripProfiles;

// Each name picks one script of the "cases" group and opens the test's name, so a name added here
// runs once per profile.
const char* const kCases[] = {"keys", "types", "code", "storage", "lob_added"};

const std::wstring kSchema = L"RT";

std::wstring caseScript(const std::string& name)
{
    return testsupport::rt::scriptOf("cases", {name});
}

class DdlRoundTrip : public ::testing::TestWithParam<std::tuple<const char*, Profile>> {};

TEST_P(DdlRoundTrip, capturesTheModelBackInEveryCatalogMode)
{
    const std::string name = std::get<0>(GetParam());
    const Profile profile = std::get<1>(GetParam());
    testsupport::TempFolder folder("roundtrip");

    RoundTripDatabase source(ORAEMU_LIBRARY_PATH, folder / "source", profile.serverType, {kSchema});
    const auto seeded = source.run(caseScript(name));
    ASSERT_EQ(seeded.exitLine, 0u) << transcode::toUtf8Lenient(seeded.listing);
    // Captures afresh on each call, because the comparison below takes its models over: one
    // capture serves the script, then one more for each mode. The source must stay unchanged until
    // the loop ends.
    const auto working = [&] { return source.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews); };

    RoundTripDatabase target(ORAEMU_LIBRARY_PATH, folder / "target", profile.serverType, {kSchema});
    const std::wstring script = testsupport::wholeSchemaScript(*working(), {kSchema}, target.version());
    const auto replayed = target.run(script);
    // Both checks are needed, since a script can reach its end with exitLine 0 while single units
    // failed. Neither stops the test, so the comparisons still show what a failed unit left out.
    EXPECT_EQ(replayed.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(replayed), "") << transcode::toUtf8Lenient(script);

    struct Mode {
        const wchar_t* user;
        bool baseTables;
        CatalogMode expected;
    };
    // SYSTEM reads the catalog twice, with baseTables choosing between the DBA views and the SYS
    // tables; RT, logged in as the schema's owner, reads the user views. The source side stays on
    // the DBA views, so a difference between modes shows up too.
    for (const Mode& mode :
         {Mode{L"SYSTEM", false, CatalogMode::DbaViews}, Mode{L"SYSTEM", true, CatalogMode::SysTables},
          Mode{L"RT", false, CatalogMode::UserViews}}) {
        SCOPED_TRACE(static_cast<int>(mode.expected));
        auto captured = target.capture(mode.user, {kSchema}, mode.baseTables, mode.expected);
        EXPECT_EQ(testsupport::roundTripDifferences(working(), std::move(captured), testsupport::cannotComeBack()), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, DdlRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kProfiles)),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names: "keys" gives "keys_" followed by the profile's
                             // name.
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
