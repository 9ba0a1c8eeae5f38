// The primary analysis end to end: the whole log over small comparisons, with a fixed clock, and the
// capability table's labels against the generator's queries.
#include "DecisionCases.h"

#include "dbi/GregorianCalendar.h"
#include "ddl/DdlGenerator.h"
#include "delta/DatabaseDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/Cluster.h"
#include "schema/Database.h"
#include "schema/Library.h"
#include "schema/Table.h"
#include "schema/TableOrgExternal.h"
#include "schema/TableOrgTemp.h"
#include "testsupport/CaseTable.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace primary_analysis_test {
namespace {

using namespace orvo;
using delta::DbBrenix;
using sql::Identifier;
using testsupport::DeltaFixture;
using testsupport::RecordingDdlGenerator;
using SetUp = std::function<void(delta::SyncAnalysisOptions&, RecordingDdlGenerator&)>;

const Identifier kS(L"S");
const Identifier kT(L"T");
// One file holds the expected text of every case in this suite, keyed by the case name.
const char* const kGolden = "primary_analysis.txt";

// Handed to the analysis as its clock. It gives the same instant however often it is called, so
// each rendered time in a log has the same text and can be found by a plain search.
dbi::Timestamp fixedTime()
{
    return dbi::GregorianCalendar::getInstance().parseTimestamp(L"2026-12-15T08:00:00+00:00");
}

// The whole log of the analysis with a 9.2 recording generator, the fixed time written as "@TIME@".
std::wstring analysisLog(const delta::DatabaseDelta& result, const delta::DeltaOptions& deltaOptions,
                         const SetUp& setUp)
{
    // The generator is created here rather than by the caller because the analysis takes ownership
    // of it; the set-up only borrows it by reference.
    auto generator = std::make_unique<RecordingDdlGenerator>(L"ORACLE", L"9.2.0.8");
    delta::SyncAnalysisOptions options;
    options.clock = fixedTime;
    // The set-up must run before the analysis is constructed: afterwards the generator has been
    // moved away, and the log read below has already been written by the constructor. It may also
    // replace the clock set just above.
    if (setUp) {
        setUp(options, *generator);
    }
    std::wostringstream log;
    // Constructing the object is the whole run. No method is called on it, and the log stream is
    // read straight afterwards.
    const DbBrenix analysis(log, 2, result, deltaOptions, deltaOptions.getSchemaMappings(), std::move(generator),
                            options);
    // The fixed time is rendered through a wide stream, so the text to look for is whatever form
    // the timestamp's own output operator gives, and no format is spelled out here.
    std::wostringstream time;
    time << fixedTime();
    std::wstring text = log.str();
    // The search resumes where the placeholder was just written. This ends only because the
    // rendered time is not empty and does not occur inside "@TIME@"; an empty text would match at
    // the same place forever.
    for (std::size_t at = text.find(time.str()); at != std::wstring::npos; at = text.find(time.str(), at)) {
        text.replace(at, time.str().size(), L"@TIME@");
    }
    return text;
}

// The delta is built directly from the two databases of a fresh fixture, without running a
// comparison. It is given pointers into the fixture, so the fixture is declared first and outlives
// it; the log is returned as a string and needs neither.
std::wstring emptyDeltaLog(const SetUp& setUp)
{
    DeltaFixture fixture;
    const delta::DatabaseDelta empty(&fixture.workingDatabase(), &fixture.referenceDatabase(), &fixture.deltaOptions());
    return analysisLog(empty, fixture.deltaOptions(), setUp);
}

struct PrimaryCase {
    // Serves both as the key into the golden file and as the test's name in GoogleTest, so it must
    // be unique and made only of letters, digits and underscores.
    std::string name;
    /// Builds both models; none for an empty delta, whose log is checked whole.
    std::function<void(DeltaFixture&)> build;
    // Left null, the analysis runs with its default options, apart from the clock, and with the
    // recording generator as constructed.
    SetUp setUp = nullptr;
    /// The folder of two snapshot files, working.xml and reference.xml, read in place of `build`; the
    /// reference schema NEW stands for the working OLD.
    const char* snapshots = nullptr;
};

// Needs a case that has either a folder or a builder. When a folder is given, the builder is not
// called at all. A case with neither must not come here, as calling an empty std::function throws;
// the test sends such a case to emptyDeltaLog() instead.
std::unique_ptr<DeltaFixture> fixtureOf(const PrimaryCase& c)
{
    if (c.snapshots == nullptr) {
        auto fixture = std::make_unique<DeltaFixture>();
        c.build(*fixture);
        return fixture;
    }
    const std::string folder = std::string(c.snapshots) + "/";
    // The working snapshot comes first and the reference second; swapping them would reverse the
    // direction of every difference.
    auto fixture = std::make_unique<DeltaFixture>(
        testsupport::readSnapshotFile(testsupport::testDataPathIn(ORVO_TEST_DATA_DIR, folder + "working.xml")),
        testsupport::readSnapshotFile(testsupport::testDataPathIn(ORVO_TEST_DATA_DIR, folder + "reference.xml")));
    // The mapping is in place before the caller runs the comparison, and analysisLog() later
    // passes the mappings of the same fixture's options to the analysis.
    fixture->mapSchema(Identifier(L"OLD"), Identifier(L"NEW"));
    return fixture;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PrimaryCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const PrimaryCase& c, std::ostream* out)
{
    *out << c.name;
}

// File name and validity are the same for each call, so two libraries made here can differ only in
// name and in being dynamic.
void library(schema::Database& database, const wchar_t* name, bool dynamic)
{
    schema::Library* created = database.createLibrary(kS, Identifier(name));
    created->setDynamic(dynamic);
    created->setFileName(L"/lib/x.so");
    created->setValid(true);
}

// The three settings belong together: duration, the fate of the rows, and an organization object
// of the matching kind. The organization is passed as a raw pointer that nothing here deletes.
void temporary(schema::Table& table, bool preserveRows)
{
    table.setDuration(schema::duration::kGlobalTemporary);
    table.setPreserveRows(preserveRows);
    table.setOrganization(new schema::TableOrgTemp());
}

// S.C (indexed) with C_T1 and C_T2 in the working model; the reference lacks C_T1.
void clusterLosesATable(DeltaFixture& f)
{
    for (testsupport::ModelBuilder* model : {&f.working(), &f.reference()}) {
        model->schema(kS);
        schema::Cluster& cluster = model->cluster(kS, Identifier(L"C"), {L"K"});
        model->clusterIndex(cluster, Identifier(L"C_IX"));
        // Comparing the address tells which side is being built. C_T1 goes into the working model
        // alone, so it counts as dropped, while C_T2 stands on both sides and is the table that
        // remains in the cluster.
        if (model == &f.working()) {
            model->clusteredTable(cluster, kS, Identifier(L"C_T1"), {L"K", L"V"});
        }
        model->clusteredTable(cluster, kS, Identifier(L"C_T2"), {L"K", L"V"});
    }
}

// Built once, on the first call. A new row also needs an entry under its name in the golden file,
// or the test stops at the lookup.
const std::vector<PrimaryCase>& primaryCases()
{
    static const std::vector<PrimaryCase> cases = {
        {"emptyDelta", nullptr},
        {"onlyStaticLibrariesDiffer",
         [](DeltaFixture& f) {
             // The schema is created on both sides so that it is no difference itself and the two
             // libraries are all that is left to compare.
             f.working().schema(kS);
             f.reference().schema(kS);
             library(f.workingDatabase(), L"OLD_LIB", false);
             library(f.referenceDatabase(), L"NEW_LIB", false);
         }},
        {"globalTemporaryWorkingTableRebuilt",
         [](DeltaFixture& f) {
             auto [w, r] = f.bothTables(kS, kT, {L"ID"});
             // Both tables are global temporary and have the same column; only the preserving of
             // rows differs, false in the working model and true in the reference.
             temporary(*w, false);
             temporary(*r, true);
         }},
        {"persistentTableBecomesExternal",
         [](DeltaFixture& f) {
             auto [w, r] = f.bothTables(kS, kT, {L"ID"});
             auto organization = std::make_unique<schema::TableOrgExternal>();
             organization->setDriverTypeName(Identifier(L"ORACLE_LOADER"));
             organization->setDefaultDirName(Identifier(L"DATA_DIR"));
             // Only the reference table is given an external organization; the working one keeps
             // what bothTables() made. The setter takes a raw pointer, hence the release().
             r->setOrganization(organization.release());
         }},
        // The policy passed is ANY; a target that cannot drop a cluster with its tables makes it NEVER.
        {"neverWithoutDropClusterIncludingTables", clusterLosesATable,
         [](auto&, auto& generator) {
             // This case and the next build the same models, so whatever differs between their two
             // golden texts comes from this single answer.
             generator.setCapability(&schema::DdlGenerator::canDropClusterIncludingTables, false);
         }},
        {"anyWithDropClusterIncludingTables", clusterLosesATable},
        // Every analysed kind dropped, created and changed, a cluster escalated for its dropped table.
        {"everyKindFromSnapshots", nullptr, nullptr, "every_kind"},
    };
    return cases;
}

class PrimaryAnalysisTest : public ::testing::TestWithParam<PrimaryCase> {};

// An empty delta is compared with its golden text in full; a built or loaded one goes through the
// fixture's comparison and is compared from the options table onwards. Changes to the capability
// table therefore touch one golden text and not all of them.
TEST_P(PrimaryAnalysisTest, logMatchesTheGolden)
{
    const PrimaryCase& c = GetParam();
    std::wstring log;
    if (!c.build && c.snapshots == nullptr) {
        log = emptyDeltaLog(c.setUp);
    } else {
        // The fixture is kept alive until the log is written, since the result is a plain pointer
        // obtained from it and the options are held by reference.
        const std::unique_ptr<DeltaFixture> fixture = fixtureOf(c);
        const delta::DatabaseDelta* result = fixture->compare();
        ASSERT_NE(result, nullptr);
        log = analysisLog(*result, fixture->deltaOptions(), c.setUp);
        // The capability table is the empty delta's; these cases start at the options table.
        const std::size_t options = log.find(L"Analysis Options\n");
        // Without this check a missing heading would go on to the cut below with a position that
        // means "not found".
        ASSERT_NE(options, std::wstring::npos);
        // Cuts at the start of the heading's line, keeping any indentation. In "X\n  Analysis
        // Options\n" the heading is found at 4 and the line break before it at 1, so two
        // characters go. With the heading on the very first line, rfind gives npos, adding 1 wraps
        // to 0, and nothing is erased.
        log.erase(0, log.rfind(L'\n', options) + 1);
    }
    const auto expected = testsupport::readCaseTable(kGolden);
    const auto found = expected.find(c.name);
    // Stops here when the golden file has no such entry, because the next line dereferences the
    // iterator.
    ASSERT_NE(found, expected.end()) << "no golden text for " << c.name;
    EXPECT_EQ(transcode::toUtf8Lenient(log), found->second);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrimaryAnalysisTest, ::testing::ValuesIn(primaryCases()),
                         [](const auto& info) { return info.param.name; });

using Capability = RecordingDdlGenerator::Capability;

// Ties a query of the generator to the text that its row shows before ": Yes".
struct Labelled {
    Capability query;
    const wchar_t* label;
};

// The labels of the generator's capabilities, in the generator's interface order.
const std::vector<Labelled>& labelledCapabilities()
{
    // The tests look at each row by itself, so neither a wrong order here nor a changed order in
    // the log makes them fail.
    static const std::vector<Labelled> labelled = {
        {&schema::DdlGenerator::canAddColumn, L"Add Table Column"},
        {&schema::DdlGenerator::canAddColumns, L"Add Multiple Table Columns"},
        {&schema::DdlGenerator::canAddColumnWithDefault, L"Add Table Column With Default"},
        {&schema::DdlGenerator::canAddNotNullColumn, L"Add Not Null With New Column"},
        {&schema::DdlGenerator::canDropColumn, L"Drop Table Column"},
        {&schema::DdlGenerator::canDropColumns, L"Drop Multiple Table Columns"},
        {&schema::DdlGenerator::canDropColumnCascade, L"Drop Table Column Cascade"},
        {&schema::DdlGenerator::canSetColumnUnused, L"Mark Table Column Unused"},
        {&schema::DdlGenerator::canRenameColumn, L"Rename Table Column"},
        {&schema::DdlGenerator::canRenameClusteredColumn, L"Rename Clustered Table Column"},
        {&schema::DdlGenerator::canReorderColumns, L"Reorder Table Column"},
        {&schema::DdlGenerator::canAlterColumnType, L"Alter Table Column Data Type"},
        {&schema::DdlGenerator::canAddColumnDefault, L"Add Table Column Default"},
        {&schema::DdlGenerator::canAlterColumnDefault, L"Alter Table Column Default"},
        {&schema::DdlGenerator::canDropColumnDefault, L"Drop Table Column Default"},
        {&schema::DdlGenerator::canAddClusteredColumnDefault, L"Add Clustered Column Default"},
        {&schema::DdlGenerator::canAlterClusteredColumnDefault, L"Alter Clustered Column Default"},
        {&schema::DdlGenerator::canDropClusteredColumnDefault, L"Drop Clustered Column Default"},
        {&schema::DdlGenerator::canRenameDatabaseLink, L"Rename Database Link"},
        {&schema::DdlGenerator::canRenameLibrary, L"Rename Library"},
        {&schema::DdlGenerator::canRenameSynonym, L"Rename Synonym"},
        {&schema::DdlGenerator::canRenameSequence, L"Rename Sequence"},
        {&schema::DdlGenerator::canRenameCluster, L"Rename Cluster"},
        {&schema::DdlGenerator::canRenameTable, L"Rename Table"},
        {&schema::DdlGenerator::canRenameView, L"Rename View"},
        {&schema::DdlGenerator::canRenameMatView, L"Rename Materialized View"},
        {&schema::DdlGenerator::canRenameIndex, L"Rename Index"},
        {&schema::DdlGenerator::canRenameConstraint, L"Rename Constraint"},
        {&schema::DdlGenerator::canRenameTrigger, L"Rename Trigger"},
        {&schema::DdlGenerator::canRenameProgramUnit, L"Rename PU"},
        {&schema::DdlGenerator::canRenameUdt, L"Rename UDT"},
        {&schema::DdlGenerator::canAddNotNullConstraint, L"Add Not-Null constraint"},
        {&schema::DdlGenerator::canDropNotNullConstraint, L"Drop Not-Null constraint"},
        {&schema::DdlGenerator::canDropNotNullByIdentity, L"Drop Not-Null By Identity"},
        {&schema::DdlGenerator::canDropCheckConstraint, L"Drop Check constraint"},
        {&schema::DdlGenerator::canDropPrimaryKey, L"Drop Primary-Key constraint"},
        {&schema::DdlGenerator::canDropPrimaryKeyByIdentity, L"Drop Primary-Key By Identity"},
        {&schema::DdlGenerator::canDropUniqueKey, L"Drop Unique-Key constraint"},
        {&schema::DdlGenerator::canDropUniqueKeyByIdentity, L"Drop Unique-Key By Identity"},
        {&schema::DdlGenerator::canDropForeignKey, L"Drop Foreign-Key constraint"},
        {&schema::DdlGenerator::canAlterNotNullState, L"Alter Not-Null constraint status"},
        {&schema::DdlGenerator::canAlterNotNullByIdentity, L"Alter Not-Null By Identity"},
        {&schema::DdlGenerator::canAlterCheckState, L"Alter Check constraint status"},
        {&schema::DdlGenerator::canAlterPrimaryKeyState, L"Alter Primary-Key status"},
        {&schema::DdlGenerator::canAlterPrimaryKeyByIdentity, L"Alter Primary-Key By Identity"},
        {&schema::DdlGenerator::canAlterUniqueKeyState, L"Alter Unique-Key status"},
        {&schema::DdlGenerator::canAlterUniqueKeyByIdentity, L"Alter Unique-Key By Identity"},
        {&schema::DdlGenerator::canAlterForeignKeyState, L"Alter Foreign-Key status"},
        {&schema::DdlGenerator::canAlterUpdateRule, L"Alter Ref Update Action"},
        {&schema::DdlGenerator::canAlterDeleteRule, L"Alter Ref Delete Action"},
        {&schema::DdlGenerator::canAlterMatchType, L"Alter Ref Match Type"},
        {&schema::DdlGenerator::canAlterNotNullDeferrability, L"Alter Not-Null Deferrability"},
        {&schema::DdlGenerator::canAlterCheckDeferrability, L"Alter Check Deferrability"},
        {&schema::DdlGenerator::canAlterPrimaryKeyDeferrability, L"Alter Primary-Key Deferrability"},
        {&schema::DdlGenerator::canAlterUniqueKeyDeferrability, L"Alter Unique-Key Deferrability"},
        {&schema::DdlGenerator::canAlterForeignKeyDeferrability, L"Alter Foreign-Key Deferrability"},
        {&schema::DdlGenerator::canAlterNotNullInitialState, L"Alter Not-Null Initial Defer State"},
        {&schema::DdlGenerator::canAlterCheckInitialState, L"Alter Check Initial Defer State"},
        {&schema::DdlGenerator::canAlterPrimaryKeyInitialState, L"Alter Primary-Key Initial Defer State"},
        {&schema::DdlGenerator::canAlterUniqueKeyInitialState, L"Alter Unique-Key Initial Defer State"},
        {&schema::DdlGenerator::canAlterForeignKeyInitialState, L"Alter Foreign-Key Initial Defer State"},
        {&schema::DdlGenerator::canRebuildIndex, L"Rebuild Index"},
        {&schema::DdlGenerator::canDisableUniqueKeyCascade, L"Disable UK Cascade"},
        {&schema::DdlGenerator::canDropUniqueKeyCascade, L"Drop UK Cascade"},
        {&schema::DdlGenerator::canDropTableCascade, L"Drop Table Cascade"},
        {&schema::DdlGenerator::canDropClusterIncludingTables, L"Drop Cluster Including Tables"},
        {&schema::DdlGenerator::canDropClusterCascade, L"Drop Cluster Cascade"},
        {&schema::DdlGenerator::canModifyUdt, L"Modify UDT"},
        {&schema::DdlGenerator::canKeepSupportingIndex, L"Keep Supporting Index"},
        {&schema::DdlGenerator::canNameSupportingIndex, L"Name Supporting Index"},
        {&schema::DdlGenerator::canQualifySupportingIndex, L"Qualify Supporting Index"},
        {&schema::DdlGenerator::canDirectLoadInsert, L"Direct Load Insert"},
        {&schema::DdlGenerator::canDropUniqueKeyWithForeignIndex, L"Drop UK With Foreign Index"},
    };
    return labelled;
}

// Queries that add no "Yes" row to the log even when they are the only ones answering yes. A new
// capability belongs either here or in labelledCapabilities(), never in both.
const std::vector<Capability>& unlabelledCapabilities()
{
    static const std::vector<Capability> unlabelled = {
        &schema::DdlGenerator::canSetNotNullState, &schema::DdlGenerator::isReservedCapability31,
        &schema::DdlGenerator::isReservedCapability33, &schema::DdlGenerator::canDropKeyWithoutDisable};
    return unlabelled;
}

// The labels of the capability rows that answer "Yes", from the row after "Target Server" to the empty line.
std::vector<std::wstring> yesLabels(const std::wstring& log)
{
    std::vector<std::wstring> labels;
    // The log must contain "Target Server: "; if it did not, substr() would throw
    // std::out_of_range and the test would fail with that exception.
    std::wistringstream lines(log.substr(log.find(L"Target Server: ")));
    std::wstring line;
    // Drops the "Target Server" line itself, so that its value cannot be taken for a capability
    // row.
    std::getline(lines, line);
    while (std::getline(lines, line) && !line.empty()) {
        if (line.ends_with(L": Yes")) {
            // Strips the indentation and the five characters of ": Yes". For "  Rename Table:
            // Yes", 19 characters with 2 leading spaces, it takes 19 - 5 - 2 = 12 characters from
            // position 2, which is "Rename Table".
            labels.push_back(line.substr(line.find_first_not_of(L' '), line.size() - 5 - line.find_first_not_of(L' ')));
        }
    }
    return labels;
}

// The query is captured by value, as the returned function runs after this call has ended. Each
// capability is set explicitly, the others to false, so the recording generator's own defaults
// have no influence on the result.
SetUp onlyAnswersYes(Capability query)
{
    return [=](auto&, RecordingDdlGenerator& generator) {
        for (Capability each : RecordingDdlGenerator::capabilities()) {
            generator.setCapability(each, each == query);
        }
    };
}

TEST(PrimaryAnalysisCapabilityTest, everyLabelledCapabilityStandsOnceUnderItsLabel)
{
    for (const Labelled& each : labelledCapabilities()) {
        // Comparing with a list of exactly one label catches a missing row, a row printed twice, a
        // wrong label and a second row that reacts to the same query. Each pass runs a complete
        // analysis of an empty delta, and the streamed label tells which row failed.
        EXPECT_EQ(yesLabels(emptyDeltaLog(onlyAnswersYes(each.query))), std::vector<std::wstring>{each.label})
            << transcode::toUtf8Lenient(each.label);
    }
}

TEST(PrimaryAnalysisCapabilityTest, unlabelledCapabilitiesStandNowhere)
{
    for (Capability each : unlabelledCapabilities()) {
        EXPECT_TRUE(yesLabels(emptyDeltaLog(onlyAnswersYes(each))).empty());
    }
}

// Starts from the generator's own list, which the two tests above cannot do: they visit only what
// the tables here contain and would not notice a capability absent from both.
TEST(PrimaryAnalysisCapabilityTest, everyCapabilityOfTheGeneratorIsLabelledOrKnownUnlabelled)
{
    for (Capability each : RecordingDdlGenerator::capabilities()) {
        int found = 0;
        for (const Labelled& labelled : labelledCapabilities()) {
            found += labelled.query == each ? 1 : 0;
        }
        for (Capability unlabelled : unlabelledCapabilities()) {
            found += unlabelled == each ? 1 : 0;
        }
        // The count must be exactly 1. A capability in neither table gives 0, and one listed twice
        // or in both gives 2; canRenameTable, for example, counts 1 from the labelled table and 0
        // from the other.
        EXPECT_EQ(found, 1);
    }
}

} // namespace
} // namespace primary_analysis_test
