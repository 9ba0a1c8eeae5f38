/*
 * Checks the log helpers of DbBrenix and the state of a constructed analysis. The first tests call
 * static or free functions with at most a string stream, so they need no models. The next ones
 * change one column in a pair of models, compare them and build the analysis from the delta, which
 * has to be non-null before it can be dereferenced. The last test needs no comparison and reads
 * the cluster key positions straight from the model's columns.
 */
#include "DecisionCases.h"

#include "dbi/GregorianCalendar.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"
#include "schema/NumericDataType.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "testsupport/DeltaFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

using namespace orvo;
using delta::DbBrenix;
using sql::Identifier;

TEST(AnalysisLogTest, tableRowRightAlignsTheLabelInFortyEightColumnsEvenAfterLeftAdjustment)
{
    // The stream starts with left adjustment and a star as fill, so the expected blanks on the
    // left show that the writer sets both itself. The padding brings each label to 48 columns: 32
    // + 16 for "Add Table Column", 33 + 15 for "Target Database", 41 + 7 for "Nothing". Only the
    // first part of the heading is padded, so the rest of it runs past column 48. A null value
    // leaves the text after the colon empty.
    std::wostringstream out;
    out.setf(std::ios_base::left, std::ios_base::adjustfield);
    out.fill(L'*');
    DbBrenix::writeTableRowFlag(out, L"Add Table Column", true);
    DbBrenix::writeTableRow(out, L"Target Database", L" Server Capabilities", L"");
    DbBrenix::writeTableRow(out, L"Nothing", nullptr);
    EXPECT_EQ(out.str(), std::wstring(32, L' ') + L"Add Table Column: Yes\n" + std::wstring(33, L' ') +
                             L"Target Database Server Capabilities\n" + std::wstring(41, L' ') + L"Nothing: \n");
}

TEST(AnalysisLogTest, tableRowNeverCutsALongerLabel)
{
    // At 50 characters the label is two longer than the column. The width is a minimum, so the
    // label comes out whole and without a leading blank.
    const std::wstring label(50, L'L');
    std::wostringstream out;
    DbBrenix::writeTableRowText(out, label.c_str(), L"v");
    EXPECT_EQ(out.str(), label + L": v\n");
}

TEST(AnalysisLogTest, indentWritesTwoBlanksPerLevelAndOneForLevelZero)
{
    std::wostringstream out;
    // A width left over from earlier output must not widen the indent or the bar after it. Level 3
    // gives six blanks, while level 0 still gives one.
    out.width(10);
    DbBrenix::writeIndent(out, 0);
    out << L'|';
    DbBrenix::writeIndent(out, 3);
    out << L'|';
    EXPECT_EQ(out.str(), L" |      |");
}

TEST(AnalysisLogTest, policyNamesFollowTheirValues)
{
    EXPECT_STREQ(delta::getClusterEscalationPolicyName(delta::ClusterEscalationPolicy::kNever), L"NEVER");
    EXPECT_STREQ(delta::getClusterEscalationPolicyName(delta::ClusterEscalationPolicy::kAny), L"ANY");
    EXPECT_STREQ(delta::getClusterEscalationPolicyName(delta::ClusterEscalationPolicy::kMajority), L"MAJORITY");
    EXPECT_STREQ(delta::getClusterEscalationPolicyName(delta::ClusterEscalationPolicy::kAll), L"ALL");
    // Pins the number as well as the name, so renumbering the policies fails here even if the
    // names still match.
    EXPECT_EQ(static_cast<int>(delta::ClusterEscalationPolicy::kAll), 3);
}

// A pair of tables differing in one column, so that the comparison gives a delta.
void oneColumnDiffers(testsupport::DeltaFixture& fixture)
{
    auto [working, reference] = fixture.bothTables(Identifier(L"S"), Identifier(L"T"), {L"ID"});
    // NUMBER(10,0) in the working model against NUMBER(12,0) in the reference is a pure widening.
    // The generator test relies on this when it expects a modified table and no rebuild.
    fixture.working().column(*working, Identifier(L"C"),
                             new schema::NumericDataType(schema::datatype::kNumber, 10, 0, {}), true);
    fixture.reference().column(*reference, Identifier(L"C"),
                               new schema::NumericDataType(schema::datatype::kNumber, 12, 0, {}), true);
}

TEST(AnalysisObjectTest, timestampedLineUsesTheClock)
{
    testsupport::DeltaFixture fixture;
    oneColumnDiffers(fixture);
    const auto analysis = sync::testing::analyse(fixture, sync::testing::kOracle92, [](auto& options, auto&) {
        // A fixed clock makes the logged time predictable; the expected text below is formatted
        // from the same timestamp, so the test does not depend on how a timestamp is printed.
        options.clock = [] {
            return dbi::GregorianCalendar::getInstance().parseTimestamp(L"2026-12-15T08:00:00+00:00");
        };
    });
    analysis->object->writeTimestampedLine(analysis->log, L"Analysis of primary database differences completed.");
    std::wostringstream time;
    time << dbi::GregorianCalendar::getInstance().parseTimestamp(L"2026-12-15T08:00:00+00:00");
    // The whole log is compared, including the line break in front, so it must hold nothing but
    // this line.
    EXPECT_EQ(analysis->log.str(), L"\n" + time.str() + L": Analysis of primary database differences completed.\n");
}

TEST(AnalysisObjectTest, createsTheGeneratorOfTheWorkingServer)
{
    testsupport::DeltaFixture fixture;
    fixture.setWorkingVersion(L"8.0.6");
    oneColumnDiffers(fixture);
    const delta::DatabaseDelta* result = fixture.compare();
    ASSERT_NE(result, nullptr);
    std::wostringstream log;
    const DbBrenix analysis(log, 2, *result, fixture.deltaOptions(), nullptr, schema::DdlOptions(1, 1),
                            delta::SyncAnalysisOptions());
    // The expected name comes from the same factory, given the type and version that the working
    // database should supply.
    std::unique_ptr<schema::DdlGenerator> expected(
        schema::DdlGenerator::create(schema::DdlOptions(1, 1), L"ORACLE", L"8.0.6", nullptr));
    EXPECT_EQ(analysis.generator().getServerName(), expected->getServerName());
    EXPECT_EQ(analysis.getServerVersion(), L"8.0.6");
    // The widened column is altered in place.
    EXPECT_EQ(analysis.lists().modifyTables.size(), 1u);
    EXPECT_TRUE(analysis.lists().rebuildTables.empty());
    EXPECT_EQ(analysis.lists().recreatedTableCount, 0);
}

TEST(AnalysisObjectTest, unknownServerTypeThrowsTheFactorysMessageWithNothingLogged)
{
    testsupport::DeltaFixture fixture;
    oneColumnDiffers(fixture);
    fixture.workingDatabase().setServerType(L"NOSUCH");
    const delta::DatabaseDelta* result = fixture.compare();
    ASSERT_NE(result, nullptr);
    // The factory is called directly first to learn its message. The check that it is not empty
    // keeps the later comparison from passing when the factory did not throw at all.
    std::string factoryMessage;
    try {
        std::unique_ptr<schema::DdlGenerator>(
            schema::DdlGenerator::create(schema::DdlOptions(1, 1), L"NOSUCH", L"", nullptr));
    } catch (const std::runtime_error& error) {
        factoryMessage = error.what();
    }
    ASSERT_FALSE(factoryMessage.empty());
    std::wostringstream log;
    try {
        DbBrenix analysis(log, 2, *result, fixture.deltaOptions(), nullptr, schema::DdlOptions(1, 1),
                          delta::SyncAnalysisOptions());
        FAIL() << "constructed";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), factoryMessage);
    }
    // The generator has to be created before the constructor writes its first log line, otherwise
    // a failed construction would leave a partial log.
    EXPECT_TRUE(log.str().empty());
}

TEST(AnalysisObjectTest, clusterKeyPositionIsTheColumnsPlaceInTheClusterKey)
{
    testsupport::ModelBuilder model;
    auto& cluster = model.cluster(Identifier(L"S"), Identifier(L"CL"), {L"K1", L"K2"});
    auto& clustered = model.clusteredTable(cluster, Identifier(L"S"), Identifier(L"T"), {L"K1", L"K2", L"V"});
    auto& heap = model.table(Identifier(L"S"), Identifier(L"H"), {L"K1"});
    auto position = [](const schema::Table& table, const wchar_t* name) {
        const auto* column =
            dynamic_cast<const schema::TableColumn*>(table.getColumns().getColumnByName(Identifier(name)));
        return column->getClusterKeyPosition();
    };
    // Positions count from 1, so K2 is 2, and 0 means that the column is no part of a cluster key.
    // The heap table's K1 gives 0 although it shares its name with a key column of the cluster.
    EXPECT_EQ(position(clustered, L"K2"), 2u);
    EXPECT_EQ(position(clustered, L"V"), 0u);
    EXPECT_EQ(position(heap, L"K1"), 0u);
}

} // namespace
