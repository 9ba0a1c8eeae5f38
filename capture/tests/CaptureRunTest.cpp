// The capture run against emulated databases: phases, modes, warnings, errors and the session it leaves behind.
#include "CaptureTestSupport.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/FixtureDatabases.h"
#include "testsupport/RecordingProgress.h"
#include "testsupport/RecordingQuestions.h"
#include "testsupport/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

using namespace orvo;
using schema::DbCapture;
using Builder = oraemu::DictionaryBuilder;

// Adds what the fixtures share but does not commit, so each caller can add its own objects before
// its own commit. Each password is the user name in lower case, because open() derives the login
// from the name with lower().
void buildRunBase(Builder& builder, const oraemu::ServerProfile& profile)
{
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    builder.addRole("CONNECT", {"CREATE SESSION"});
    builder.addRole("SELECT_CATALOG_ROLE");
    // Server types below 10 get SELECT ANY TABLE and the others SELECT ANY DICTIONARY, so type 5
    // takes the first and type 13 the second. factsOf() in the support file uses the same
    // threshold, and the two must change together.
    const char* access = profile.serverType() < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY";
    // DICT is the one user with ALTER SESSION, which the tests that switch tracing on rely on.
    // CREATE TABLE goes to the three users that log in, because expectWritable() creates a table
    // as each of them.
    builder.addUser({"DICT", "dict", "SYSTEM", "SYSTEM", {access, "ALTER SESSION", "CREATE TABLE"}, {"CONNECT"}});
    builder.addUser({"CATALOG", "catalog", "SYSTEM", "SYSTEM", {"CREATE TABLE"}, {"CONNECT", "SELECT_CATALOG_ROLE"}});
    // PLAIN has neither dictionary access nor the catalog role, which is what leads a run to the
    // USER mode.
    builder.addUser({"PLAIN", "plain", "SYSTEM", "SYSTEM", {"CREATE TABLE"}, {"CONNECT"}});
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    builder.addUser({"SCOTT", "scott", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
}

void buildRun(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    buildRunBase(builder, profile);
    builder.commit();
}

/// HR holds objects of known counts: two tables, a view and a sequence.
void buildCounted(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    buildRunBase(builder, profile);
    for (const char* name : {"EMP", "DEPT"}) {
        Builder::Table table;
        table.owner = "HR";
        table.name = name;
        table.columns = {{"ID", "NUMBER", true, {}, false}};
        builder.addTable(table);
    }
    builder.addView("HR", "EMP_V", "SELECT id FROM hr.emp");
    builder.addSequence({"HR", "EMP_SEQ"});
    builder.commit();
}

/// A server whose version cannot be read.
void buildNoVersion(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    // The full base is built first and the two version sources are emptied afterwards, so the
    // missing version is the only difference from buildRun().
    Builder builder(file, profile);
    buildRunBase(builder, profile);
    builder.execute("DELETE FROM \"PRODUCT_COMPONENT_VERSION\"");
    builder.execute("DELETE FROM \"V$VERSION\"");
    builder.commit();
}

std::uint32_t ticks = 0;
// Moves the clock on by 250 at each call, so the first call after a reset to 0 returns 250, the
// next 500, and timings do not depend on the machine.
std::uint32_t fakeTicks()
{
    return ticks += 250;
}

// Throws something other than a dbi::SQLException, so a run that asks a question has to unwind
// through a path that its database error handling does not cover.
int throwingQuestion(void*, const wchar_t*, bool, int, HelpContext)
{
    throw std::runtime_error("question refused");
}

// Changes ASCII capitals only, whatever the locale: "DICT" becomes "dict", and digits or other
// characters stay as they are.
std::string lower(const std::string& text)
{
    std::string out;
    for (const char ch : text)
        out += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return out;
}

// Holds one session and one capture for each test. The members are declared so that run_ is
// destroyed before session_, whose raw pointer it was given, and questions_ outlives both because
// the capture holds its address.
class CaptureRunTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The hooks are shared by the whole process, so an injected error or a running recording
        // would otherwise carry over into the next test.
        testsupport::EmulatorHooks::get().clearInjectedErrors();
        testsupport::EmulatorHooks::get().recordStatements(0);
        // The capture goes first because it was built on the raw session pointer.
        run_.reset();
        session_.reset();
    }

    // Logs in to the fixture for this server type and returns a capture that has not run yet. The
    // reference points into run_, so it is valid until TearDown() or another open(). Tests set
    // their options on it before calling captureSchemas().
    DbCapture& open(const char* fixture, testsupport::FixtureBuild build, int serverType, const std::string& user)
    {
        capture::test::harness();
        session_ = std::make_unique<ora::OraSession>();
        auto connection = testsupport::connectFixture(
            capture::test::harness().driver(), fixture, build, serverType, std::wstring(user.begin(), user.end()),
            [&] {
                const std::string password = lower(user);
                return std::wstring(password.begin(), password.end());
            }(),
            5);
        // release() gives up the local ownership, so the connection is not destroyed when this
        // method returns and the session can go on using it.
        session_->setConnection(connection.release());
        run_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
        // Questions are recorded instead of shown. A test that needs another reaction replaces the
        // callback after open().
        run_->capture.setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions_);
        run_->capture.setUseSelectCatalogRole(true);
        return run_->capture;
    }

    std::wstring log() const { return run_->log.str(); }

    /// The session can write again: no read-only transaction was left open.
    void expectWritable()
    {
        // Uses the session's own connection, since a transaction left open by the run would not be
        // visible from a new one.
        dbi::auto_statement statement(session_->getConnection()->createStatement());
        try {
            statement->execute(L"CREATE TABLE notes (id NUMBER)");
        } catch (const dbi::SQLException& error) {
            // ORA-00955 means the name is already in use. It is accepted because NOTES may remain
            // from an earlier check: Oracle commits DDL, so the rollback below does not remove the
            // table.
            if (error.getErrorCode() != 955)
                ADD_FAILURE() << "the session cannot create: " << capture::test::narrow(error.getMessage());
        }
        try {
            statement->execute(L"INSERT INTO notes (id) VALUES (1)");
        } catch (const dbi::SQLException& error) {
            ADD_FAILURE() << "the session cannot write: " << capture::test::narrow(error.getMessage());
        }
        // Takes back the inserted row, so repeated checks do not pile up data.
        session_->getConnection()->rollback();
    }

    // Gives the newest recorded statement, or an empty string when there is none, so that a
    // caller's search fails instead of reading index -1. Call it before expectWritable(), whose
    // own statements would otherwise be the newest.
    std::string lastRecorded() const
    {
        const auto& hooks = testsupport::EmulatorHooks::get();
        const int count = hooks.recordedCount();
        return count > 0 ? hooks.recorded(count - 1, 0) : std::string();
    }

    testsupport::RecordingQuestions questions_;
    std::unique_ptr<ora::OraSession> session_;
    std::unique_ptr<capture::test::CaptureWithLog> run_;
};

/// Each text must appear after the one before it.
void expectInOrder(const std::wstring& log, const std::vector<std::wstring>& texts)
{
    // The search resumes behind the whole previous match: a text of length 5 found at 10 moves it
    // to 15. Matches therefore cannot overlap, and a text listed twice must occur twice.
    std::size_t at = 0;
    for (const std::wstring& text : texts) {
        const std::size_t found = log.find(text, at);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_NE(found, std::wstring::npos) << capture::test::narrow(text) << " after " << at << " in\n"
                                             << capture::test::narrow(log);
        at = found + text.size();
    }
}

TEST_F(CaptureRunTest, capturesAnEmptySchemaAndLogsEveryPhaseInOrder)
{
    DbCapture& capture = open("run", &buildRun, 13, "DICT");
    capture.setSchemas({sql::Identifier(L"SCOTT")});
    capture.setLogQueryTimings(true);
    // The counter is a global, so it is reset before it becomes the tick source.
    ticks = 0;
    capture.setTickSource(&fakeTicks);
    const dbi::Timestamp before = dbi::Timestamp::now();
    ASSERT_EQ(capture.captureSchemas(), 0) << capture::test::narrow(log());
    // Version 10.2.0.4.0 lies inside the supported range, so the run has nothing to ask.
    EXPECT_TRUE(questions_.asked.empty());

    auto model = capture.releaseDatabase();
    EXPECT_EQ(model->getServerType(), L"ORACLE");
    EXPECT_EQ(model->getServerVersion(), L"10.2.0.4.0");
    EXPECT_FALSE(model->getDatabaseName().empty());
    // The service name is the fixture name followed by the server type: "run" and 13 give "run13".
    EXPECT_EQ(model->getServiceName(), std::wstring(L"run13"));
    EXPECT_EQ(model->getUserName(), L"DICT");
    dbi::Timestamp earliest = before;
    // The archive time normally comes from the server's sysdate, which may lag behind the
    // workstation's clock. Two days of slack cover a time zone difference.
    earliest.addDays(-2);
    EXPECT_FALSE(model->getArchiveTimestamp() < earliest);
    const auto& profile = oraemu::ServerProfile::forServerType(13);
    EXPECT_EQ(model->getDatabaseCharset(), std::wstring(profile.charset().begin(), profile.charset().end()));
    EXPECT_EQ(model->getNationalCharset(),
              std::wstring(profile.nationalCharset().begin(), profile.nationalCharset().end()));
    // SCOTT owns no objects, yet the schema must be in the model. The ASSERT also protects the
    // dereference that follows.
    ASSERT_NE(model->getSchema(sql::Identifier(L"SCOTT")), nullptr);
    EXPECT_EQ(model->getSchema(sql::Identifier(L"SCOTT"))->getType(), schema::Schema::kCore);

    // Texts with varying figures, such as "Total=" and "Schemas [ 1 rows", stop before the part
    // that changes. The lookup counters are compared in full, because with an empty schema they
    // stay at zero.
    expectInOrder(log(),
                  {L"<<< BEGIN SCHEMA CAPTURE >>>\n", L"Filter: = 'SCOTT'\n", L"Mode: SYS\n",
                   L"Oracle version is: 10.2.0.4.0 [compatibility: 13]\n", L"Database character set: ",
                   L"Schemas [ 1 rows", L"\nSELECT /*+CHOOSE*/ s.object_type", L"Object Counts [ ",
                   L"                       Query  Est.Rows  Cost/Row     Total     %\n", L"Total=",
                   L"Names:- Count: 0, Misses: 0\n", L"Role Lookups:- Count: 0\n", L"Object Lookups:- Count: 0\n",
                   L"Synonym Queries:- Count: 0\n", L"Object Queries:- Count: 0\n", L"Snapshot Retrieval [ 0 rows in ",
                   L"<<< END OF SCHEMA CAPTURE >>>\n"});
    expectWritable();
}

TEST_F(CaptureRunTest, countsAndWeighsTheObjectsOfAFixture)
{
    DbCapture& capture = open("runcounted", &buildCounted, 13, "DICT");
    capture.setSchemas({sql::Identifier(L"HR")});
    capture.setLogQueryTimings(true);
    ASSERT_EQ(capture.captureSchemas(), 0) << capture::test::narrow(log());
    // The keys are Oracle's object type numbers: 2 is a table, 4 a view and 6 a sequence, matching
    // the three log lines checked below.
    EXPECT_EQ(capture.countOf(2), 2U);
    EXPECT_EQ(capture.countOf(4), 1U);
    EXPECT_EQ(capture.countOf(6), 1U);
    EXPECT_NE(log().find(L"TABLE: 2 rows\n"), std::wstring::npos) << capture::test::narrow(log());
    EXPECT_NE(log().find(L"VIEW: 1 rows\n"), std::wstring::npos);
    EXPECT_NE(log().find(L"SEQUENCE: 1 rows\n"), std::wstring::npos);
    // The relational pass read both counted tables: no object-table pass follows.
    expectInOrder(log(), {L"Tables [ 2 rows", L"Table Columns [ "});
    EXPECT_EQ(log().find(L"Object Tables"), std::wstring::npos);

    // log() returns a new copy each time, so one copy is kept for all the offsets.
    const std::wstring text = log();
    const std::size_t begin = text.find(L"                       Query");
    // The table ends at the line break after its "Total=" line; the + 1 in the substr() below
    // keeps that line break.
    const std::size_t end = text.find(L"\n", text.find(L"Total=", begin));
    // Must come before substr(), which throws when its start is npos.
    ASSERT_NE(begin, std::wstring::npos);
    const std::wstring table = text.substr(begin, end + 1 - begin);
    // Opened in binary mode so that line ends are compared byte for byte. A change to a weight, a
    // column width or the counted objects of this fixture needs a new golden file.
    std::ifstream golden(orvo::testsupport::testDataPath("weights-table.txt"), std::ios::binary);
    ASSERT_TRUE(golden.good());
    const std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
    EXPECT_EQ(capture::test::narrow(table), expected);
}

TEST_F(CaptureRunTest, theDbaViewsCountWhatTheBaseTablesCount)
{
    DbCapture& capture = open("runcounted", &buildCounted, 13, "DICT");
    capture.setSchemas({sql::Identifier(L"HR")});
    capture.setUseBaseTables(false);
    ASSERT_EQ(capture.captureSchemas(), 0) << capture::test::narrow(log());
    ASSERT_EQ(capture.getCatalogMode(), schema::CatalogMode::DbaViews);
    // Comparing the whole map also proves that no other object type was counted.
    EXPECT_EQ(capture.objectCounts(), (std::map<int, unsigned>{{2, 2U}, {4, 1U}, {6, 1U}}));
}

// One run and its expected outcome. The name becomes part of the test's name, so it must be unique
// and consist of letters, digits and underscores.
struct RunCase {
    std::string name;
    const char* fixture;
    testsupport::FixtureBuild build;
    int serverType;
    const char* user;
    // What is passed to setUseBaseTables(): a request, not the outcome. CATALOG asks for base
    // tables and still ends in a DBA mode.
    bool sysTables;
    int result;
    const wchar_t* mode;     ///< the "Mode: " line's text
    const wchar_t* question; ///< the start of the one question asked, or null for none
    // Compared only when a question is expected; 720 also turns on the check of the assumed
    // compatibility.
    int helpContext;
};

// The first three rows vary the version and the rest vary the access. A version warning does not
// end the run, so those rows still expect result 0. Server type 12 raises no question, which
// leaves the mode as the only thing that differs between the last four.
const RunCase kRunCases[] = {
    {"unknownVersionCapturedAs111", "runnover", &buildNoVersion, 14, "DICT", true, 0, L"SYS",
     L"Could not determine Oracle version. Using [ 11.1 ]", 720},
    {"oracle80TooOld", "run", &buildRun, 5, "DICT", true, 0, L"SYS",
     L"Oracle version is 8.0.6.0.0 which is earlier than the earliest supported [ Oracle 8i ].\n\nYou will likely "
     L"get incorrect results!",
     722},
    {"oracle112TooNew", "run", &buildRun, 15, "DICT", true, 0, L"SYS",
     L"Oracle version is 11.2.0.3.0 which is later than the latest supported [ Oracle 11.1 ].\n\nYou may get "
     L"incorrect results!",
     721},
    {"dictionaryAccessWithBaseTables", "run", &buildRun, 12, "DICT", true, 0, L"SYS", nullptr, 0},
    {"dictionaryAccessWithViews", "run", &buildRun, 12, "DICT", false, 0, L"DBA", nullptr, 0},
    {"selectCatalogRole", "run", &buildRun, 12, "CATALOG", true, 0, L"DBA (via SELECT_CATALOG_ROLE)", nullptr, 0},
    {"plainUser", "run", &buildRun, 12, "PLAIN", true, 0, L"USER", nullptr, 0},
};

// Adds the parameter to the common fixture, so the cases share open(), the log and the TearDown().
class CaptureRunCases : public CaptureRunTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(CaptureRunCases, endsWithItsResultModeAndQuestion)
{
    const RunCase& c = GetParam();
    DbCapture& capture = open(c.fixture, c.build, c.serverType, c.user);
    capture.setLogQueryTimings(true);
    capture.setUseBaseTables(c.sysTables);
    const std::string user = c.user;
    // Each user captures its own schema, a choice that is also open to PLAIN, which cannot capture
    // others.
    capture.setSchemas({sql::Identifier(std::wstring(user.begin(), user.end()))});
    EXPECT_EQ(capture.captureSchemas(), c.result) << capture::test::narrow(log());
    // Both line breaks belong to the searched text; without the last one, "DBA" would also match
    // "DBA (via SELECT_CATALOG_ROLE)".
    EXPECT_NE(log().find(std::wstring(L"\nMode: ") + c.mode + L"\n"), std::wstring::npos)
        << capture::test::narrow(log());
    if (c.question == nullptr) {
        EXPECT_TRUE(questions_.asked.empty());
    } else {
        ASSERT_EQ(questions_.asked.size(), 1U);
        // The question has to equal the row's text in full.
        EXPECT_EQ(questions_.asked[0].text, c.question);
        EXPECT_TRUE(questions_.asked[0].warning);
        EXPECT_EQ(questions_.asked[0].helpContext, c.helpContext);
    }
    if (c.helpContext == 720) {
        // An unreadable version is handled as 11.1, which the log shows as compatibility 14.
        EXPECT_NE(log().find(L"[compatibility: 14]"), std::wstring::npos);
    }
    expectWritable();
}

INSTANTIATE_TEST_SUITE_P(Runs, CaptureRunCases, ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST_F(CaptureRunTest, aProgressCallbackAnsweringFalseCancelsTheRun)
{
    DbCapture& capture = open("run", &buildRun, 13, "DICT");
    capture.setTraceCapture(true);
    testsupport::RecordingProgress progress;
    // Every progress call is answered with false, so the run is cancelled at the first answer it
    // acts on, and captureSchemas() returns 1 instead of 0.
    progress.defaultAnswer = false;
    capture.setProgressCallback(&testsupport::RecordingProgress::callback, &progress);
    // Recording starts after open(), so the login is not part of it.
    testsupport::EmulatorHooks::get().recordStatements(1);
    EXPECT_EQ(capture.captureSchemas(), 1);
    EXPECT_FALSE(progress.calls.empty());
    // Being the newest statement shows that tracing was switched off on the cancelled path too,
    // with nothing run after it.
    EXPECT_NE(lastRecorded().find("sql_trace = FALSE"), std::string::npos) << lastRecorded();
    expectWritable();
}

// An error to inject into the object count query, and the message it must lead to.
struct InjectedCase {
    std::string name;
    int code;
    // Where the error strikes: the rows use 0 for the parse and 2 for the fetch.
    int phase;
    // For a parse error, the offset counted from zero; the message counts from one, so 24 is
    // reported as position 25.
    int argument;
    const wchar_t* start; ///< what the error text starts with after "DATABASE-ERROR: "
    int helpContext;
};

class InjectedErrorCases : public CaptureRunTest, public ::testing::WithParamInterface<InjectedCase> {};

TEST_P(InjectedErrorCases, endTheRunWithTheirMessageAndPutTheSessionBack)
{
    const InjectedCase& c = GetParam();
    DbCapture& capture = open("run", &buildRun, 13, "DICT");
    capture.setTraceCapture(true);
    auto& hooks = testsupport::EmulatorHooks::get();
    // The pattern picks the statement containing "object_count", so the statements before it run
    // normally and the error strikes in the middle of a run.
    ASSERT_EQ(hooks.injectError("object_count", c.code, c.phase, c.argument), 0);
    hooks.recordStatements(1);
    // A database error ends the run with 2, as distinct from 1 for a cancelled one.
    EXPECT_EQ(capture.captureSchemas(), 2);
    ASSERT_EQ(questions_.asked.size(), 1U);
    const std::wstring& text = questions_.asked[0].text;
    // rfind() with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(text.rfind(L"DATABASE-ERROR: ", 0), 0U) << capture::test::narrow(text);
    EXPECT_NE(text.find(c.start), std::wstring::npos) << capture::test::narrow(text);
    EXPECT_NE(text.find(L"object_count"), std::wstring::npos);
    EXPECT_EQ(text.back(), L']');
    EXPECT_EQ(questions_.asked[0].helpContext, c.helpContext);
    EXPECT_FALSE(questions_.asked[0].warning);
    EXPECT_NE(lastRecorded().find("sql_trace = FALSE"), std::string::npos) << lastRecorded();
    hooks.clearInjectedErrors();
    expectWritable();
}

// ORA-00942 and ORA-01031 have their own help contexts, while another parse error falls back to
// 506. The fetch error has no position, so its text goes straight to "in:".
const InjectedCase kInjectedCases[] = {
    {"tableMissingAtParse", 942, 0, 24, L"[ at position 25 in: \"SELECT /*+CHOOSE*/", 725},
    {"insufficientPrivilegesAtParse", 1031, 0, 1, L"[ at position 2 in: \"", 724},
    {"otherErrorAtParse", 904, 0, 7, L"[ at position 8 in: \"", 506},
    {"errorDuringTheFetch", 1555, 2, 0, L"\n[ in: \"SELECT /*+CHOOSE*/", 505},
};

INSTANTIATE_TEST_SUITE_P(Runs, InjectedErrorCases, ::testing::ValuesIn(kInjectedCases),
                         [](const ::testing::TestParamInfo<InjectedCase>& info) { return info.param.name; });

// CATALOG lacks ALTER SESSION, so the statement that switches tracing on is itself refused. The
// run ends with 2 and the message quotes that statement.
TEST_F(CaptureRunTest, traceWithoutAlterSessionEndsAsADatabaseError)
{
    DbCapture& capture = open("run", &buildRun, 13, "CATALOG");
    capture.setTraceCapture(true);
    EXPECT_EQ(capture.captureSchemas(), 2);
    ASSERT_EQ(questions_.asked.size(), 1U);
    EXPECT_NE(questions_.asked[0].text.find(L"sql_trace = TRUE"), std::wstring::npos);
    expectWritable();
}

TEST_F(CaptureRunTest, anotherExceptionPassesOnAfterTheSessionIsPutBack)
{
    // Server type 15 is later than the latest supported version, so the run asks its warning
    // question and reaches the throwing callback.
    DbCapture& capture = open("run", &buildRun, 15, "DICT");
    capture.setTraceCapture(true);
    capture.setQuestionCallback(&throwingQuestion, nullptr);
    testsupport::EmulatorHooks::get().recordStatements(1);
    EXPECT_THROW(capture.captureSchemas(), std::runtime_error);
    // The exception must leave captureSchemas() only after tracing has been switched off.
    EXPECT_NE(lastRecorded().find("sql_trace = FALSE"), std::string::npos) << lastRecorded();
    expectWritable();
}

TEST_F(CaptureRunTest, aFailingIdentityUsesTheWorkstationTimeAndTheConnectionUser)
{
    DbCapture& capture = open("run", &buildRun, 13, "DICT");
    // The caret ties the pattern to the start of the statement, so a query that mentions sysdate
    // further on is not hit.
    ASSERT_EQ(testsupport::EmulatorHooks::get().injectError("^SELECT sysdate", 942, 0, 0), 0);
    const dbi::Timestamp before = dbi::Timestamp::now();
    // Unlike a failing object count, a failing identity query does not end the run; fallback
    // values are used and the result stays 0.
    ASSERT_EQ(capture.captureSchemas(), 0);
    auto model = capture.releaseDatabase();
    EXPECT_EQ(model->getUserName(), L"DICT");
    EXPECT_TRUE(model->getDatabaseName().empty());
    // Both times come from the workstation's clock here, so no slack is needed.
    EXPECT_FALSE(model->getArchiveTimestamp() < before);
    // No schemas were set, so the run falls back to the connected user's own.
    ASSERT_NE(model->getSchema(sql::Identifier(L"DICT")), nullptr);
}

TEST_F(CaptureRunTest, aPlainUserCapturesOnlyItsOwnSchema)
{
    DbCapture& capture = open("run", &buildRun, 13, "PLAIN");
    // Neither schema belongs to PLAIN; the run must replace this choice by the filter "= user".
    capture.setSchemas({sql::Identifier(L"HR"), sql::Identifier(L"SCOTT")});
    capture.setLogQueryTimings(true);
    testsupport::EmulatorHooks::get().recordStatements(1);
    ASSERT_EQ(capture.captureSchemas(), 0) << capture::test::narrow(log());
    EXPECT_NE(log().find(L"\nFilter: = user\nMode: USER\n"), std::wstring::npos) << capture::test::narrow(log());
    const auto& hooks = testsupport::EmulatorHooks::get();
    // Without a recorded statement the loop below would pass without checking anything.
    ASSERT_GT(hooks.recordedCount(), 0);
    for (int index = 0; index < hooks.recordedCount(); ++index) {
        const std::string text = hooks.recorded(index, 0);
        // The quotes are part of the search, so only the literal 'HR' counts and not the two
        // letters inside a longer word.
        EXPECT_EQ(text.find("'HR'"), std::string::npos) << text;
        EXPECT_EQ(text.find("'SCOTT'"), std::string::npos) << text;
    }
    auto model = capture.releaseDatabase();
    ASSERT_NE(model->getSchema(sql::Identifier(L"PLAIN")), nullptr);
    EXPECT_EQ(model->getSchema(sql::Identifier(L"PLAIN"))->getType(), schema::Schema::kCore);
    EXPECT_EQ(model->getSchema(sql::Identifier(L"HR")), nullptr);
    EXPECT_EQ(model->getSchema(sql::Identifier(L"SCOTT")), nullptr);
}

} // namespace
