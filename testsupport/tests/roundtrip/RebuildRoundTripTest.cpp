// Rebuilds that must keep every value or stop before anything is lost: a working database with rows, a reference
// that makes the script rebuild a table, the script run on the working database under both copy policies. A case
// that runs to its end leaves the reference's definitions and the rows' values; a case that stops names the
// cause in the server's error, and the rows wait in the renamed table.
#include "dbi/SQLException.h"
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
constexpr int kMainProfile = 13;
const std::wstring kSchema = L"RT";

struct RebuildCase {
    const char* name;
    /// The data files of the working side (its rows among them) and of the reference side.
    std::vector<std::string> working;
    std::vector<std::string> reference;
    /// The table whose rows are compared, ordered by its first column.
    const wchar_t* table;
    /// The select list that reads them: a LOB is read through TO_CHAR.
    const wchar_t* columns;
    /// Run on the working database after its capture: a change the working model does not know.
    std::vector<std::string> drift = {};
    /// The error at which the script stops, or null when it runs to its end.
    const char* stopsWith = nullptr;
};

const wchar_t* const kArticleColumns = L"article_id, title, TO_CHAR(body)";

const RebuildCase kCases[] = {
    // The character types and the LOBs, both ways, with values.
    {"varchar2_to_clob", {"articles_varchar2", "articles_rows"}, {"articles_clob"}, L"ARTICLES", kArticleColumns},
    {"clob_to_varchar2", {"articles_clob", "articles_rows"}, {"articles_varchar2"}, L"ARTICLES", kArticleColumns},
    {"nvarchar2_to_nclob", {"articles_nvarchar2", "articles_rows"}, {"articles_nclob"}, L"ARTICLES", kArticleColumns},
    {"nclob_to_nvarchar2", {"articles_nclob", "articles_rows"}, {"articles_nvarchar2"}, L"ARTICLES", kArticleColumns},
    // A LOB value longer than its new column: the server's error, never a cut value.
    {"clob_too_long",
     {"articles_clob", "articles_rows"},
     {"articles_short"},
     L"ARTICLES",
     kArticleColumns,
     {},
     "ORA-12899"},
    // No conversion from a number to a CLOB: the guard stops when a row holds one, and lets an empty column pass.
    {"unconverted_with_values",
     {"articles_number", "articles_number_rows"},
     {"articles_clob"},
     L"ARTICLES",
     kArticleColumns,
     {},
     "ORA-20001"},
    {"unconverted_without_values",
     {"articles_number", "articles_title_rows"},
     {"articles_clob"},
     L"ARTICLES",
     kArticleColumns},
    // A column added since the capture.
    {"drifted_table", {"notes", "notes_rows"}, {"notes_narrowed"}, L"NOTES", L"*", {"notes_drift"}, "ORA-20002"},
};

struct Policy {
    const char* name;
    bool fastCopy;
};

const Policy kPolicies[] = {{"fastCopy", true}, {"rowLoop", false}};

void run(RoundTripDatabase& database, const std::vector<std::string>& files)
{
    const auto result = database.run(testsupport::rt::scriptOf("rebuild", files));
    ASSERT_EQ(result.exitLine, 0u) << transcode::toUtf8Lenient(result.listing);
}

std::unique_ptr<schema::Database> captured(RoundTripDatabase& database)
{
    return database.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews);
}

testsupport::RoundTripRows rowsOf(RoundTripDatabase& database, const std::wstring& columns, const std::wstring& table)
{
    try {
        return database.query(kSchema, L"SELECT " + columns + L" FROM " + table + L" ORDER BY 1");
    } catch (const dbi::SQLException& error) {
        ADD_FAILURE() << transcode::toUtf8Lenient(error.getMessage());
        return {};
    }
}

/// The tables whose names start with the table's and "$": the renamed working table.
std::vector<std::wstring> renamedTables(RoundTripDatabase& database, const std::wstring& table)
{
    std::vector<std::wstring> names;
    for (const auto& row : database.query(kSchema, L"SELECT table_name FROM user_tables WHERE table_name LIKE '" +
                                                       table + L"$%' ORDER BY table_name"))
        names.push_back(row.at(0));
    return names;
}

class RebuildRoundTrip : public ::testing::TestWithParam<std::tuple<RebuildCase, Policy, Profile>> {};

TEST_P(RebuildRoundTrip, keepsEveryValueOrStopsBeforeTheDrop)
{
    const RebuildCase& c = std::get<0>(GetParam());
    const Policy policy = std::get<1>(GetParam());
    const int serverType = std::get<2>(GetParam()).serverType;
    testsupport::TempFolder folder("roundtrip-rebuild");

    RoundTripDatabase referenceDatabase(ORAEMU_LIBRARY_PATH, folder / "reference", serverType, {kSchema});
    run(referenceDatabase, c.reference);
    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", serverType, {kSchema});
    run(working, c.working);
    std::unique_ptr<schema::Database> model = captured(working);
    if (!c.drift.empty())
        run(working, c.drift);
    const testsupport::RoundTripRows before = rowsOf(working, c.columns, c.table);

    const std::wstring sync =
        testsupport::synchronisationScript(std::move(model), captured(referenceDatabase), policy.fastCopy);
    ASSERT_NE(sync, L"");
    const auto result = working.run(sync, testsupport::synchronisationCheck());
    const std::string failures = testsupport::replayFailures(result);
    if (c.stopsWith != nullptr) {
        EXPECT_NE(result.exitLine, 0u) << transcode::toUtf8Lenient(sync);
        EXPECT_NE(failures.find(c.stopsWith), std::string::npos) << failures;
        const std::vector<std::wstring> renamed = renamedTables(working, c.table);
        ASSERT_EQ(renamed.size(), 1u) << transcode::toUtf8Lenient(result.listing);
        EXPECT_EQ(rowsOf(working, c.columns, renamed.front()), before);
        return;
    }
    EXPECT_EQ(result.exitLine, 0u);
    EXPECT_EQ(failures, "") << transcode::toUtf8Lenient(sync);
    EXPECT_EQ(testsupport::roundTripDifferences(captured(referenceDatabase), captured(working),
                                                testsupport::cannotComeBack()),
              "");
    EXPECT_EQ(rowsOf(working, c.columns, c.table), before);
}

/// Every case under both policies on 10.2; on 9.2 and 11.2 under the fast copy.
std::vector<std::tuple<RebuildCase, Policy, Profile>> cases()
{
    std::vector<std::tuple<RebuildCase, Policy, Profile>> all;
    for (const Profile& profile : kProfiles) {
        for (const Policy& policy : kPolicies) {
            for (const RebuildCase& c : kCases) {
                if (profile.serverType == kMainProfile || policy.fastCopy)
                    all.emplace_back(c, policy, profile);
            }
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Cases, RebuildRoundTrip, ::testing::ValuesIn(cases()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_" +
           std::get<2>(info.param).name;
});

} // namespace
