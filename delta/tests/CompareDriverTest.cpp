/*
 * Tests whole runs of DatabaseDelta::compare over small models written as XML text: which objects
 * take part, how they are paired, when the result is null, and how progress and cancelling work.
 * The helpers nest, table() inside schema() inside model(), and the fixture's compare() reads both
 * models, passes on the options and collects the reported percentages. Tests set up their options
 * before that call. The cancel tests call DatabaseDelta::compare themselves, as they need another
 * callback or a flag, and the last suite drives CompareProgress alone with plain numbers.
 */
#include "delta/CompareOptions.h"
#include "delta/CompareProgress.h"
#include "delta/DatabaseDelta.h"
#include "delta/DeltaOptions.h"
#include "delta/SchemaObjectRenames.h"
#include "delta/TableDelta.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Synonym.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "testsupport/SnapshotReading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orvo;
using delta::CompareOptions;
using delta::CompareProgress;
using delta::DatabaseDelta;
using delta::DeltaOptions;
using sql::Identifier;
using sql::QualifiedName;

// The context must point to a vector of unsigned, which the cast cannot check. The true answer
// lets the run go on.
bool recordPercent(void* context, unsigned percent)
{
    static_cast<std::vector<unsigned>*>(context)->push_back(percent);
    return true;
}

// Apart from the name, only the comment varies, so two tables of one name differ in their comment
// or not at all. An empty comment leaves the element out. The texts are inserted without escaping,
// so they must not hold XML markup.
std::string table(const std::string& name, const std::string& comment = "")
{
    return "    <table name=\"" + name +
           "\" >\n      <table-scope><persistent/></table-scope>\n      <table-type><relational/></table-type>\n" +
           (comment.empty() ? "" : "      <comment>" + comment + "</comment>\n") +
           "      <column name=\"ID\" ><sql-datatype type=\"NUMBER\" precision=\"10\" scale=\"0\" /></column>\n"
           "      <organization><heap-table cache=\"0\" /></organization>\n    </table>\n";
}

// The attributes follow the name directly, so a non-empty text must begin with a blank. This
// function does not hide the namespace schema: a name before "::" is looked up among namespaces
// and types only.
std::string schema(const std::string& name, const std::string& body, const std::string& attributes = "")
{
    return "  <schema name=\"" + name + "\"" + attributes + " >\n" + body + "  </schema>\n";
}

std::unique_ptr<schema::Database> model(const std::string& body)
{
    return testsupport::readSnapshot(testsupport::snapshotDocument("version=\"3.13\" server-type=\"Oracle10g\"", body));
}

// The comment option is what turns "old" against "new" into a difference in the tests below.
CompareOptions tablesWithComments()
{
    CompareOptions options;
    options.setTableInclude(true);
    options.setTableComments(true);
    return options;
}

class CompareDriverTest : public ::testing::Test {
protected:
    // Each call replaces both models, so read one result before making the next call. The compare
    // options are copied into the run's options here, which means tests change compareOptions for
    // them, while mappings and renames go into options and last from call to call. The percentages
    // are not cleared and add up over several calls.
    std::unique_ptr<DatabaseDelta> compare(const std::string& workingBody, const std::string& referenceBody)
    {
        working = model(workingBody);
        reference = model(referenceBody);
        options.setCompareOptions(compareOptions);
        return DatabaseDelta::compare(recordPercent, &percents, working.get(), reference.get(), options);
    }

    std::unique_ptr<schema::Database> working;
    std::unique_ptr<schema::Database> reference;
    CompareOptions compareOptions = tablesWithComments();
    DeltaOptions options;
    std::vector<unsigned> percents;
};

TEST_F(CompareDriverTest, emptyModelsGiveNullWithoutProgress)
{
    // With nothing to compare, not even the first percentage is reported.
    EXPECT_EQ(compare("", ""), nullptr);
    EXPECT_TRUE(percents.empty());
}

TEST_F(CompareDriverTest, optionsExcludingEveryKindGiveNullWithoutProgress)
{
    // Drops the table options of the fixture. The two models share no table, yet with tables left
    // out the run has nothing to do and ends like one over empty models.
    compareOptions = CompareOptions();
    EXPECT_EQ(compare(schema("A", table("T", "old")), schema("B", table("U", "new"))), nullptr);
    EXPECT_TRUE(percents.empty());
}

TEST_F(CompareDriverTest, oneDifferingPropertyGivesOneTableDelta)
{
    // T differs in its comment and U is equal, so one table lands among the deltas, one among the
    // equivalent tables, and none is extra or absent.
    const auto result =
        compare(schema("T1", table("T", "old") + table("U")), schema("T1", table("T", "new") + table("U")));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->getTableDeltas().size(), 1u);
    // The static_cast relies on this list holding table deltas alone, and the size assertion
    // before it protects the index. The variable may share its name with the namespace, since
    // lookup before "::" skips variables.
    const auto& delta = static_cast<const delta::TableDelta&>(*result->getTableDeltas()[0]);
    EXPECT_EQ(delta.getOld()->getName(), Identifier(L"T"));
    EXPECT_EQ(result->getEquivalentTables().size(), 1u);
    EXPECT_TRUE(result->getExtraTables().empty());
    EXPECT_TRUE(result->getAbsentTables().empty());
}

TEST_F(CompareDriverTest, schemaMappingPairsTheReferenceSchemaWithTheWorkingOne)
{
    // Working A is paired with reference B, so the two T tables meet in one delta, whose new side
    // is the one from B.
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    const auto mapped = compare(schema("A", table("T", "old")), schema("B", table("T", "new")));
    ASSERT_TRUE(mapped);
    ASSERT_EQ(mapped->getTableDeltas().size(), 1u);
    EXPECT_EQ(static_cast<const delta::TableDelta&>(*mapped->getTableDeltas()[0]).getNew()->getSchemaName(),
              Identifier(L"B"));

    // Without the mapping the tables no longer meet: B.T exists in the reference alone and is
    // extra, A.T exists in the working model alone and is absent.
    options.clearSchemaMappings();
    const auto unmapped = compare(schema("A", table("T", "old")), schema("B", table("T", "new")));
    ASSERT_TRUE(unmapped);
    ASSERT_EQ(unmapped->getExtraTables().size(), 1u);
    EXPECT_EQ(unmapped->getExtraTables()[0]->getSchemaName(), Identifier(L"B"));
    ASSERT_EQ(unmapped->getAbsentTables().size(), 1u);
    EXPECT_EQ(unmapped->getAbsentTables()[0]->getSchemaName(), Identifier(L"A"));
    EXPECT_TRUE(unmapped->getTableDeltas().empty());
}

TEST_F(CompareDriverTest, tableRenamePairsTheNewNameWithTheOldOne)
{
    auto renames = std::make_unique<delta::SchemaObjectRenames>();
    // The old name comes first, the new one second. Both tables are otherwise equal, so once they
    // are paired nothing is left to report.
    renames->addTableRename(QualifiedName(Identifier(L"A"), Identifier(L"OLD")),
                            QualifiedName(Identifier(L"A"), Identifier(L"NEW")));
    options.setRenames(std::move(renames));
    EXPECT_EQ(compare(schema("A", table("OLD")), schema("A", table("NEW"))), nullptr);

    // Passing null removes the renames, and NEW then shows up as a table of its own.
    options.setRenames(nullptr);
    const auto without = compare(schema("A", table("OLD")), schema("A", table("NEW")));
    ASSERT_TRUE(without);
    EXPECT_EQ(without->getExtraTables().size(), 1u);
}

TEST_F(CompareDriverTest, ofTwoSchemasMappedToOneOnlyTheFirstTakesPart)
{
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
    // B.T and C.T now both stand for A.T, and only one of them can be compared with it.
    options.addSchemaMapping(Identifier(L"A"), Identifier(L"C"));
    // C.T differs and would be extra, but B.T holds the key: nothing is listed.
    EXPECT_EQ(compare(schema("A", table("T", "x")), schema("B", table("T", "x")) + schema("C", table("T", "y"))),
              nullptr);

    // The comments are swapped against the first run: now B.T differs and C.T would be equal. The
    // one delta comes from B, and C.T is listed neither as extra nor as equivalent.
    const auto result =
        compare(schema("A", table("T", "x")), schema("B", table("T", "y")) + schema("C", table("T", "x")));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->getTableDeltas().size(), 1u);
    EXPECT_EQ(static_cast<const delta::TableDelta&>(*result->getTableDeltas()[0]).getNew()->getSchemaName(),
              Identifier(L"B"));
    EXPECT_TRUE(result->getExtraTables().empty());
    EXPECT_TRUE(result->getEquivalentTables().empty());
}

struct PublicCase {
    const char* name;
    bool publicOption;
    bool privateOption;
    // The owners expected among the extra objects, in the order of the result. Empty means that
    // the whole result must be null.
    std::vector<std::wstring> extraOwners;
};

// Takes compare() and the models from the fixture and adds only the parameter.
class ComparePublicTest : public CompareDriverTest, public ::testing::WithParamInterface<PublicCase> {};

// Works for any object type with getSchemaName(). Order and duplicates are kept, so the comparison
// with the expected owners checks the order too.
template <class Obj> std::vector<std::wstring> owners(const std::vector<const Obj*>& objects)
{
    std::vector<std::wstring> result;
    for (const Obj* object : objects)
        result.push_back(object->getSchemaName().c_str());
    return result;
}

TEST_P(ComparePublicTest, synonymsAndLinksFollowTheirPublicAndPrivateOptions)
{
    const PublicCase& c = GetParam();
    const std::string objects = "    <database-link name=\"L\" />\n    <synonym name=\"S\" object-name=\"T\" />\n";
    // Each schema holds one link and one synonym, and the working side is empty, so whatever takes
    // part is extra.
    const std::string referenceBody = schema("PUBLIC", objects) + schema("APP", objects);

    // Fresh options let synonyms alone take part; the links in the same model must then stay out
    // of the result.
    compareOptions = CompareOptions();
    compareOptions.setSynonymPublic(c.publicOption);
    compareOptions.setSynonymPrivate(c.privateOption);
    const auto synonyms = compare("", referenceBody);
    // Covers both outcomes: with neither option set the result must be null, and the checks below
    // are skipped.
    ASSERT_EQ(synonyms != nullptr, !c.extraOwners.empty());
    if (synonyms) {
        EXPECT_EQ(owners(synonyms->getExtraSynonyms()), c.extraOwners);
        EXPECT_TRUE(synonyms->getExtraDatabaseLinks().empty());
    }

    // The same check with the roles changed, so now no synonym may be listed.
    compareOptions = CompareOptions();
    compareOptions.setDbLinkPublic(c.publicOption);
    compareOptions.setDbLinkPrivate(c.privateOption);
    const auto links = compare("", referenceBody);
    ASSERT_EQ(links != nullptr, !c.extraOwners.empty());
    if (links) {
        EXPECT_EQ(owners(links->getExtraDatabaseLinks()), c.extraOwners);
        EXPECT_TRUE(links->getExtraSynonyms().empty());
    }
}

// PUBLIC comes first in the model, but "both" expects APP first, so the result does not follow the
// order of the document.
INSTANTIATE_TEST_SUITE_P(CompareDriver, ComparePublicTest,
                         ::testing::Values(PublicCase{"publicOnly", true, false, {L"PUBLIC"}},
                                           PublicCase{"privateOnly", false, true, {L"APP"}},
                                           PublicCase{"both", true, true, {L"APP", L"PUBLIC"}},
                                           PublicCase{"neither", false, false, {}}),
                         [](const ::testing::TestParamInfo<PublicCase>& info) { return std::string(info.param.name); });

TEST_F(CompareDriverTest, publicSchemaHoldsNoOtherKind)
{
    // The fixture's options include tables, so the null result comes from the schema and not from
    // the options.
    EXPECT_EQ(compare("", schema("PUBLIC", table("T"))), nullptr);
}

TEST_F(CompareDriverTest, schemaWithCaptureMarkOneTakesNoPart)
{
    compareOptions = CompareOptions();
    compareOptions.setDirectoryInclude(true);
    const std::string directory = "    <directory name=\"D\" path-name=\"/srv\" />\n";
    // The two runs differ only in the type attribute of the schema: with "REF" its directory is
    // ignored, without it the same directory is extra.
    EXPECT_EQ(compare("", schema("X", directory, " type=\"REF\"")), nullptr);
    const auto captured = compare("", schema("X", directory));
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->getExtraDirectories().size(), 1u);
}

TEST_F(CompareDriverTest, triggersTakePartByBaseObjectKindUnderTheirOwnOption)
{
    // One trigger for each base type. ON_TABLE may appear in neither run, as each run turns on a
    // single option that is not meant for table triggers.
    const std::string triggers = schema(
        "APP", table("T") +
                   "    <trigger name=\"ON_SCHEMA\" type=\"AFTER EVENT\" base-type=\"SCHEMA\" firing-events=\"LOGON\" "
                   "><body>BEGIN NULL; END;</body></trigger>\n"
                   "    <trigger name=\"ON_TABLE\" type=\"BEFORE EACH ROW\" base-type=\"TABLE\" table=\"T\" "
                   "firing-events=\"INSERT\" ><body>BEGIN NULL; END;</body></trigger>\n"
                   "    <trigger name=\"ON_DB\" type=\"AFTER EVENT\" base-type=\"DATABASE\" firing-events=\"STARTUP\" "
                   "><body>BEGIN NULL; END;</body></trigger>\n");
    // Keeps the order of the result, and comparing the whole list also shows that no other trigger
    // got in.
    const auto names = [](const DatabaseDelta& delta) {
        std::vector<std::wstring> result;
        for (const auto* trigger : delta.getExtraTriggers())
            result.push_back(trigger->getName().c_str());
        return result;
    };

    compareOptions = CompareOptions();
    compareOptions.setTriggerDatabaseTriggers(true);
    const auto databaseOnly = compare("", triggers);
    ASSERT_TRUE(databaseOnly);
    EXPECT_EQ(names(*databaseOnly), std::vector<std::wstring>{L"ON_DB"});

    compareOptions = CompareOptions();
    compareOptions.setTriggerSchemaTriggers(true);
    const auto schemaOnly = compare("", triggers);
    ASSERT_TRUE(schemaOnly);
    EXPECT_EQ(names(*schemaOnly), std::vector<std::wstring>{L"ON_SCHEMA"});
}

TEST_F(CompareDriverTest, tenTablesOnEachSideReportFiveThenHundred)
{
    std::string tables;
    for (int n = 0; n < 10; ++n)
        tables += table("T" + std::to_string(n));
    // Both sides are equal, so the result is null, yet the progress is still reported. 5 stands
    // for the built maps and 100 for the end of the single kind compared.
    EXPECT_EQ(compare(schema("A", tables), schema("A", tables)), nullptr);
    EXPECT_EQ(percents, (std::vector<unsigned>{5, 100}));
}

// Gives each table its own comment. The cancel tests add a table EXTRA to the reference side, so
// their models really differ.
std::string tables(int count)
{
    std::string body;
    for (int n = 0; n < count; ++n)
        body += table("T" + std::to_string(n), "c" + std::to_string(n));
    return body;
}

// Cancelled at the callback's first answer: after the maps are built, before any kind is compared.
TEST_F(CompareDriverTest, aFalseProgressAnswerStopsTheRunWithCancelled)
{
    working = model(schema("A", tables(10)));
    reference = model(schema("A", tables(10) + table("EXTRA")));
    options.setCompareOptions(compareOptions);
    // Captures nothing, so it can be passed where recordPercent is, as a plain function with its
    // context. It notes the percentage before refusing, which shows below that no call follows the
    // first refusal.
    auto refuse = [](void* context, unsigned percent) {
        static_cast<std::vector<unsigned>*>(context)->push_back(percent);
        return false;
    };
    EXPECT_THROW(DatabaseDelta::compare(refuse, &percents, working.get(), reference.get(), options),
                 delta::CompareCancelled);
    EXPECT_EQ(percents, std::vector<unsigned>{5});
}

struct CancelCase {
    const char* name;
    /// Set before the run, else at the first progress answer (the maps built, no kind compared yet).
    bool setBefore;
    // What must have been reported by the time the run stops.
    std::vector<unsigned> percents;
};

class CompareCancelTest : public CompareDriverTest, public ::testing::WithParamInterface<CancelCase> {};

// The flag is read before the first kind and between kinds (and every few hundred pairs within one).
TEST_P(CompareCancelTest, theCancelFlagStopsTheRunWithCancelled)
{
    const CancelCase& c = GetParam();
    // Adds a second kind to the run, although the models hold no sequences.
    compareOptions.setSequenceInclude(true);
    working = model(schema("A", tables(10)));
    reference = model(schema("A", tables(10) + table("EXTRA")));
    options.setCompareOptions(compareOptions);
    // The callback gets a single pointer, so the flag and the percentages share one struct.
    struct Context {
        std::atomic<bool> cancel{false};
        std::vector<unsigned> percents;
    } context;
    context.cancel = c.setBefore;
    auto report = [](void* self, unsigned percent) {
        auto& ctx = *static_cast<Context*>(self);
        ctx.percents.push_back(percent);
        // Sets the flag but still answers true, so the stop has to come from the flag and not from
        // the callback's answer.
        ctx.cancel = true;
        return true;
    };
    // A flag set beforehand stops the run before the first report, so the list stays empty. Set
    // during the first report, it leaves exactly that one 5.
    EXPECT_THROW(DatabaseDelta::compare(report, &context, working.get(), reference.get(), options, &context.cancel),
                 delta::CompareCancelled);
    EXPECT_EQ(context.percents, c.percents);
}

INSTANTIATE_TEST_SUITE_P(CompareDriver, CompareCancelTest,
                         ::testing::Values(CancelCase{"beforeTheMaps", true, {}},
                                           CancelCase{"betweenKinds", false, {5}}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

TEST_F(CompareDriverTest, anUnsetCancelFlagLetsTheRunEnd)
{
    std::atomic<bool> cancel{false};
    working = model(schema("A", table("T", "old")));
    reference = model(schema("A", table("T", "new")));
    options.setCompareOptions(compareOptions);
    // The same call with a flag that stays false: it must neither stop the run nor keep it from
    // reaching 100.
    const auto result =
        DatabaseDelta::compare(recordPercent, &percents, working.get(), reference.get(), options, &cancel);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getTableDeltas().size(), 1u);
    EXPECT_EQ(percents.back(), 100u);
}

// The delta compares under, and keeps, a copy of the options: the caller's may go at once.
TEST_F(CompareDriverTest, theDeltaKeepsItsOwnCopyOfTheOptions)
{
    working = model(schema("A", table("OLD", "old")));
    reference = model(schema("B", table("NEW", "new")));
    std::unique_ptr<DatabaseDelta> result;
    {
        // The inner block destroys these options before the delta is looked at, so the checks
        // after it can pass only on a copy held by the delta.
        DeltaOptions runOptions;
        runOptions.setCompareOptions(compareOptions);
        runOptions.addSchemaMapping(Identifier(L"A"), Identifier(L"B"));
        auto renames = std::make_unique<delta::SchemaObjectRenames>();
        renames->addTableRename(QualifiedName(Identifier(L"A"), Identifier(L"OLD")),
                                QualifiedName(Identifier(L"B"), Identifier(L"NEW")));
        runOptions.setRenames(std::move(renames));
        result = DatabaseDelta::compare(nullptr, nullptr, working.get(), reference.get(), runOptions);
        ASSERT_TRUE(result);
        EXPECT_NE(result->getOptions(), &runOptions);
    }
    const DeltaOptions* kept = result->getOptions();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->getTableComments());
    ASSERT_NE(kept->getSchemaMappings(), nullptr);
    // The mapping was added as A, B but is looked up by the reference schema, B, and gives the
    // working one.
    EXPECT_EQ(kept->getSchemaMappings()->at(Identifier(L"B")), Identifier(L"A"));
    // Renames are looked up the same way: added from OLD to NEW, asked for by the new name,
    // answered with the old one.
    EXPECT_EQ(kept->getRenamedTable(QualifiedName(Identifier(L"B"), Identifier(L"NEW")), nullptr),
              QualifiedName(Identifier(L"A"), Identifier(L"OLD")));
    // Mapping and rename together pair A.OLD with B.NEW, and their comments differ.
    EXPECT_EQ(result->getTableDeltas().size(), 1u);
}

struct ProgressCase {
    const char* name;
    // The weight of all the work; in each case below the steps add up to it.
    std::uint64_t total;
    std::vector<std::uint64_t> steps;
    std::vector<unsigned> percents;
};

class CompareProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(CompareProgressTest, reportsEachNewWholePercentUpToHundred)
{
    const ProgressCase& c = GetParam();
    std::vector<unsigned> percents;
    CompareProgress progress(recordPercent, &percents, c.total);
    // Has to come before the steps, as it reports the 5 that opens most of the expected lists.
    progress.reportMapsBuilt();
    for (std::uint64_t step : c.steps)
        progress.advance(step);
    EXPECT_EQ(percents, c.percents);
}

// With a total of 100000 one percent is 1000, so two steps of 50 report nothing and the last 99900
// jumps to 100. A total of 0 reports nothing at all. With the share for the maps, half the work
// shows as 52; the total of 10 goes without that share and shows 50. In the last case the total
// itself fits into 32 bits, but a hundred times it does not.
INSTANTIATE_TEST_SUITE_P(
    CompareDriver, CompareProgressTest,
    ::testing::Values(ProgressCase{"noObjects", 0, {0, 0}, {}},
                      ProgressCase{"tenTablesEachSide", 20000, {20000}, {5, 100}},
                      ProgressCase{"stepsBelowOnePercentAreSilent", 100000, {50, 50, 99900}, {5, 100}},
                      ProgressCase{"smallTotalWithoutMapShare", 10, {5, 5}, {50, 100}},
                      // 2 x 20,000 tables at weight 1,010 and more: d x 100 passes 2^32 early on.
                      ProgressCase{"beyond32Bits", 50000000, {25000000, 25000000}, {5, 52, 100}},
                      ProgressCase{"tenStepsOfFourBillion",
                                   4000000000,
                                   {400000000, 400000000, 400000000, 400000000, 400000000, 400000000, 400000000,
                                    400000000, 400000000, 400000000},
                                   {5, 15, 24, 34, 43, 52, 62, 71, 81, 90, 100}}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

} // namespace
