// A synchronisation script replayed on the emulated Oracle: the table re-built with its rows kept, the views
// dropped and created, and the replay's own rules on a small script.
#include "TestFiles.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLException.h"
#include "dbi/Statement.h"
#include "dbi/Timestamp.h"
#include "dbi/auto_statement.h"
#include "dbi/oracle/Oci7Library.h"
#include "dbi/oracle/Oracle7Driver.h"
#include "ddl/DdlOptions.h"
#include "delta/DatabaseDelta.h"
#include "foundation/transcode/LenientUtf8.h"
#include "oraemu/FixtureBuilder.h"
#include "sync/DbBrenix.h"
#include "testsupport/CaseTable.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/SnapshotReading.h"
#include "testsupport/SqlPlusReplay.h"
#include "testsupport/SqlPlusScriptChecker.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace orvo;
using testsupport::SqlPlusLogins;
using testsupport::SqlPlusReplayResult;

// The case table that expectListing searches for the listing each replay should give.
const char kListings[] = "replay_listings.txt";

/// The working database, built once from the catalog and the replay fixture.
const std::filesystem::path& builtDatabase()
{
    // The folder has to be initialised before the file, since the lambda writes into it. Both are
    // function statics, so the slow build runs on the first call only and later tests get the same
    // path.
    static const odx::test::ScratchFolder folder;
    static const std::filesystem::path file = [] {
        const std::filesystem::path path = folder.path() / "replay.db";
        oraemu::FixtureBuilder::build(path, {ORAEMU_CATALOG_PATH, testsupport::testDataPath("replay/database.sql")});
        return path;
    }();
    return file;
}

using Rows = std::vector<std::vector<std::wstring>>;

// Gives each test its own copy of the built database, the emulated Oracle library and a driver.
// The usual path is syncScript, then replay, then expectListing for the replay's output and query
// for what the database holds afterwards.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests create, drop and fill tables, so they work on a copy; the shared file keeps
        // the fixture's rows for the next test.
        std::filesystem::copy_file(builtDatabase(), home_.path() / "replay.db");
        testsupport::DictionaryFixture::useEmulator(ORAEMU_LIBRARY_PATH, home_.path());
        driver_ = std::make_unique<dbi::Oracle7Driver>();
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the driver goes first, then the library path. The
        // path is not a member of the fixture, so a value left behind would carry over into later
        // tests of the same process.
        driver_.reset();
        dbi::ociLibraryPath.clear();
    }

    /// The whole script from the working to the reference snapshot: the 9.2 generator, internal preservation
    /// and fast copy, a fixed clock and fixed version strings.
    static std::wstring syncScript(bool preferFastCopy = true)
    {
        // The working snapshot is the side to be changed and the reference the side to be reached.
        // The working snapshot has to describe the same tables as the database fixture, because
        // the script made from it runs against that database.
        testsupport::DeltaFixture models(
            testsupport::readSnapshotFile(testsupport::testDataPath("replay/working.xml")),
            testsupport::readSnapshotFile(testsupport::testDataPath("replay/reference.xml")));
        const delta::DatabaseDelta* result = models.compare();
        // A null result means there is nothing to synchronise. Throwing here ends the test with a
        // clear reason instead of dereferencing the null pointer below.
        if (result == nullptr)
            throw std::logic_error("the replay models do not differ");
        delta::SyncAnalysisOptions analysisOptions;
        // The default timestamp is the same on each run, so nothing taken from the clock can alter
        // the script or the listing compared with the case table.
        analysisOptions.clock = [] { return dbi::Timestamp(); };
        // The analysis is given a stream to log to, but no test here reads it. It is declared
        // before the analysis so that it outlives it.
        std::wostringstream log;
        delta::DbBrenix analysis(
            log, 2, *result, models.deltaOptions(), models.deltaOptions().getSchemaMappings(),
            schema::DdlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper),
            analysisOptions);
        delta::SyncScriptOptions options;
        options.preserveData = true;
        // With false the rows are copied by a PL/SQL loop, which copiesTheRowsThroughTheRowLoop
        // recognises by its FOR ROW$ line.
        options.preferFastCopy = preferFastCopy;
        options.version = schema::DdlScriptVersion{L"Orvo", L"orvo", L"Schema tools", L"1.2.3.4"};
        std::wostringstream out;
        analysis.writeSyncScript(out, options);
        return out.str();
    }

    /// The checker's units of a script that passes it with the options.
    static std::vector<testsupport::SqlPlusUnit> units(const std::wstring& script,
                                                       const testsupport::SqlPlusCheckOptions& options)
    {
        // An EXPECT, as the ASSERT macros can't be used in a function that returns a value. A
        // script with problems fails the test, yet its units are still returned and replayed, so
        // the listing can help to explain the failure.
        const testsupport::SqlPlusCheckResult checked = testsupport::checkSqlPlusScript(script, options);
        EXPECT_TRUE(checked.problems.empty()) << testsupport::describeProblems(checked);
        return checked.units;
    }

    // Checks the script first, through units, and then runs the units on the driver. Problems
    // found by the checker therefore fail the test even when the emulator accepts the statements.
    SqlPlusReplayResult replay(const std::wstring& script, const testsupport::SqlPlusCheckOptions& options)
    {
        // These are the same identifier, user and password with which query and execute log on, so
        // a test looks at the database its script has changed.
        SqlPlusLogins logins;
        logins.connectIdentifier = L"replay";
        logins.passwords[L"SCOTT"] = L"tiger";
        return testsupport::replaySqlPlusScript(script, units(script, options), logins, *driver_);
    }

    // The listing is compared as UTF-8 text, whole and exact. If the name is not in the table, the
    // actual listing is printed with the failure. The ASSERT leaves only this function, so the
    // calling test goes on to its other checks.
    static void expectListing(const std::string& name, const SqlPlusReplayResult& result)
    {
        const auto expected = testsupport::readCaseTable(kListings);
        const auto found = expected.find(name);
        const std::string actual = transcode::toUtf8Lenient(result.listing);
        ASSERT_NE(found, expected.end()) << "no listing " << name << "\n" << actual;
        EXPECT_EQ(actual, found->second);
    }

    /// Every row of the query as SCOTT, each value as text ("<null>" for NULL).
    Rows query(const std::wstring& sql)
    {
        // Opens a connection of its own rather than using the replay's session, so the result
        // shows what a later logon finds.
        dbi::Connection* connection = driver_->connect(L"replay", L"SCOTT", L"tiger");
        Rows rows;
        try {
            dbi::auto_statement statement(connection->createStatement());
            dbi::ResultSet* result = statement->executeQuery(sql);
            while (result->next()) {
                std::vector<std::wstring> row;
                // Columns count from 1. Null is tested before the text is read, which keeps a
                // missing value apart from an empty text: the Washer's price comes back as
                // "<null>".
                for (int column = 1; column <= result->getColumnCount(); ++column)
                    row.push_back(result->isNull(column) ? L"<null>" : result->getString(column));
                rows.push_back(std::move(row));
            }
        } catch (const dbi::SQLException& error) {
            // A failing query fails the test and names the statement. The function still goes on
            // to close the connection and returns the rows read so far, so the caller's comparison
            // usually fails as well.
            ADD_FAILURE() << transcode::toUtf8Lenient(sql) << ": " << transcode::toUtf8Lenient(error.getMessage());
        }
        connection->close();
        return rows;
    }

    // Changes the database outside the replay, to prepare a test. An SQLException is not caught
    // here, so a preparation that fails ends the test.
    void execute(const std::wstring& sql)
    {
        dbi::Connection* connection = driver_->connect(L"replay", L"SCOTT", L"tiger");
        {
            // The inner block ends the statement's life before its connection is committed and
            // closed.
            dbi::auto_statement statement(connection->createStatement());
            statement->execute(sql);
        }
        connection->commit();
        connection->close();
    }

    // For scripts from syncScript, which have the settings block and the closing box. The small
    // hand-written scripts below have neither and are replayed with default options.
    static testsupport::SqlPlusCheckOptions wholeScript()
    {
        testsupport::SqlPlusCheckOptions options;
        options.frameRules = true;
        options.wholeScript = true;
        return options;
    }

    // Holds this test's copy of the database.
    odx::test::ScratchFolder home_;
    // Made in SetUp once the emulator has been chosen, and released in TearDown.
    std::unique_ptr<dbi::Oracle7Driver> driver_;
};

// Follows a full run: ITEMS gains STATUS and NOTE, and CODE turns from number to text. The
// comparison with '2' proves the change of type: as text '1001' sorts before '2' and '42' after
// it, so only row 2 is found, whereas as numbers both codes would be greater.
TEST_F(ReplayTest, rebuildsTheTableWithItsRowsAndReplacesTheView)
{
    const SqlPlusReplayResult result = replay(syncScript(), wholeScript());
    expectListing("applied", result);
    // Zero means that no failure ended the replay; otherwise this is the script line at which it
    // stopped.
    EXPECT_EQ(result.exitLine, 0u);
    EXPECT_EQ(query(L"SELECT column_name, data_type, nullable FROM user_tab_columns WHERE table_name = 'ITEMS' "
                    L"ORDER BY column_id"),
              (Rows{{L"ID", L"NUMBER", L"Y"},
                    {L"NAME", L"VARCHAR2", L"Y"},
                    {L"PRICE", L"NUMBER", L"Y"},
                    {L"CODE", L"VARCHAR2", L"Y"},
                    {L"STATUS", L"VARCHAR2", L"N"},
                    {L"NOTE", L"VARCHAR2", L"Y"}}));
    // The old rows keep their values and get 'A' in STATUS, which allows no nulls, while the
    // nullable NOTE stays null. The price .25 has no leading zero, as Oracle writes numbers as
    // text.
    EXPECT_EQ(query(L"SELECT id, name, price, code, status, note FROM items ORDER BY id"),
              (Rows{{L"1", L"Bolt", L".25", L"1001", L"A", L"<null>"},
                    {L"2", L"Hex nut", L"12.5", L"42", L"A", L"<null>"},
                    {L"3", L"Washer", L"<null>", L"<null>", L"A", L"<null>"}}));
    // The codes are text now: they compare as strings.
    EXPECT_EQ(query(L"SELECT id FROM items WHERE code > '2' ORDER BY id"), (Rows{{L"2"}}));
    // The temporary table and the old view are gone; the new view answers.
    EXPECT_EQ(query(L"SELECT DISTINCT table_name FROM user_tab_columns ORDER BY table_name"),
              (Rows{{L"ITEMS"}, {L"ITEM_CODES"}}));
    // Reading through the view shows that it works on the re-built table, and that a row with a
    // null code is not lost.
    EXPECT_EQ(query(L"SELECT id, code FROM item_codes ORDER BY id"),
              (Rows{{L"1", L"1001"}, {L"2", L"42"}, {L"3", L"<null>"}}));
}

// Without the fast copy the rows go through the PL/SQL row loop, which the emulator runs: none is lost when the
// old table is dropped afterwards.
TEST_F(ReplayTest, copiesTheRowsThroughTheRowLoop)
{
    const std::wstring script = syncScript(false);
    // Without this check the test could pass on a script that used the fast copy after all. It is
    // an ASSERT because the rest proves nothing without the loop.
    ASSERT_NE(script.find(L"FOR ROW$ IN"), std::wstring::npos);
    const SqlPlusReplayResult result = replay(script, wholeScript());
    EXPECT_EQ(result.exitLine, 0u);
    // No golden listing is compared here; the test only looks for the word that would mark a
    // failed statement, and prints the listing if it is there.
    EXPECT_EQ(transcode::toUtf8Lenient(result.listing).find(" failed "), std::string::npos)
        << transcode::toUtf8Lenient(result.listing);
    EXPECT_EQ(query(L"SELECT id, name, price, code, status, note FROM items ORDER BY id"),
              (Rows{{L"1", L"Bolt", L".25", L"1001", L"A", L"<null>"},
                    {L"2", L"Hex nut", L"12.5", L"42", L"A", L"<null>"},
                    {L"3", L"Washer", L"<null>", L"<null>", L"A", L"<null>"}}));
}

TEST_F(ReplayTest, endsAtATakenTemporaryNameUnderExitFailure)
{
    // Takes the name the script wants for its temporary table, so the rename of ITEMS fails before
    // any row has been moved.
    execute(L"CREATE TABLE items$1 (planted NUMBER)");
    const SqlPlusReplayResult result = replay(syncScript(), wholeScript());
    expectListing("nameTaken", result);
    // The line of the failing statement within the generated script. It moves whenever the
    // generator writes more or fewer lines before the rename.
    EXPECT_EQ(result.exitLine, 127u);
    // The table is left as it was, rows and all; the view dropped before the rename stays dropped.
    EXPECT_EQ(query(L"SELECT column_name FROM user_tab_columns WHERE table_name = 'ITEMS' ORDER BY column_id"),
              (Rows{{L"ID"}, {L"NAME"}, {L"PRICE"}, {L"CODE"}}));
    EXPECT_EQ(query(L"SELECT count(*) FROM items"), (Rows{{L"3"}}));
    // Only the two tables are left: the old view was dropped already and the new one is never
    // reached. The planted table is untouched.
    EXPECT_EQ(query(L"SELECT DISTINCT table_name FROM user_tab_columns ORDER BY table_name"),
              (Rows{{L"ITEMS"}, {L"ITEMS$1"}}));
}

// The replay's own rules: define and the error mode follow their lines, a CONNECT substitutes its variables,
// a statement ends at ";" or "/", a failure under CONTINUE goes on, a PL/SQL block runs, and a
// failure under EXIT FAILURE ends the replay with the work so far committed.
TEST_F(ReplayTest, runsWhatTheEmulatorRunsAndListsTheRest)
{
    const std::wstring script = L"SET define ON\n"
                                L"CONNECT SCOTT/&&SCOTT_PWD.&&AT_DSN.\n"
                                L"SET define OFF\n"
                                L"\n"
                                L"WHENEVER SQLERROR CONTINUE\n"
                                L"/* a comment\n"
                                L"   over two lines */\n"
                                L"CREATE TABLE t\n"
                                L"  ( id NUMBER(4),\n"
                                L"    name VARCHAR2(10) );\n"
                                L"INSERT INTO t VALUES (1, 'R&D');\n"
                                L"CREATE TABLE t (id NUMBER)\n"
                                L"/\n"
                                L"COMMENT ON TABLE t IS 'rows';\n"
                                L"BEGIN\n"
                                L"  NULL;\n"
                                L"END;\n"
                                L"/\n"
                                L"SELECT id FROM t;\n"
                                L"WHENEVER SQLERROR EXIT FAILURE\n"
                                L"INSERT INTO nothere VALUES (2);\n"
                                L"DROP TABLE t;\n";
    const SqlPlusReplayResult result = replay(script, {});
    expectListing("rules", result);
    EXPECT_EQ(result.exitLine, 21u);
    // The table still exists, so the DROP was not run; the row is there, so the first INSERT was
    // committed; and its text was not changed by substitution.
    EXPECT_EQ(query(L"SELECT id, name FROM t"), (Rows{{L"1", L"R&D"}}));
}

TEST_F(ReplayTest, aFailedConnectLeavesNoSessionAndEndsTheReplayUnderExitFailure)
{
    const std::wstring script = L"WHENEVER SQLERROR CONTINUE\n"
                                L"CONNECT SCOTT/wrong@replay\n"
                                L"CREATE TABLE t (id NUMBER);\n"
                                L"WHENEVER SQLERROR EXIT FAILURE\n"
                                L"CONNECT SCOTT/wrong@replay\n"
                                L"CREATE TABLE t (id NUMBER);\n";
    const SqlPlusReplayResult result = replay(script, {});
    expectListing("badLogon", result);
    EXPECT_EQ(result.exitLine, 5u);
}

} // namespace
