// What one side's capture left out is unknown: the comparison pairs nothing with it, with its indexes and
// triggers, nor with the foreign keys of other tables that refer to it; the differences document, the analysis
// log and the script's header name it, a reason read from a file shown escaped.
#include "ddl/DdlOptions.h"
#include "delta/DatabaseDelta.h"
#include "delta/DifferencesDocument.h"
#include "delta/TableDelta.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/View.h"
#include "sync/DbBrenix.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace orvo;
using sql::Identifier;

const Identifier kRt(L"RT");

/// T with an index and a trigger, U with a foreign key to T, and OTHER.
void fullSide(testsupport::ModelBuilder& side)
{
    side.schema(kRt);
    schema::Table& t = side.table(kRt, Identifier(L"T"), {L"ID", L"V"});
    schema::PrimaryKey& key = side.primaryKey(t, Identifier(L"T_PK"), {L"ID"});
    side.index(t, Identifier(L"T_V_IX"), {L"V"});
    side.tableTrigger(t, Identifier(L"T_BI"));
    schema::Table& u = side.table(kRt, Identifier(L"U"), {L"ID", L"T_ID"});
    side.foreignKey(u, Identifier(L"U_T_FK"), {L"T_ID"}, &key);
    side.table(kRt, Identifier(L"OTHER"), {L"ID"});
}

/// The side whose capture left T out, and so U's foreign key; it also lacks OTHER, a real difference.
void leavingSide(testsupport::ModelBuilder& side)
{
    side.schema(kRt);
    side.table(kRt, Identifier(L"U"), {L"ID", L"T_ID"});
    side.database().addLeftOutObject({L"Table", kRt, Identifier(L"T"), L"a column name holds a control character."});
    // A reason as a crafted snapshot may bring it: the reader shows it escaped, the writers show it so again.
    side.database().addLeftOutObject({L"View", kRt, Identifier(L"W"), L"one\n#host touch pwned"});
    side.database().addLeftOutObject(
        {L"Constraint", kRt, Identifier(L"U_T_FK"), L"the key it references is left out."});
}

struct SideCase {
    const char* name;
    bool leftOutOnReference;
};

class LeftOutCompare : public ::testing::TestWithParam<SideCase> {};

TEST_P(LeftOutCompare, pairsNothingWithWhatWasLeftOutAndNamesIt)
{
    const bool onReference = GetParam().leftOutOnReference;
    testsupport::DeltaFixture fixture;
    fullSide(onReference ? fixture.working() : fixture.reference());
    leavingSide(onReference ? fixture.reference() : fixture.working());
    const delta::DatabaseDelta* result = fixture.compare();
    ASSERT_NE(result, nullptr);

    // Only OTHER differs: T is neither absent nor extra, and U is equal without its foreign key.
    const auto& oneSided = onReference ? result->getAbsentTables() : result->getExtraTables();
    ASSERT_EQ(oneSided.size(), 1u);
    EXPECT_EQ(oneSided.front()->getName(), Identifier(L"OTHER"));
    EXPECT_TRUE((onReference ? result->getExtraTables() : result->getAbsentTables()).empty());
    EXPECT_TRUE(result->getTableDeltas().empty());

    std::wostringstream document;
    delta::writeDifferencesDocument(document, 2, *result, false, L"");
    const std::wstring side = onReference ? L"reference" : L"working";
    const std::wstring text = document.str();
    const std::size_t archive = text.find(L"archive-type=\"" + side + L"\"");
    ASSERT_NE(archive, std::wstring::npos);
    const std::size_t listed =
        text.find(L"<left-out kind=\"Table\" owner=\"RT\" name=\"T\" reason=\"a column name holds a control "
                  L"character.\" />");
    EXPECT_GT(listed, archive) << std::string(text.begin(), text.end());
    EXPECT_LT(listed, text.find(L"</database-archive>", archive));

    std::wostringstream log;
    std::wostringstream out;
    ASSERT_NO_THROW({
        delta::DbBrenix analysis(log, 2, *result, fixture.deltaOptions(), nullptr, schema::DdlOptions(1, 1),
                                 delta::SyncAnalysisOptions());
        analysis.writeSyncScript(out, delta::SyncScriptOptions());
    });
    const std::wstring script = out.str();
    const std::wstring header = script.substr(0, script.find(L"/* -- "));
    const std::wstring named = L"WARNING: Table \"RT\".\"T\" left out of the " + side +
                               L" capture: a column name holds a control character. The script leaves it untouched.";
    EXPECT_NE(header.find(named), std::wstring::npos) << std::string(script.begin(), script.end());
    EXPECT_NE(log.str().find(named), std::wstring::npos);
    EXPECT_NE(header.find(L"View \"RT\".\"W\" left out of the " + side + L" capture: one<U+000A>#host"),
              std::wstring::npos);
    EXPECT_EQ(script.find(L"DROP TABLE"), std::wstring::npos);
    testsupport::SqlPlusCheckOptions rules;
    rules.frameRules = true;
    rules.wholeScript = true;
    const testsupport::SqlPlusCheckResult checked = testsupport::checkSqlPlusScript(script, rules);
    EXPECT_TRUE(checked.problems.empty()) << testsupport::describeProblems(checked);
}

TEST(LeftOutParts, aClusterIndexAndAViewTriggerLeftOutAreNotCompared)
{
    testsupport::DeltaFixture fixture;
    fixture.reference().schema(kRt);
    fixture.reference().view(kRt, Identifier(L"V"), L"SELECT 1 FROM dual", {L"X"});
    fixture.working().schema(kRt);
    schema::View& view = fixture.working().view(kRt, Identifier(L"V"), L"SELECT 1 FROM dual", {L"X"});
    fixture.working().viewTrigger(view, Identifier(L"V_IOI"));
    schema::Cluster& working = fixture.working().cluster(kRt, Identifier(L"C"), {L"K"});
    fixture.working().clusterIndex(working, Identifier(L"C_IX"));
    fixture.reference().cluster(kRt, Identifier(L"C"), {L"K"});
    fixture.reference().database().addLeftOutObject({L"Index", kRt, Identifier(L"C_IX"), L"a tablespace name"});
    fixture.reference().database().addLeftOutObject({L"Trigger", kRt, Identifier(L"V_IOI"), L"one of its names"});
    fixture.reference().table(kRt, Identifier(L"OTHER"), {L"ID"});
    const delta::DatabaseDelta* result = fixture.compare();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->getClusterDeltas().empty());
    EXPECT_TRUE(result->getViewDeltas().empty());
    EXPECT_EQ(result->getExtraTables().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EitherSide, LeftOutCompare,
                         ::testing::Values(SideCase{"onReference", true}, SideCase{"onWorking", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
