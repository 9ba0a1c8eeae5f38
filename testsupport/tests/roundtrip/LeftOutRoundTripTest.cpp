// An object that one side's capture left out for an unsafe inner name (a column, a LOB segment, a partition, a
// cluster key column, a view column) is unknown, never absent: the script neither drops nor creates it, under
// both copy policies, its rows stay, and the script's header names it. A snapshot of that capture gives the same
// script.
#include "capture/DbCapture.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Database.h"
#include "snapshot/SnapshotWriter.h"
#include "snapshot/XmlSerialize.h"
#include "testsupport/RoundTrip.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>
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
/// A name whose second line is a SQL*Plus command.
const std::wstring kBad = L"\"X\n#host touch pwned\"";

struct LeftOutCase {
    const char* name;
    /// The objects as the plain side holds them, then as the side whose capture leaves them out.
    std::vector<std::wstring> plain;
    std::vector<std::wstring> unsafe;
    /// Rows put in on the working side, whichever it is.
    std::vector<std::wstring> rows;
    /// What the header names as left out, and a count of rows that must stand after the script.
    const wchar_t* named;
    const wchar_t* counted;
};

const std::wstring kTable = L"CREATE TABLE t (id NUMBER(6) PRIMARY KEY, v NUMBER";
const std::vector<std::wstring> kTableRows = {L"INSERT INTO t (id, v) VALUES (1, 10)",
                                              L"INSERT INTO t (id, v) VALUES (2, 20)", L"COMMIT"};

const LeftOutCase kCases[] = {
    {"column", {kTable + L")"}, {kTable + L", " + kBad + L" NUMBER)"}, kTableRows, L"Table \"RT\".\"T\"", L"T"},
    {"commented_column",
     {kTable + L", w NUMBER)", L"COMMENT ON COLUMN t.w IS 'plain'"},
     {kTable + L", " + kBad + L" NUMBER)", L"COMMENT ON COLUMN t." + kBad + L" IS 'hostile'"},
     kTableRows,
     L"Table \"RT\".\"T\"",
     L"T"},
    {"lob_segment",
     {kTable + L", c CLOB)"},
     {kTable + L", c CLOB) LOB (c) STORE AS " + kBad},
     kTableRows,
     L"Table \"RT\".\"T\"",
     L"T"},
    {"partition",
     {kTable + L") PARTITION BY RANGE (id) (PARTITION p1 VALUES LESS THAN (MAXVALUE))"},
     {kTable + L") PARTITION BY RANGE (id) (PARTITION " + kBad + L" VALUES LESS THAN (MAXVALUE))"},
     kTableRows,
     L"Table \"RT\".\"T\"",
     L"T"},
    {"cluster_key_column",
     {L"CREATE CLUSTER c (k NUMBER(6))", L"CREATE INDEX c_ix ON CLUSTER c",
      L"CREATE TABLE t (id NUMBER(6) PRIMARY KEY, v NUMBER) CLUSTER c (id)"},
     {L"CREATE CLUSTER c (" + kBad + L" NUMBER(6))", L"CREATE INDEX c_ix ON CLUSTER c",
      L"CREATE TABLE t (id NUMBER(6) PRIMARY KEY, v NUMBER) CLUSTER c (id)"},
     kTableRows,
     L"Cluster \"RT\".\"C\"",
     L"T"},
    {"view_column",
     {L"CREATE TABLE t (id NUMBER(6) PRIMARY KEY, v NUMBER)", L"CREATE VIEW w (id, v) AS SELECT id, v FROM t"},
     {L"CREATE TABLE t (id NUMBER(6) PRIMARY KEY, v NUMBER)",
      L"CREATE VIEW w (id, " + kBad + L") AS SELECT id, v FROM t"},
     kTableRows,
     L"View \"RT\".\"W\"",
     L"W"},
};

void PrintTo(const LeftOutCase& c, std::ostream* out)
{
    *out << c.name;
}

/// Either side may be the one whose capture leaves the object out.
struct Side {
    const char* name;
    bool unsafeReference;
};

void PrintTo(const Side& side, std::ostream* out)
{
    *out << side.name;
}

const Side kSides[] = {{"unsafeReference", true}, {"unsafeWorking", false}};

struct Policy {
    const char* name;
    bool fastCopy;
};

void PrintTo(const Policy& policy, std::ostream* out)
{
    *out << policy.name;
}

const Policy kPolicies[] = {{"fastCopy", true}, {"rowLoop", false}};

/// A difference besides the one left out, so that there is a script to write.
const std::wstring kOtherTable = L"CREATE TABLE other_t (id NUMBER(6))";

std::unique_ptr<schema::Database> captured(RoundTripDatabase& database)
{
    return database.capture(L"SYSTEM", {kSchema}, false, CatalogMode::DbaViews);
}

/// The model saved as a snapshot and read back.
std::unique_ptr<schema::Database> throughSnapshot(const schema::Database& model, const std::filesystem::path& file)
{
    schema::SnapshotSaveSettings settings;
    settings.options = schema::XmlSerialize::kAllSnapshotOptions;
    schema::SnapshotWriter().write(file.wstring(), model, nullptr, settings);
    return testsupport::readSnapshotFile(file);
}

class LeftOutRoundTrip : public ::testing::TestWithParam<std::tuple<LeftOutCase, Side, Policy, Profile>> {};

TEST_P(LeftOutRoundTrip, leavesTheObjectAndItsRowsAndNamesIt)
{
    const auto& [c, side, policy, profile] = GetParam();
    testsupport::TempFolder folder("roundtrip-leftout");

    RoundTripDatabase working(ORAEMU_LIBRARY_PATH, folder / "working", profile.serverType, {kSchema});
    working.execute(kSchema, side.unsafeReference ? c.plain : c.unsafe);
    working.execute(kSchema, c.rows);
    RoundTripDatabase reference(ORAEMU_LIBRARY_PATH, folder / "reference", profile.serverType, {kSchema});
    std::vector<std::wstring> referenceStatements = side.unsafeReference ? c.unsafe : c.plain;
    referenceStatements.push_back(kOtherTable);
    reference.execute(kSchema, referenceStatements);

    std::unique_ptr<schema::Database> workingModel = captured(working);
    std::unique_ptr<schema::Database> referenceModel = captured(reference);
    const schema::Database& leaving = side.unsafeReference ? *referenceModel : *workingModel;
    ASSERT_FALSE(leaving.getLeftOutObjects().empty());

    // The side that left the object out, saved and read back, gives the same script.
    std::unique_ptr<schema::Database> saved = throughSnapshot(leaving, folder / "left-out.xml");
    const std::wstring fromSnapshot =
        side.unsafeReference
            ? testsupport::synchronisationScript(workingModel->clone(), std::move(saved), policy.fastCopy)
            : testsupport::synchronisationScript(std::move(saved), referenceModel->clone(), policy.fastCopy);
    const std::wstring sync =
        testsupport::synchronisationScript(std::move(workingModel), std::move(referenceModel), policy.fastCopy);
    ASSERT_NE(sync, L"");
    EXPECT_EQ(fromSnapshot, sync);

    const std::wstring named =
        std::wstring(c.named) + L" left out of the " + (side.unsafeReference ? L"reference" : L"working") + L" capture";
    EXPECT_NE(sync.find(named), std::wstring::npos) << transcode::toUtf8Lenient(sync);
    EXPECT_EQ(sync.find(L"DROP TABLE T"), std::wstring::npos) << transcode::toUtf8Lenient(sync);

    const auto result = working.run(sync, testsupport::synchronisationCheck());
    EXPECT_EQ(result.exitLine, 0u) << testsupport::replayFailures(result) << transcode::toUtf8Lenient(sync);
    EXPECT_EQ(working.query(kSchema, std::wstring(L"SELECT COUNT(*) FROM ") + c.counted).at(0).at(0), L"2");
    EXPECT_EQ(working.query(kSchema, L"SELECT COUNT(*) FROM other_t").at(0).at(0), L"0");
}

std::vector<std::tuple<LeftOutCase, Side, Policy, Profile>> cases()
{
    std::vector<std::tuple<LeftOutCase, Side, Policy, Profile>> all;
    for (const Profile& profile : kProfiles)
        for (const Policy& policy : kPolicies)
            for (const Side& side : kSides)
                for (const LeftOutCase& c : kCases)
                    all.emplace_back(c, side, policy, profile);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftOutRoundTrip, ::testing::ValuesIn(cases()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name + "_" +
           std::get<2>(info.param).name + "_" + std::get<3>(info.param).name;
});

} // namespace
