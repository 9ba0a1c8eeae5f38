// Renames in the synchronisation script: re-built tables under temporary names, the object renames of the
// comparison, and the rename writer for constraints, indexes and database links.
#include "RenameAndClusterCases.h"

#include "dbi/Timestamp.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "delta/DatabaseDelta.h"
#include "delta/DbLinkDelta.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/UkDelta.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Index.h"
#include "schema/NumericDataType.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableOrgIot.h"
#include "schema/UniqueKey.h"
#include "sync/ConstraintNameIndex.h"
#include "sync/RenameWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace rename_section_test {
namespace {

using namespace orvo;
using sync::testing::number;
using namespace orvo::sync::testing;
using sql::Identifier;
using testsupport::ConstraintState;
using testsupport::DeltaFixture;
using testsupport::ModelBuilder;
using testsupport::RecordingDdlGenerator;

// Holds two kinds of entries: "body." and the case name for whole script bodies, and "renames."
// for the texts of the rename writer alone.
const char kGoldens[] = "rename_sections.txt";
const Identifier kS(L"S");

/// S.T (ID, V) on both sides; V narrows, so the table is re-built.
std::pair<schema::Table*, schema::Table*> rebuiltTable(DeltaFixture& f)
{
    // bothTables gives the two sides the same columns, so V is added to each side separately, as
    // number(12) in the working model and number(10) in the reference. Oracle does not narrow a
    // filled number column in place, hence the re-build.
    auto [w, r] = f.bothTables(kS, Identifier(L"T"), {L"ID"});
    f.working().column(*w, Identifier(L"V"), number(12), true);
    f.reference().column(*r, Identifier(L"V"), number(10), true);
    return {w, r};
}

void indexOrganisedTable(DeltaFixture& f)
{
    auto [w, r] = rebuiltTable(f);
    for (ModelBuilder* model : {&f.working(), &f.reference()}) {
        // Picks the table that belongs to the model of this round, so that both sides get the same
        // organisation, key and index.
        schema::Table& table = model == &f.working() ? *w : *r;
        table.setOrganization(new schema::TableOrgIot());
        // The key and its index share the name PK_T. Oracle keeps such names unique within a
        // schema, so the old table and its replacement cannot both hold them while they exist side
        // by side.
        model->primaryKey(table, Identifier(L"PK_T"), {L"ID"});
        model->index(table, Identifier(L"PK_T"), {L"ID"}, schema::Index::kIotTop, true);
    }
}

/// Tables A and B of `owner` trade their names; the reference side lives in `referenceOwner`.
void swappedTables(DeltaFixture& f, const Identifier& owner, const Identifier& referenceOwner)
{
    f.working().schema(owner);
    f.reference().schema(referenceOwner);
    // Both sides hold both tables, so each target name is already in use when its rename is due.
    for (const wchar_t* name : {L"A", L"B"}) {
        f.working().table(owner, Identifier(name), {L"ID"});
        f.reference().table(referenceOwner, Identifier(name), {L"ID"});
    }
    // A mapping is needed only when the owners differ; with S on both sides the schemas already
    // correspond by name.
    if (owner != referenceOwner)
        f.mapSchema(owner, referenceOwner);
    // The renames are entered under the reference owner, with the working name first. Neither can
    // simply run first: A cannot become B while B exists, and the reverse holds too, so a name in
    // between is needed.
    f.renameTable(referenceOwner, Identifier(L"A"), Identifier(L"B"));
    f.renameTable(referenceOwner, Identifier(L"B"), Identifier(L"A"));
}

SectionSetUp capability(RecordingDdlGenerator::Capability which, bool answer)
{
    // The lambda captures by value because it outlives this call: the case stores it, and
    // sectionBody hands it to analyse later.
    return
        [=](delta::SyncAnalysisOptions&, RecordingDdlGenerator& generator) { generator.setCapability(which, answer); };
}

class RenameSectionTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(RenameSectionTest, writesTheGoldenBody)
{
    expectSectionBody(kGoldens, GetParam());
}

// The first three cases share one model and differ only in whether the generator says it can
// rename constraints or indexes. Each name must match a "body." entry in the golden file, so
// renaming a case means renaming its entry.
INSTANTIATE_TEST_SUITE_P(
    Renames, RenameSectionTest,
    ::testing::Values(SectionCase{"indexOrganisedTable", indexOrganisedTable},
                      SectionCase{"indexOrganisedTableWithoutConstraintRenames", indexOrganisedTable,
                                  capability(&schema::DdlGenerator::canRenameConstraint, false)},
                      SectionCase{"indexOrganisedTableWithoutIndexRenames", indexOrganisedTable,
                                  capability(&schema::DdlGenerator::canRenameIndex, false)},
                      SectionCase{
                          "heapTableKeepsItsNames",
                          [](DeltaFixture& f) {
                              // Unlike indexOrganisedTable this sets no organisation, and the key
                              // and its index both carry SYS_C001, a name in the style of those
                              // Oracle makes up itself.
                              auto [w, r] = rebuiltTable(f);
                              for (ModelBuilder* model : {&f.working(), &f.reference()}) {
                                  schema::Table& table = model == &f.working() ? *w : *r;
                                  model->primaryKey(table, Identifier(L"SYS_C001"), {L"ID"}, ConstraintState{true});
                                  model->index(table, Identifier(L"SYS_C001"), {L"ID"}, schema::Index::kNormal, true)
                                      .setGenerated(true);
                              }
                          }},
                      SectionCase{"objectRenameTargetTaken", [](DeltaFixture& f) { swappedTables(f, kS, kS); }},
                      // The final renames name the working owner, which the CONNECT went to.
                      SectionCase{"objectRenameUnderSchemaMapping",
                                  [](DeltaFixture& f) { swappedTables(f, Identifier(L"W"), Identifier(L"R")); }},
                      SectionCase{"constraintsSwapNames",
                                  [](DeltaFixture& f) {
                                      auto [w, r] = f.bothTables(kS, Identifier(L"T"), {L"X", L"Y"});
                                      // The keys correspond by their columns: the one on X goes
                                      // from UK_A to UK_B and the one on Y from UK_B to UK_A. As
                                      // with the swapped tables, each target name is still taken.
                                      f.working().uniqueKey(*w, Identifier(L"UK_A"), {L"X"});
                                      f.working().uniqueKey(*w, Identifier(L"UK_B"), {L"Y"});
                                      f.reference().uniqueKey(*r, Identifier(L"UK_B"), {L"X"});
                                      f.reference().uniqueKey(*r, Identifier(L"UK_A"), {L"Y"});
                                  }},
                      SectionCase{"userNameBecomesAbsentGeneratedName",
                                  [](DeltaFixture& f) {
                                      auto [w, r] = f.bothTables(kS, Identifier(L"T"), {L"X"});
                                      // The columns agree, so the name is what differs: UK_X here,
                                      // and SYS_C0042 in the reference, which nothing in the
                                      // working model bears.
                                      f.working().uniqueKey(*w, Identifier(L"UK_X"), {L"X"});
                                      f.reference().uniqueKey(*r, Identifier(L"SYS_C0042"), {L"X"},
                                                              ConstraintState{true});
                                  }},
                      SectionCase{"nullNameFlag",
                                  [](DeltaFixture& f) {
                                      f.working().schema(kS);
                                      f.reference().schema(kS);
                                      f.working().table(kS, Identifier(L"T_OLD"), {L"ID"});
                                      // The comment gives the pair a difference besides its name,
                                      // one that does not depend on the table name switch turned
                                      // off below.
                                      f.reference().table(kS, Identifier(L"T_NEW"), {L"ID"}).setComment(L"renamed");
                                      f.renameTable(kS, Identifier(L"T_OLD"), Identifier(L"T_NEW"));
                                      f.compareOptions().setTableName(false);
                                  }}),
    [](const auto& info) { return info.param.name; });

TEST(RenameSectionOracleTest, deferredObjectRenamesUnderARenamingMappingNameTheWorkingOwner)
{
    // The factory's generator refuses a rename outside the schema the script is connected to.
    DeltaFixture fixture;
    swappedTables(fixture, Identifier(L"W"), Identifier(L"R"));
    const delta::DatabaseDelta* compared = fixture.compare();
    ASSERT_NE(compared, nullptr);
    std::wostringstream log;
    delta::SyncAnalysisOptions options;
    // A fixed clock keeps the time of the run out of the analysis, so the result can be compared
    // with a stored text.
    options.clock = [] { return dbi::Timestamp(); };
    // The analysis gets DdlOptions here and no recording generator, so the body holds real
    // statements and has a golden entry of its own, ending in Oracle92.
    delta::DbBrenix analysis(log, 2, *compared, fixture.deltaOptions(), fixture.deltaOptions().getSchemaMappings(),
                             schema::DdlOptions(1, 1), options);
    std::wostringstream out;
    analysis.writeSyncScript(out, delta::SyncScriptOptions());
    const std::wstring body = scriptBody(out.str());
    expectCleanFrame(body);
    const auto cases = testsupport::readCaseTable(kGoldens);
    // Asserted first because at() would throw on a missing key and hide which entry is absent.
    ASSERT_EQ(cases.count("body.objectRenameUnderSchemaMappingOracle92"), 1u);
    EXPECT_EQ(transcode::toUtf8Lenient(body), cases.at("body.objectRenameUnderSchemaMappingOracle92"));
}

// ---- the rename writer on hand-made deltas, for what no analysis hands it

struct WriterRun {
    ModelBuilder working;
    ModelBuilder reference;
    delta::DeltaOptions options;
    // Never cleared, so a second write on the same run would return the text of both calls. Use a
    // new run for each text to compare.
    std::wostringstream out;

    WriterRun()
    {
        options.setCompareOptions(everySwitchOn());
        // The set of renames stays empty: these tests pair the old and the new object by handing
        // both to compare directly.
        options.setRenames(std::make_unique<delta::SchemaObjectRenames>());
    }

    // Borrows the options that a fresh fixture starts with. They are returned by value because the
    // fixture ends with this call.
    static delta::CompareOptions everySwitchOn()
    {
        DeltaFixture fixture;
        return fixture.compareOptions();
    }

    // Fill both models before calling this, since the name indexes are built from them as they
    // stand now. The counter may be null; otherwise it must outlive the call.
    template <class Deltas> std::string write(schema::DdlGenerator& generator, const Deltas& deltas, int* counter)
    {
        const delta::ConstraintNameIndex workingConstraints(working.database());
        const delta::ConstraintNameIndex referenceConstraints(reference.database());
        // The members are set by position, and the working side comes before the reference side in
        // both pairs. The two databases have the same type, as do the two indexes, so swapping
        // them would compile without a warning.
        const delta::RenameScope scope{
            out,     generator, working.database(), reference.database(), workingConstraints, referenceConstraints,
            nullptr, counter};
        delta::writeRenameOrTemporaryName(scope, deltas);
        expectCleanFrame(out.str());
        return transcode::toUtf8Lenient(out.str());
    }
};

// A missing entry is reported with ADD_FAILURE, because a function that returns a value cannot use
// ASSERT. The test fails even if the caller's comparison with the empty string should succeed.
std::string golden(const std::string& name)
{
    const auto cases = testsupport::readCaseTable(kGoldens);
    const auto found = cases.find(name);
    if (found == cases.end()) {
        ADD_FAILURE() << "no golden text for " << name;
        return {};
    }
    return found->second;
}

TEST(RenameWriterTest, aGeneratedNewNameFreesTheOldNameUnderAFreeOrvoName)
{
    // The reference model holds the old name and the first "$orvo$" name, the working model the second.
    WriterRun run;
    // The key on X goes from UK_X to SYS_C7, while table OTHER of the reference needs UK_X for
    // itself, so the old name has to be given up. $orvo$1 is taken in one model and $orvo$2 in the
    // other, which makes $orvo$3 the lowest number that neither holds.
    schema::Table& w = run.working.table(kS, Identifier(L"T"), {L"X", L"ID"});
    const schema::UniqueKey& oldKey = run.working.uniqueKey(w, Identifier(L"UK_X"), {L"X"});
    run.working.uniqueKey(w, Identifier(L"$orvo$2"), {L"ID"});
    schema::Table& r = run.reference.table(kS, Identifier(L"T"), {L"X"});
    const schema::UniqueKey& newKey = run.reference.uniqueKey(r, Identifier(L"SYS_C7"), {L"X"}, ConstraintState{true});
    schema::Table& other = run.reference.table(kS, Identifier(L"OTHER"), {L"X", L"ID"});
    run.reference.uniqueKey(other, Identifier(L"UK_X"), {L"X"});
    run.reference.uniqueKey(other, Identifier(L"$orvo$1"), {L"ID"});
    const auto delta = delta::UkDelta::compare(&oldKey, &newKey, run.options);
    // Ends the test when compare finds no difference, so that no null pointer is put into the list
    // for the writer.
    ASSERT_NE(delta, nullptr);

    RecordingDdlGenerator generator(L"ORACLE", L"9.2.0.8");
    int warnings = 0;
    EXPECT_EQ(run.write(generator, std::vector<const delta::ConstraintDelta*>{delta.get()}, &warnings),
              golden("renames.generatedNameFreesItsOldName"));
    // The counter was handed to the writer, so zero means that this rename raised no warning, not
    // that nobody counted.
    EXPECT_EQ(warnings, 0);
}

TEST(RenameWriterTest, anIgnoredRenameKeepsCapturedNamesInsideItsComment)
{
    WriterRun run;
    schema::Table& w = run.working.table(kS, Identifier(L"T"), {L"X"});
    // Nothing in the reference claims this old name, unlike in the test before, so the rename is
    // only mentioned in a comment. The name holds both a comment end and a line feed, either of
    // which could let the rest of it out of that comment or onto a new line.
    const schema::UniqueKey& oldKey = run.working.uniqueKey(w, Identifier(L"UK*/\nX"), {L"X"});
    schema::Table& r = run.reference.table(kS, Identifier(L"T"), {L"X"});
    const schema::UniqueKey& newKey = run.reference.uniqueKey(r, Identifier(L"SYS_C7"), {L"X"}, ConstraintState{true});
    const auto delta = delta::UkDelta::compare(&oldKey, &newKey, run.options);
    ASSERT_NE(delta, nullptr);

    RecordingDdlGenerator generator(L"ORACLE", L"9.2.0.8");
    EXPECT_EQ(run.write(generator, std::vector<const delta::ConstraintDelta*>{delta.get()}, nullptr),
              "/* Ignoring rename of S.UK* / X to SYS_C7. */\n");
}

TEST(RenameWriterTest, aDatabaseLinkRenameConnectsAndWritesNoStatement)
{
    WriterRun run;
    schema::DatabaseLink* oldLink = run.working.database().createDatabaseLink(kS, Identifier(L"L1"));
    schema::DatabaseLink* newLink = run.reference.database().createDatabaseLink(kS, Identifier(L"L2"));
    // compare returns the general Delta type, so the call below casts it to DbLinkDelta, the type
    // that selects the writer for database links.
    const std::unique_ptr<delta::Delta> delta = delta::DbLinkDelta::compare(oldLink, newLink, run.options);
    ASSERT_NE(delta, nullptr);

    // The factory's generator is used in place of the recording one, so the golden text shows the
    // real wording of the connect and would show a rename statement if one were written.
    std::unique_ptr<schema::DdlGenerator> generator(
        schema::DdlGenerator::create(schema::DdlOptions(1, 1), L"ORACLE", L"9.2.0.8", nullptr));
    EXPECT_EQ(run.write(*generator,
                        std::vector<const delta::DbLinkDelta*>{dynamic_cast<const delta::DbLinkDelta*>(delta.get())},
                        nullptr),
              golden("renames.databaseLink"));
}

} // namespace
} // namespace rename_section_test
