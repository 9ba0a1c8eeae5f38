// The round trips of the bundled demo database's HR and SALES: captured from the demo, written as the whole-schema
// script and captured back on 9.2, 10.2 and 11.2; and, on 10.2, one change by hand per case on a copy, the
// synchronisation script from the working copy (with rows) to the changed one run and captured again.
#include "delta/CompareOptions.h"
#include "foundation/transcode/LenientUtf8.h"
#include "oraemu/demo/DemoDatabase.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "testsupport/FixtureCache.h"
#include "testsupport/RoundTrip.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestData.h"

#include "capture/DbCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvo;
using schema::CatalogMode;
using testsupport::RoundTripDatabase;
using testsupport::RoundTripSetup;

constexpr int kDemoServerType = 13;
const std::vector<std::wstring> kSchemas{L"HR", L"SALES"};

/// What the demo's grants and storage name, on an empty database.
RoundTripSetup emptyForDemo()
{
    RoundTripSetup setup;
    setup.tablespaces = {"SALES_DATA"};
    setup.grantees = {"REPORTS"};
    setup.roles = {"SALES_REPORTING"};
    setup.defaultTablespaces = {{L"SALES", "SALES_DATA"}};
    return setup;
}

/// The demo database, with the whole-schema script of its HR and SALES at 10.2 run on an empty 10.2 database
/// (the base of the changes) and that base with rows (the working database); built once per build of the test
/// program and copied into each process.
class Demo {
public:
    static Demo& get()
    {
        static Demo demo;
        return demo;
    }
    std::filesystem::path base() const { return folder_ / "base" / "roundtrip.db"; }
    std::filesystem::path working() const { return folder_ / "working" / "roundtrip.db"; }
    /// The demo's schemas (all, or one) as the demo's capture login reads them.
    std::unique_ptr<schema::Database> captured(const std::vector<std::wstring>& schemas)
    {
        return source_->capture(L"DEMO", schemas, false, CatalogMode::DbaViews);
    }

private:
    Demo() : folder_("roundtrip-demo")
    {
        testsupport::fillFromCache("roundtrip-demo", folder_.path(), build);
        source_ = sourceIn(folder_.path());
    }

    static std::unique_ptr<RoundTripDatabase> sourceIn(const std::filesystem::path& folder)
    {
        RoundTripSetup copy;
        copy.copyOf = folder / "demo.db";
        return std::make_unique<RoundTripDatabase>(ORAEMU_LIBRARY_PATH, folder / "source", kDemoServerType, kSchemas,
                                                   copy);
    }

    static void build(const std::filesystem::path& folder)
    {
        oraemu::DemoDatabase::write(folder / "demo.db");
        const auto source = sourceIn(folder);
        RoundTripDatabase base(ORAEMU_LIBRARY_PATH, folder / "base", kDemoServerType, kSchemas, emptyForDemo());
        const auto result = base.run(testsupport::withLinkPasswords(testsupport::wholeSchemaScript(
            *source->capture(L"DEMO", kSchemas, false, CatalogMode::DbaViews), kSchemas, base.version())));
        if (result.exitLine != 0 || !testsupport::replayFailures(result).empty())
            throw std::runtime_error("the demo's script does not run:\n" + testsupport::replayFailures(result));
        RoundTripSetup from;
        from.copyOf = base.file();
        RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", kDemoServerType, kSchemas, from);
        for (const std::wstring& schema : kSchemas) {
            const std::wstring text = transcode::fromUtf8Lenient(
                testsupport::readTestFile("demo/rows_" + transcode::toUtf8Lenient(schema) + ".sql"));
            std::vector<std::wstring> statements;
            for (std::size_t from = 0, end = 0; from < text.size(); from = end + 2) {
                end = text.find(L";\n", from);
                if (end == std::wstring::npos)
                    end = text.size();
                const std::wstring statement = text.substr(from, end - from);
                if (statement.find_first_not_of(L" \n") != std::wstring::npos)
                    statements.push_back(statement);
            }
            working.execute(schema, statements);
        }
        std::filesystem::remove_all(folder / "source");
    }

    testsupport::TempFolder folder_;
    std::unique_ptr<RoundTripDatabase> source_;
};

using Profile = testsupport::RoundTripProfile;
constexpr const auto& kProfiles = testsupport::kRoundTripProfiles;

class DemoDdlRoundTrip : public ::testing::TestWithParam<Profile> {};

// The demo's objects as the emulated database makes them from the script: written again, replayed and captured
// back in every catalog mode, they come back whole.
TEST_P(DemoDdlRoundTrip, capturesHrAndSalesBackInEveryCatalogMode)
{
    const Profile profile = GetParam();
    testsupport::TempFolder folder("roundtrip-demo-ddl");
    RoundTripDatabase first(ORAEMU_LIBRARY_PATH, folder / "first", profile.serverType, kSchemas, emptyForDemo());
    const auto seeded = first.run(testsupport::withLinkPasswords(
        testsupport::wholeSchemaScript(*Demo::get().captured(kSchemas), kSchemas, first.version())));
    EXPECT_EQ(seeded.exitLine, 0u);
    ASSERT_EQ(testsupport::replayFailures(seeded), "");
    const auto working = [&](const std::vector<std::wstring>& schemas) {
        return first.capture(L"SYSTEM", schemas, false, CatalogMode::DbaViews);
    };

    RoundTripDatabase target(ORAEMU_LIBRARY_PATH, folder / "target", profile.serverType, kSchemas, emptyForDemo());
    const std::wstring script =
        testsupport::withLinkPasswords(testsupport::wholeSchemaScript(*working(kSchemas), kSchemas, target.version()));
    const auto replayed = target.run(script);
    EXPECT_EQ(replayed.exitLine, 0u);
    ASSERT_EQ(testsupport::replayFailures(replayed), "") << transcode::toUtf8Lenient(script);

    struct Mode {
        const wchar_t* user;
        bool baseTables;
        CatalogMode expected;
        std::vector<std::wstring> schemas;
    };
    for (const Mode& mode :
         {Mode{L"SYSTEM", false, CatalogMode::DbaViews, kSchemas},
          Mode{L"SYSTEM", true, CatalogMode::SysTables, kSchemas}, Mode{L"HR", false, CatalogMode::UserViews, {L"HR"}},
          Mode{L"SALES", false, CatalogMode::UserViews, {L"SALES"}}}) {
        SCOPED_TRACE(transcode::toUtf8Lenient(mode.user) + " " + std::to_string(static_cast<int>(mode.expected)));
        EXPECT_EQ(testsupport::roundTripDifferences(
                      working(mode.schemas), target.capture(mode.user, mode.schemas, mode.baseTables, mode.expected),
                      testsupport::cannotComeBack()),
                  "");
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, DemoDdlRoundTrip, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo itself, built straight into the dictionary, against what its script makes on the emulated database.
// The demo is built without segment storage, block attributes' PCTUSED and view columns, which DDL gives, and its
// directory belongs to SYS, whose objects the two schemas' script does not make: those switches are off.
TEST(DemoDdlRoundTrip, theDemoComesBackFromItsScript)
{
    testsupport::TempFolder folder("roundtrip-demo-itself");
    RoundTripDatabase target(ORAEMU_LIBRARY_PATH, folder / "target", kDemoServerType, kSchemas, emptyForDemo());
    target.run(testsupport::withLinkPasswords(
        testsupport::wholeSchemaScript(*Demo::get().captured(kSchemas), kSchemas, target.version())));
    EXPECT_EQ(testsupport::roundTripDifferences(Demo::get().captured(kSchemas),
                                                target.capture(L"SYSTEM", kSchemas, false, CatalogMode::DbaViews),
                                                testsupport::cannotComeBack(),
                                                [](delta::CompareOptions& options) {
                                                    options.setViewColumnInclude(false);
                                                    options.setPhysicalStorage(0);
                                                    options.setPhysicalBlockAttributes(0);
                                                    options.setDirectoryInclude(false);
                                                }),
              "");
}

/// One change by hand to the demo's base, in data/demo/<name>.sql (run as HR, or as the user its first line
/// "-- as USER" names), with data/demo/<name>.renames.xml when it renames.
struct DemoChange {
    const char* name;
    /// Why the case cannot pass yet (a fault of another layer), or null.
    const char* gap = nullptr;
    bool renames = false;
    /// The server's error that one unit of the script rightly fails with, and a text of that unit; null when the
    /// script runs clean.
    const char* error = nullptr;
    const wchar_t* failsAt = nullptr;
    /// Whether the script creates a sequence, whose last number cannot come back.
    bool createsSequence = false;
};

const DemoChange kDemoChanges[] = {
    {"column_widened"},
    {"column_narrowed"},
    {"column_added_not_null_default"},
    // The working DEPARTMENTS holds rows and the column comes without a default: enabling its NOT NULL fails.
    {"column_added_not_null", nullptr, false, "ORA-02296", L"enable_nn('DEPARTMENTS','COST_CENTRE',"},
    {"column_dropped"},
    {"column_renamed", nullptr, true},
    {"table_added"},
    {"table_dropped"},
    {"table_renamed", nullptr, true},
    {"table_into_cluster"},
    {"table_out_of_cluster"},
    {"table_index_organised"},
    {"index_added"},
    {"index_changed"},
    {"index_dropped"},
    {"check_changed"},
    {"view_changed"},
    {"package_body_changed"},
    {"trigger_changed"},
    {.name = "sequence_added", .createsSequence = true},
    {"partition_added", "the comparison sees a table's partitioning only as partitioned or not, so the partition split "
                        "off ORDERS gives no difference and an empty synchronisation script"},
    // The script compiles the materialized view over the rebuilt CUSTOMERS.
    {"foreign_key_to_rebuilt_table"},
};

std::wstring changeScript(const std::string& name)
{
    std::wstring text = transcode::fromUtf8Lenient(testsupport::readTestFile("demo/" + name + ".sql"));
    std::wstring user = L"HR";
    if (text.rfind(L"-- as ", 0) == 0) {
        const std::size_t end = text.find(L'\n');
        user = text.substr(6, end - 6);
        text.erase(0, end + 1);
    }
    return L"SET define ON\nCONNECT " + user + L"/&&" + user + L"_PWD.&&AT_DSN.\nSET define OFF\n" +
           L"WHENEVER SQLERROR EXIT FAILURE\n" + text;
}

/// The unit of the script that starts at the 1-based line: up to its "/" line, or the line alone.
std::wstring unitAt(const std::wstring& script, unsigned line)
{
    std::size_t start = 0;
    for (unsigned number = 1; number < line && start != std::wstring::npos; ++number) {
        start = script.find(L'\n', start);
        if (start != std::wstring::npos)
            ++start;
    }
    if (start == std::wstring::npos)
        return {};
    const std::size_t slash = script.find(L"\n/\n", start);
    return script.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start);
}

/// The row count of each table of the demo's schemas, by qualified name.
std::map<std::wstring, std::wstring> rowCounts(RoundTripDatabase& database, schema::Database& model)
{
    std::map<std::wstring, std::wstring> counts;
    for (const std::wstring& name : kSchemas) {
        schema::Schema* owner = model.getSchema(sql::Identifier(name));
        if (owner == nullptr)
            continue;
        for (const auto& entry : owner->getTables()) {
            const std::wstring table = name + L"." + entry.first.toString();
            counts[table] = database.query(name, L"SELECT COUNT(*) FROM " + table).at(0).at(0);
        }
    }
    return counts;
}

struct Policy {
    const char* name;
    bool fastCopy;
};

// The row loop keeps rows as it does on the smaller corpus; the demo runs under the fast copy (the label's budget).
const Policy kPolicies[] = {{"fastCopy", true}};

class DemoSyncRoundTrip : public ::testing::TestWithParam<std::tuple<DemoChange, Policy>> {};

TEST_P(DemoSyncRoundTrip, bringsTheWorkingDemoToTheChangedOneWithItsRows)
{
    const DemoChange change = std::get<0>(GetParam());
    const Policy policy = std::get<1>(GetParam());
    if (change.gap != nullptr)
        GTEST_SKIP() << change.gap;
    testsupport::TempFolder folder("roundtrip-demo-sync");

    RoundTripSetup base;
    base.copyOf = Demo::get().base();
    RoundTripDatabase referenceDatabase(ORAEMU_LIBRARY_PATH, folder / "reference", kDemoServerType, kSchemas, base);
    const auto changed = referenceDatabase.run(changeScript(change.name));
    ASSERT_EQ(changed.exitLine, 0u) << transcode::toUtf8Lenient(changed.listing);
    const auto reference = [&] { return referenceDatabase.capture(L"SYSTEM", kSchemas, false, CatalogMode::DbaViews); };

    RoundTripSetup rows;
    rows.copyOf = Demo::get().working();
    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", kDemoServerType, kSchemas, rows);
    std::unique_ptr<schema::Database> model = working.capture(L"SYSTEM", kSchemas, false, CatalogMode::DbaViews);
    const auto before = rowCounts(working, *model);
    const std::filesystem::path renames =
        change.renames ? testsupport::testDataPath("demo/" + std::string(change.name) + ".renames.xml")
                       : std::filesystem::path();
    const std::wstring sync =
        testsupport::synchronisationScript(std::move(model), reference(), policy.fastCopy, renames);
    ASSERT_NE(sync, L"");
    const auto result = working.run(sync, testsupport::synchronisationCheck());
    if (change.error != nullptr) {
        // That unit alone fails, with the server's error; written under WHENEVER SQLERROR CONTINUE, it leaves the
        // constraint disabled and the script goes on to its end; every table keeps its rows.
        const std::string failures = testsupport::replayFailures(result);
        EXPECT_EQ(result.exitLine, 0u);
        EXPECT_EQ(std::count(failures.begin(), failures.end(), '\n'), 1) << failures;
        EXPECT_NE(failures.find(change.error), std::string::npos) << failures;
        const unsigned line = static_cast<unsigned>(std::strtoul(failures.c_str(), nullptr, 10));
        EXPECT_NE(unitAt(sync, line).find(change.failsAt), std::wstring::npos)
            << transcode::toUtf8Lenient(unitAt(sync, line));
        EXPECT_EQ(rowCounts(working, *working.capture(L"SYSTEM", kSchemas, false, CatalogMode::DbaViews)), before);
        return;
    }
    EXPECT_EQ(result.exitLine, 0u);
    EXPECT_EQ(testsupport::replayFailures(result), "") << transcode::toUtf8Lenient(sync);

    std::unique_ptr<schema::Database> after = working.capture(L"SYSTEM", kSchemas, false, CatalogMode::DbaViews);
    const auto counts = rowCounts(working, *after);
    EXPECT_EQ(testsupport::roundTripDifferences(reference(), std::move(after), testsupport::cannotComeBack(),
                                                [&](delta::CompareOptions& options) {
                                                    if (change.createsSequence)
                                                        testsupport::ignoreSequenceLastNumbers(options);
                                                }),
              "");
    // Every row of a table that persists (under its new name when renamed) is still there.
    for (const auto& [table, count] : before) {
        std::wstring name = table;
        if (std::string(change.name) == "table_renamed" && name == L"SALES.CUSTOMERS")
            name = L"SALES.CLIENTS";
        const auto found = counts.find(name);
        if (found != counts.end()) {
            EXPECT_EQ(found->second, count) << transcode::toUtf8Lenient(table);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, DemoSyncRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kDemoChanges), ::testing::ValuesIn(kPolicies)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

} // namespace
