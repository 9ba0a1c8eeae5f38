/*
 * Writes whole scripts from a model loaded from a snapshot, or built in the test, and compares
 * them with golden texts, which are also passed through a SQL*Plus checker. ScriptSetup carries
 * the choices of a test, makeScripter() turns them into a scripter with a fixed clock and version,
 * and writeScript() fills either one stream given twice or a pre-load and a post-load stream.
 * Separate tests follow the progress figures, a table that is left out, CONNECT lines and the
 * escaping of ampersands. The expected texts are read once and shared, while each golden test
 * loads its own model and may change it.
 */
#include "ddl/DdlScripter.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/Timestamp.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlScriptOutput.h"
#include "ddl/tests/GoldenCases.h"
#include "foundation/transcode/LenientUtf8.h"
#include "foundation/transcode/Win32Text.h"
#include "schema/Database.h"
#include "schema/PrimaryKey.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "snapshot/SnapshotReader.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SqlPlusScriptChecker.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <vector>

namespace orvo::schema {
namespace {

using sql::Identifier;

constexpr const char* kGoldenFile = "scripts.txt";

// Reads the snapshot afresh on each call, so the caller owns a model that it can alter without
// touching another test.
std::unique_ptr<Database> loadFixture()
{
    return SnapshotReader().read(
        Win32::MultiByteToWideChar(testsupport::testDataPath("script_fixture.xml").string().c_str()));
}

// The whole dialog mask without physical clauses, DROP, FORCE and link passwords.
constexpr DdlContentMask kFullMask = 0x007FEFFF | DdlContentBitmapJoinIndexes | DdlContentFunctionIndexes |
                                     DdlContentClusterIndexes | DdlContentDirectories | DdlContentLibraries |
                                     DdlContentEnableNotNulls | DdlContentEnableChecks | DdlContentEnableForeignKeys |
                                     DdlContentValidateAsDefined | DdlContentOrReplace | DdlContentComments |
                                     DdlContentSwitchSchema | DdlContentGrants;

// In SQL*Plus, && asks for a variable once and keeps its value, and the dot marks the end of the
// variable's name.
const std::wstring kTemplate = L"&&%OWNER%_UID.";

// The choices that vary between tests; the defaults describe a full script for ORACLE without
// substitution. A non-empty ownershipTemplate also turns substitution on in makeScripter().
struct ScriptSetup {
    explicit ScriptSetup(DdlContentMask mask = kFullMask, std::wstring ownershipTemplate = L"",
                         std::wstring serverType = L"ORACLE", const sql::IdentifierSet* selection = nullptr)
        : mask(mask), ownershipTemplate(std::move(ownershipTemplate)), serverType(std::move(serverType)),
          selection(selection)
    {
    }

    DdlContentMask mask;
    std::wstring ownershipTemplate;
    std::wstring serverType;
    // Not owned, and null when no selection is made. The set must outlive the call that writes the
    // script.
    const sql::IdentifierSet* selection;
};

// Sets whatever reaches the script text to fixed values, so the output depends on the model and
// the setup alone.
std::unique_ptr<DdlScripter> makeScripter(const ScriptSetup& setup, std::vector<unsigned>* progress = nullptr)
{
    auto scripter = std::make_unique<DdlScripter>(DdlOptions(0, 2), setup.mask, setup.ownershipTemplate, nullptr);
    scripter->setTarget(setup.serverType, L"10.2.0.4.0");
    // Substitution follows the template: the two are switched on together, never one without the
    // other.
    scripter->setUseSubstitution(!setup.ownershipTemplate.empty());
    scripter->setVersionInfo({L"Schema Studio", L"sstudio", L"Schema tools for testing", L"1.2.3.4"});
    // The script header would otherwise change with the time of the run and could not match a
    // stored text.
    scripter->setClock(
        [] { return dbi::GregorianCalendar::getInstance().parseTimestamp(L"2026-12-15T08:00:00+00:00"); });
    if (progress != nullptr) {
        // The callback has no captures and gets its vector through the context pointer, so that
        // vector must live as long as the scripter can report.
        scripter->setProgressCallback(
            [](void* context, unsigned percent) { static_cast<std::vector<unsigned>*>(context)->push_back(percent); },
            progress);
    }
    return scripter;
}

std::string utf8(const std::wostringstream& out)
{
    return transcode::toUtf8Lenient(out.str());
}

// Shares the golden texts across the suite. The test framework builds a new fixture object for
// each test, which gives each one a newly loaded database_.
class ScriptGolden : public ::testing::Test {
protected:
    static void SetUpTestSuite() { expected_ = golden::readCaseTable(kGoldenFile); }

    static const std::string& expected(const std::string& name)
    {
        const auto found = expected_.find(name);
        // An unknown name throws, which points at the misspelt or absent case. Indexing the map
        // would add an empty text and report a puzzling difference instead.
        if (found == expected_.end())
            throw std::runtime_error("no golden case " + name);
        return found->second;
    }

    static void check(const std::string& actual, const std::string& name)
    {
        // The comparison alone would accept a golden file that was refreshed from faulty output.
        // The checker then reads the script itself, so such a text still fails.
        EXPECT_EQ(actual, expected(name));
        // Every script these tests write reads cleanly in SQL*Plus.
        const auto result = testsupport::checkSqlPlusScript(transcode::fromUtf8Lenient(actual), {kTemplate});
        EXPECT_TRUE(result.problems.empty()) << name << ":\n" << testsupport::describeProblems(result);
    }

    std::string single(const ScriptSetup& setup)
    {
        std::wostringstream out;
        // The same stream is passed for the pre-load and the post-load part, which gives one
        // script in one piece.
        makeScripter(setup)->writeScript(out, out, *database_, setup.selection);
        return utf8(out);
    }

    std::unique_ptr<Database> database_ = loadFixture();
    static std::map<std::string, std::string> expected_;
};

// A static member declared in the class still needs this one definition outside it.
std::map<std::string, std::string> ScriptGolden::expected_;

TEST_F(ScriptGolden, MaskZeroHoldsHeaderAndFooterOnly)
{
    // With no content chosen, what is left is the frame around the statements. The template needs
    // a golden text of its own because it turns substitution on.
    check(single(ScriptSetup(0)), "frame-mask-0");
    // Statement-part bits without any kind bit change nothing.
    EXPECT_EQ(single(ScriptSetup(DdlContentSwitchSchema | DdlContentComments | DdlContentOrReplace)),
              expected("frame-mask-0"));
    check(single(ScriptSetup(0, kTemplate)), "frame-mask-0-template");
}

TEST_F(ScriptGolden, HeaderValuesStayOnTheirRemarkLine)
{
    // A REMARK ends with its line, so a line break inside the name would turn the rest into a live
    // statement. The newline and the carriage return each come out as one blank.
    database_->setDatabaseName(L"ORCL\nDROP USER HR CASCADE;\r");
    const std::string script = single(ScriptSetup(0));
    EXPECT_NE(script.find("REMARK     Database Name: ORCL DROP USER HR CASCADE; \n"), std::string::npos);
    // The statement text may remain in the remark, but it must not start a line.
    EXPECT_EQ(script.find("\nDROP USER"), std::string::npos);
    // With substitution on for the whole script, the header's ampersands are escaped too.
    database_->setArchiveName(L"R&D");
    // Without the backslash, SQL*Plus would take &D for a variable and prompt for it.
    EXPECT_NE(single(ScriptSetup(0, kTemplate)).find("REMARK      Archive Name: R\\&D\n"), std::string::npos);
}

TEST_F(ScriptGolden, DialectNeutralTargetsSayWhatTheyLeaveOut)
{
    std::wostringstream log;
    std::wostringstream out;
    auto scripter = makeScripter(ScriptSetup(0, L"", L"SQL92"));
    // The warning goes to a stream of its own and not into the script. The log has to be set
    // before writing and is declared before the scripter, so it is destroyed after it.
    scripter->setLogStream(&log);
    scripter->writeScript(out, out, *database_, nullptr);
    check(utf8(out), "frame-sql92");
    EXPECT_EQ(log.str(), L"WARNING: The target SQL92 leaves out tables, indexes, primary and unique keys, clusters, "
                         L"materialized views, database links, synonyms, directories and libraries: the script is "
                         L"not complete.\n");
}

TEST_F(ScriptGolden, SingleScript)
{
    check(single(ScriptSetup()), "single");
}

TEST_F(ScriptGolden, PreLoadAndPostLoadPair)
{
    std::wostringstream pre;
    std::wostringstream post;
    // Two different streams split the statements: the first script is meant to run before the data
    // is loaded, the second after it.
    makeScripter(ScriptSetup())->writeScript(pre, post, *database_, nullptr);
    check(utf8(pre), "pair-pre");
    check(utf8(post), "pair-post");
}

TEST_F(ScriptGolden, OwnershipTemplateKeepsStoredAmpersands)
{
    // The view and the package hold "R&D": escaped, while the owner templates and CONNECT lines stay live.
    check(single(ScriptSetup(kFullMask, kTemplate)), "single-template");
    // Repeats the check with two streams, since each script has to set up substitution and
    // escaping for itself.
    std::wostringstream pre;
    std::wostringstream post;
    makeScripter(ScriptSetup(kFullMask, kTemplate))->writeScript(pre, post, *database_, nullptr);
    check(utf8(pre), "pair-pre-template");
    check(utf8(post), "pair-post-template");
}

TEST_F(ScriptGolden, SelectionFiltersPublicSynonymsAndKeepsDatabaseTriggers)
{
    // Just HR is selected. The set is a local variable that stays alive while single() uses the
    // pointer to it.
    const sql::IdentifierSet selection{Identifier(L"HR")};
    check(single(ScriptSetup(kFullMask, L"", L"ORACLE", &selection)), "selection-hr");
}

TEST_F(ScriptGolden, CategoryScripts)
{
    // A category script has one output stream and no split into two parts; the mask alone decides
    // what goes into it.
    const auto category = [this](DdlContentMask mask) {
        std::wostringstream out;
        makeScripter(ScriptSetup(mask))->writeCategoryScript(out, *database_, nullptr);
        return utf8(out);
    };
    const DdlContentMask common = DdlContentSwitchSchema;
    check(category(common | DdlContentTableIndexes | DdlContentClusterIndexes), "category-indexes");
    // Column grants are left out; the grants of the view and the package come with their kinds.
    check(category(common | DdlContentGrants | DdlContentTables | DdlContentViews | DdlContentPackages |
                   DdlContentSequences),
          "category-grants");
    // Checks and foreign keys are asked for together with their enable flags, so the state of each
    // constraint is part of the request.
    check(category(common | DdlContentChecks | DdlContentForeignKeys | DdlContentEnableChecks |
                   DdlContentEnableForeignKeys),
          "category-constraints");
}

// Every table written in a block of its own, on several threads: the same scripts.
TEST_F(ScriptGolden, SameScriptsFromSeveralThreads)
{
    // Sets four threads and blocks of one table, the finest split, where tables finishing in a
    // different order would be easiest to notice.
    const auto parallel = [](const ScriptSetup& setup) {
        std::unique_ptr<DdlScripter> scripter = makeScripter(setup);
        scripter->setTableShares(DdlTableShares{4, 1});
        return scripter;
    };
    std::wostringstream out;
    // The expected texts are those of the sequential tests. The blocks therefore have to be joined
    // in model order, whatever order the threads finish in.
    parallel(ScriptSetup())->writeScript(out, out, *database_, nullptr);
    check(utf8(out), "single");
    std::wostringstream pre;
    std::wostringstream post;
    parallel(ScriptSetup(kFullMask, kTemplate))->writeScript(pre, post, *database_, nullptr);
    check(utf8(pre), "pair-pre-template");
    check(utf8(post), "pair-post-template");
    std::wostringstream indexes;
    parallel(ScriptSetup(DdlContentSwitchSchema | DdlContentTableIndexes | DdlContentClusterIndexes))
        ->writeCategoryScript(indexes, *database_, nullptr);
    check(utf8(indexes), "category-indexes");
}

TEST(DdlScripterProgress, SequenceOfTheSingleScript)
{
    std::unique_ptr<Database> database = loadFixture();
    // Declared before the scripter, which keeps a pointer to it, and so destroyed after it.
    std::vector<unsigned> progress;
    std::wostringstream out;
    std::unique_ptr<DdlScripter> scripter = makeScripter(ScriptSetup(), &progress);
    scripter->writeScript(out, out, *database, nullptr);
    // Weights: public link 2, public synonyms 2, database trigger 200, table trigger 200, sequence 2, tables
    // 400, view 50, package 300 and its body 800: 1956. Reported after DEPT (206), LOC (406), the view (456),
    // the package (756), the body (1556), the trigger of DEPT (1756) and the database trigger (1956).
    EXPECT_EQ(progress, (std::vector<unsigned>{10, 20, 23, 38, 79, 89, 100}));
    // Past the total the percentage stays at 100, even where 32-bit arithmetic would wrap.
    scripter->advanceProgress(4000000000u);
    scripter->advanceProgress(4000000000u);
    EXPECT_EQ(progress.back(), 100u);
    // The two extra steps leave the percentage unchanged, and an unchanged percentage is not
    // reported again.
    EXPECT_EQ(progress.size(), 7u);
}

// With mask 0 there is nothing to weigh and the total is zero. Advancing by hand must then neither
// divide by that total nor call the function that has been set.
TEST(DdlScripterProgress, SilentWithoutTotalOrFunction)
{
    std::unique_ptr<Database> database = loadFixture();
    std::vector<unsigned> progress;
    std::wostringstream out;
    std::unique_ptr<DdlScripter> scripter = makeScripter(ScriptSetup(0), &progress);
    scripter->writeScript(out, out, *database, nullptr);
    scripter->advanceProgress(500);
    EXPECT_TRUE(progress.empty());
}

TEST(DdlScripterProgress, ContainerTableCountsButIsNotQueued)
{
    testsupport::ModelBuilder builder;
    builder.database().setServerType(L"ORACLE");
    builder.schema(L"APP");
    builder.matView(L"APP", L"MV", L"SELECT 1 X FROM DUAL", {L"X"});
    std::unique_ptr<Database> database = builder.release();
    std::vector<unsigned> progress;
    std::wostringstream out;
    makeScripter(ScriptSetup(DdlContentTables | DdlContentMatViews | DdlContentSwitchSchema), &progress)
        ->writeScript(out, out, *database, nullptr);
    const std::wstring script = out.str();
    // The table that holds the materialized view's rows is created by Oracle together with the
    // view, so a CREATE of its own would clash with it.
    EXPECT_EQ(script.find(L"Create table"), std::wstring::npos);
    EXPECT_NE(script.find(L"Create materialized view MV"), std::wstring::npos);
    // The container table's 200 is added in pass 8, the materialized view's 50 when the list is written.
    EXPECT_EQ(progress, (std::vector<unsigned>{80, 100}));
}

// The later passes ask whether a table's CREATE was left out; what an earlier pass found must not carry a safe
// answer over to an unsafe table, nor the other way round.
TEST(DdlScripterPasses, LeftOutTableStaysOutOfEveryLaterPass)
{
    testsupport::ModelBuilder builder;
    builder.database().setServerType(L"ORACLE");
    builder.schema(L"APP");
    Table& good = builder.table(L"APP", L"GOOD", {L"ID", L"REF"});
    Table& bad = builder.table(L"APP", L"BAD", {L"ID", L"REF"});
    // Column positions start at 1, so this is REF. Its default holds a line with a lone slash,
    // which SQL*Plus takes as the order to run what it has read so far; the CREATE TABLE would be
    // cut in two.
    const_cast<TableColumn*>(bad.getColumn(2))->setDataDefault(L"1\n/\n");
    PrimaryKey& goodKey = builder.primaryKey(good, L"GOOD_PK", {L"ID"});
    // Both foreign keys point to the key of GOOD. BAD_FK can therefore be left out just because of
    // its own table, not because its target is absent.
    builder.foreignKey(good, L"GOOD_FK", {L"REF"}, &goodKey);
    builder.foreignKey(bad, L"BAD_FK", {L"REF"}, &goodKey);
    builder.tableTrigger(good, L"GOOD_TRG");
    builder.tableTrigger(bad, L"BAD_TRG");
    std::unique_ptr<Database> database = builder.release();
    std::wostringstream out;
    makeScripter(ScriptSetup())->writeScript(out, out, *database, nullptr);
    const std::wstring script = out.str();
    // GOOD is checked as well, since a pass that left out the parts of both tables would satisfy
    // the two checks for BAD.
    EXPECT_NE(script.find(L"GOOD_FK"), std::wstring::npos);
    EXPECT_NE(script.find(L"GOOD_TRG"), std::wstring::npos);
    EXPECT_EQ(script.find(L"BAD_FK"), std::wstring::npos);
    EXPECT_EQ(script.find(L"BAD_TRG"), std::wstring::npos);
    // Its warning comes with the CREATE and again with each later pass that would have written a part of it.
    const std::wstring warning = L"Table \"APP\".\"BAD\" left out";
    std::size_t warnings = 0;
    for (std::size_t at = script.find(warning); at != std::wstring::npos; at = script.find(warning, at + 1))
        ++warnings;
    // Three is the least to expect: one warning for the CREATE, one for the foreign key and one
    // for the trigger. More are allowed, so another pass over the tables does not break the test.
    EXPECT_GE(warnings, 3u);
}

TEST(DdlScriptConnect, BothFormsAndUnsafeNames)
{
    std::wostringstream plain;
    // Without a scripter the CONNECT line brings its own settings: substitution goes on so that
    // the && variables are filled in, and off again so that later ampersands are plain text.
    writeScriptConnect(plain, Identifier(L"HR"), nullptr);
    EXPECT_EQ(plain.str(), L"\nSET define ON\nCONNECT HR/&&HR_PWD.&&AT_DSN.\nSET define OFF\n\n");

    DdlScripter scripter(DdlOptions(0, 2), 0, L"", nullptr);
    scripter.setUseSubstitution(true);
    std::wostringstream substituted;
    // A scripter with substitution on needs no SET lines around CONNECT, and the user name becomes
    // a variable too.
    writeScriptConnect(substituted, Identifier(L"HR"), &scripter);
    EXPECT_EQ(substituted.str(), L"\nCONNECT &&HR_UID./&&HR_PWD.&&AT_DSN.\n\n");

    std::wostringstream refused;
    // A line break in the name would end CONNECT and begin a new statement. The name is checked
    // before the first character is written, so the stream stays empty.
    EXPECT_THROW(writeScriptConnect(refused, Identifier(L"HR\nDROP USER X"), &scripter), std::invalid_argument);
    EXPECT_TRUE(refused.str().empty());
}

TEST(DdlScriptOutput, EscapesModelAmpersandsAndKeepsLiveOnes)
{
    // Must outlive the output object below, which writes into it. The inner block ends that object
    // before the text is compared, so characters held back for a possible token have been passed
    // on.
    std::wostringstream target;
    {
        DdlScriptOutput output(target, true);
        // This marker stands for an ampersand that SQL*Plus is meant to see. A complete marker
        // becomes a plain &, while an ampersand from the model becomes \&.
        const std::wstring& live = DdlScriptOutput::liveAmpersand();
        // A token split over writes, a partial token and a lone first character stay as they are.
        output.stream() << L"a&b " << live.substr(0, 3) << L"x " << live.substr(0, 5);
        // Completes the marker begun in the previous write, so the two pieces together give one
        // live &. The last single character looks like a new marker, but an ampersand follows it
        // and it is written as it stands.
        output.stream() << live.substr(5) << L"Y_UID. " << live.substr(0, 1);
        // One long write, which doubles to 10000 characters, so the escaping has to hold beyond a
        // short piece of text.
        output.stream() << std::wstring(5000, L'&');
    }
    const std::wstring& live = DdlScriptOutput::liveAmpersand();
    std::wstring expected = L"a\\&b " + live.substr(0, 3) + L"x &Y_UID. " + live.substr(0, 1);
    for (int i = 0; i < 5000; ++i)
        expected += L"\\&";
    EXPECT_EQ(target.str(), expected);

    std::wostringstream untouched;
    DdlScriptOutput plain(untouched, false);
    plain.stream() << L"a&b";
    // Read while the output object still exists: with escaping off, the text arrives unchanged and
    // without waiting for the object to end.
    EXPECT_EQ(untouched.str(), L"a&b");
}

TEST(DdlScripterTarget, ModelWithoutServerTypeIsRefusedBeforeWriting)
{
    std::unique_ptr<Database> database = Database::create();
    // Built directly, because makeScripter() would set a target. Neither the scripter nor the new
    // model names a server type here, so there is no dialect to write in.
    DdlScripter scripter(DdlOptions(0, 2), kFullMask, L"", nullptr);
    std::wostringstream out;
    EXPECT_THROW(scripter.writeScript(out, out, *database, nullptr), std::runtime_error);
    // The refusal comes before the header, so the caller is not left with the start of a script.
    EXPECT_TRUE(out.str().empty());
}

} // namespace
} // namespace orvo::schema
