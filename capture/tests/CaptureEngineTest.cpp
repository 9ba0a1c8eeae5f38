// The capture object's own protocol: construction, settings, progress, questions, corruption reports, the log,
// the catalog choice and the shared template parameters.
#include "CaptureTestSupport.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLDataCorruption.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "foundation/HelpContexts.h"
#include "schema/CharacterDataType.h"
#include "schema/DataType.h"
#include "schema/Database.h"
#include "schema/DateTimeDataType.h"
#include "schema/IntervalDataType.h"
#include "schema/NumericDataType.h"
#include "schema/Table.h"
#include "testsupport/DictionaryFixture.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/RecordingProgress.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

#include <locale>
#include <stdexcept>

namespace {

using namespace orvo;
using capture::test::narrow;
using schema::CaptureQuery;
using schema::CatalogMode;
using schema::DbCapture;
using testsupport::RecordingProgress;
using testsupport::RecordingQuestions;

// Gives each test a fresh session and a fresh capture that writes its log to a string, so
// settings, cancellation and log text do not pass from one test to the next. The parameterized
// suites below derive from it to get the same start.
class CaptureEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = capture::test::profileSession(13, testsupport::DictionaryFixture::logins()[0]);
        capture_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
    }
    void TearDown() override
    {
        // The capture was given a raw pointer to the session, so it has to go before the session
        // does.
        capture_.reset();
        session_.reset();
    }
    // Looks capture_ up again on each call, so it stays right after keepsOnlyPlainCatalogPrefixes
    // has put a new capture in place.
    DbCapture& capture() { return capture_->capture; }
    // Returns all the text logged since the capture was created, not just what came after the last
    // look. An expectation of an empty log therefore covers the whole test so far.
    std::wstring log() const { return capture_->log.str(); }

    // Declared before capture_ so that implicit destruction, which runs in reverse order, would
    // also end the capture first.
    std::unique_ptr<ora::OraSession> session_;
    std::unique_ptr<capture::test::CaptureWithLog> capture_;
};

// A session that never got a connection and a null session must both be refused in the
// constructor, with the same message.
TEST(CaptureConstruction, refusesASessionWithoutConnection)
{
    ora::OraSession session;
    // The cast gives both list elements the same pointer type; with a bare nullptr the type of the
    // list could not be deduced.
    for (ora::OraSession* given : {&session, static_cast<ora::OraSession*>(nullptr)}) {
        try {
            DbCapture capture(nullptr, given);
            FAIL() << "constructed without a connection";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "LOGIC-ERRORNo Oracle connection available");
        }
    }
}

// Pins the state that later tests take for granted: user views, base tables always on (2) and the
// three default prefixes. The server type is 3 here although a session is already attached, so
// tests that depend on it call setServerVersion first.
TEST_F(CaptureEngineTest, startsWithTheDefaultsAndHandsTheModelOverOnce)
{
    EXPECT_EQ(capture().getCatalogMode(), CatalogMode::UserViews);
    EXPECT_EQ(capture().getServerType(), 3);
    EXPECT_EQ(capture().getBaseTableUse(), 2);
    EXPECT_EQ(capture().getCatalogPrefixDba(), L"sys.dba");
    EXPECT_EQ(capture().getCatalogPrefixAll(), L"all");
    EXPECT_EQ(capture().getCatalogPrefixUser(), L"user");
    EXPECT_FALSE(capture().isCancelled());
    EXPECT_EQ(capture().findTablespace(L"SYSTEM"), nullptr);
    // The first call hands the model to the caller and leaves the capture without one, so the
    // second call yields null.
    EXPECT_NE(capture().releaseDatabase(), nullptr);
    EXPECT_EQ(capture().releaseDatabase(), nullptr);
}

// A valid prefix is one name or two joined by a dot, where each starts with an ASCII letter and
// goes on with letters, digits, $, # or _. The prefix becomes part of the query text, so blanks,
// quotes, commas and comment signs must all fail.
TEST_F(CaptureEngineTest, keepsOnlyPlainCatalogPrefixes)
{
    struct Case {
        std::wstring prefix;
        bool valid;
    };
    for (const Case& c :
         {Case{L"sys.dba", true}, Case{L"DBA", true}, Case{L"a$#_1.b_2", true}, Case{L"sys.dba_x", true},
          Case{L"", false}, Case{L"sys.", false}, Case{L".dba", false}, Case{L"a.b.c", false}, Case{L"1dba", false},
          Case{L"sys.dba_tables t, (select", false}, Case{L"dba--", false}, Case{L"d\u00e9ba", false},
          Case{L"sys. dba", false}, Case{L"sys.\"dba\"", false}}) {
        // A new capture for each case starts with an empty log and default prefixes, so an earlier
        // case's warnings cannot show up in the comparison.
        capture_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
        // A valid value is set first to show that a refused one falls back to the built-in default
        // "sys.dba" and does not keep the previous setting.
        capture().setCatalogPrefixDba(L"other.dba");
        capture().setCatalogPrefixDba(c.prefix);
        capture().setCatalogPrefixAll(c.prefix);
        capture().setCatalogPrefixUser(c.prefix);
        if (c.valid) {
            EXPECT_EQ(capture().getCatalogPrefixDba(), c.prefix);
            EXPECT_EQ(capture().getCatalogPrefixAll(), c.prefix);
            EXPECT_EQ(capture().getCatalogPrefixUser(), c.prefix);
            EXPECT_EQ(log(), L"");
        } else {
            EXPECT_EQ(capture().getCatalogPrefixDba(), L"sys.dba") << narrow(c.prefix);
            EXPECT_EQ(capture().getCatalogPrefixAll(), L"all");
            EXPECT_EQ(capture().getCatalogPrefixUser(), L"user");
            // Each refused setter logs one line, in the order of the calls; the accepted
            // "other.dba" before them logs nothing.
            EXPECT_EQ(log(), L"WARNING: The setting CatalogPrefixDBA is not a valid catalog prefix; \"sys.dba\" is "
                             L"used.\nWARNING: The setting CatalogPrefixALL is not a valid catalog prefix; \"all\" "
                             L"is used.\nWARNING: The setting CatalogPrefixUSER is not a valid catalog prefix; "
                             L"\"user\" is used.\n");
        }
    }
}

// Control characters are refused across the ranges: NUL, line feed and escape below U+0020, then
// U+007F, and U+009F from the upper block.
TEST_F(CaptureEngineTest, refusesRequestedNamesWithControlCharacters)
{
    capture().setSchemas({L"HR"});
    // The explicit length of 3 keeps the embedded NUL; built from the pointer alone, the string
    // would end after "A" and be a valid name.
    for (const std::wstring& bad : {std::wstring(L"A\0B", 3), std::wstring(L"HR\n"), std::wstring(L"X\u007f"),
                                    std::wstring(L"\u009fY"), std::wstring(L"\u001b[2J")}) {
        try {
            // A valid name stands beside the bad one to show that the call is all or nothing:
            // SCOTT must not get in when its neighbour is refused.
            capture().setSchemas({L"SCOTT", bad});
            ADD_FAILURE() << "accepted " << narrow(bad);
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("control character at position"), std::string::npos);
        }
        // The set from before the failed call has to survive unchanged, so names are checked
        // before any of them is stored.
        EXPECT_EQ(capture().getSchemas(), (std::set<sql::Identifier>{L"HR"}));
    }
    // Positions in the message count from 1: in "AB\tC" the tab has index 2 and is reported as
    // position 3.
    try {
        capture().setSchemas({std::wstring(L"AB\tC")});
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "A requested schema name holds a control character at position 3.");
    }
    // Quotes and letters beyond ASCII are legal in names. The quote is dealt with later, when
    // buildOwnerNamePredicates doubles it.
    capture().setSchemas({L"O'BRIEN", L"\u00c4RGER"});
    EXPECT_EQ(capture().getSchemas().size(), 2U);
}

// getBaseTableUse is 0 for never, 1 for depending on a version and 2 for always. The steps run on
// one capture, so each expectation also depends on the setter calls before it.
TEST_F(CaptureEngineTest, baseTablesVersionSettingKeepsThePreviousChoiceWhenUnparsable)
{
    capture().setUseBaseTables(false);
    capture().setUseBaseTablesVersion(schema::OraVersion(L"10.2"));
    EXPECT_EQ(capture().getBaseTableUse(), 1);
    EXPECT_EQ(capture().getBaseTableVersion().toString(), L"10.2");
    // A version that cannot be parsed leaves both the choice and the stored version alone, so 1
    // and 10.2 remain.
    capture().setUseBaseTablesVersion(schema::OraVersion(L"x.y"));
    EXPECT_EQ(capture().getBaseTableUse(), 1);
    EXPECT_EQ(capture().getBaseTableVersion().toString(), L"10.2");
    // An empty version is not an error like "x.y": it means always, moves the choice to 2 and
    // clears the stored version.
    capture().setUseBaseTablesVersion(schema::OraVersion());
    EXPECT_EQ(capture().getBaseTableUse(), 2);
    EXPECT_TRUE(capture().getBaseTableVersion().isEmpty());
    capture().setUseBaseTables(false);
    EXPECT_EQ(capture().getBaseTableUse(), 0);
}

// One weight pair and the percent expected from done * 100 / total in integer arithmetic, which
// cuts off the fraction: 1 of 3 gives 33.
struct PercentCase {
    const char* name;
    std::uint32_t done;
    std::uint32_t total;
    int percent;
};

class ProgressPercentTest : public CaptureEngineTest, public ::testing::WithParamInterface<PercentCase> {};

// reportProgress and updateProgress must pass on the same percent; they differ in that only the
// first one carries a text.
TEST_P(ProgressPercentTest, passesTheIntegerPercentOn)
{
    RecordingProgress progress;
    capture().setProgressCallback(&RecordingProgress::callback, &progress);
    capture().setDoneWeight(GetParam().done, GetParam().total);
    capture().reportProgress(L"Tables...");
    EXPECT_TRUE(capture().updateProgress());
    // An assertion rather than an expectation, because the lines after it index both calls and
    // must not run if one is missing.
    ASSERT_EQ(progress.calls.size(), 2U);
    EXPECT_EQ(progress.calls[0].percent, GetParam().percent);
    EXPECT_TRUE(progress.calls[0].hasText);
    EXPECT_EQ(progress.calls[0].text, L"Tables...");
    EXPECT_EQ(progress.calls[1].percent, GetParam().percent);
    EXPECT_FALSE(progress.calls[1].hasText);
}

// The value is not capped, so 150 of 100 stays 150. The large pairs need a product wider than 32
// bits: 100000000 * 100 is 10000000000, beyond the 32-bit maximum of 4294967295.
INSTANTIATE_TEST_SUITE_P(DbCapture, ProgressPercentTest,
                         ::testing::Values(PercentCase{"start", 0, 1, 0}, PercentCase{"third", 1, 3, 33},
                                           PercentCase{"full", 98, 98, 100}, PercentCase{"beyond", 150, 100, 150},
                                           PercentCase{"largeWeights", 100000000, 200000000, 50},
                                           PercentCase{"largestWeight", 0xffffffffU, 0xffffffffU, 100}),
                         [](const ::testing::TestParamInfo<PercentCase>& info) {
                             return std::string(info.param.name);
                         });

// Follows the cancel flag through a series of answers; once set, it stays set whatever the
// callback answers later.
TEST_F(CaptureEngineTest, progressAnswerOfStopCancels)
{
    // Without a callback updateProgress returns false, yet this does not count as a request to
    // stop, as isCancelled shows two lines on.
    EXPECT_FALSE(capture().updateProgress());
    capture().reportProgress(L"Views...");
    EXPECT_FALSE(capture().isCancelled());

    RecordingProgress progress;
    // The answers are used in order: true for reportProgress, false for the first updateProgress,
    // which cancels, and true for the second, which is returned but does not undo the
    // cancellation.
    progress.answers = {true, false, true};
    capture().setProgressCallback(&RecordingProgress::callback, &progress);
    capture().reportProgress(L"Views...");
    EXPECT_FALSE(capture().isCancelled());
    EXPECT_FALSE(capture().updateProgress());
    EXPECT_TRUE(capture().isCancelled());
    EXPECT_TRUE(capture().updateProgress());
    EXPECT_TRUE(capture().isCancelled());
}

// Errors and warnings offer no choice between going on and ignoring, so they ask with choices 0.
// An answer of 0 still cancels the capture, for an error as for a question.
TEST_F(CaptureEngineTest, errorsAndWarningsAreAcknowledged)
{
    // With no question callback the message is dropped: nothing is cancelled, and the log checked
    // at the end stays empty.
    capture().showError(L"nobody listens", HelpContext(1));
    EXPECT_FALSE(capture().isCancelled());
    RecordingQuestions questions;
    capture().setQuestionCallback(&RecordingQuestions::callback, &questions);
    capture().showWarning(L"Oracle version is 8.0.6", kHelpVersionTooOld);
    EXPECT_FALSE(capture().isCancelled());
    questions.answers = {0};
    capture().showError(L"LOGIC-ERROR-31: lost", kHelpObjectNotLinked);
    EXPECT_TRUE(capture().isCancelled());
    ASSERT_EQ(questions.asked.size(), 2U);
    EXPECT_EQ(questions.asked[0].text, L"Oracle version is 8.0.6");
    EXPECT_TRUE(questions.asked[0].warning);
    EXPECT_EQ(questions.asked[0].choices, 0);
    EXPECT_EQ(questions.asked[0].helpContext, 722);
    EXPECT_FALSE(questions.asked[1].warning);
    EXPECT_EQ(questions.asked[1].choices, 0);
    EXPECT_EQ(questions.asked[1].helpContext, 503);
    EXPECT_EQ(log(), L"");
}

// One way of asking and its outcome. The answers are 0 to cancel, 1 to go on and 2 to go on for
// all later cases; choices is 2 when an ignore-all flag is passed and 1 when it is not.
struct AskCase {
    const char* name;
    bool withIgnoreAll;
    bool ignoreAllBefore;
    int answer;
    bool asked;
    int choices;
    bool result;
    bool cancelled;
    bool ignoreAllAfter;
};

class AskContinueTest : public CaptureEngineTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(AskContinueTest, answersAsTheUserChose)
{
    const AskCase& c = GetParam();
    RecordingQuestions questions;
    questions.answers = {c.answer};
    capture().setQuestionCallback(&RecordingQuestions::callback, &questions);
    bool ignoreAll = c.ignoreAllBefore;
    // Where the case has no flag a null pointer is passed, so the local ignoreAll must come out
    // just as it went in.
    EXPECT_EQ(capture().askContinue(L"Go on?", c.withIgnoreAll ? &ignoreAll : nullptr, true, kHelpObjectNotLinked),
              c.result);
    EXPECT_EQ(capture().isCancelled(), c.cancelled);
    EXPECT_EQ(ignoreAll, c.ignoreAllAfter);
    // Stops the test when the count is wrong, before the first question is read from a list that
    // may be empty.
    ASSERT_EQ(questions.asked.size(), c.asked ? 1U : 0U);
    if (c.asked) {
        EXPECT_EQ(questions.asked[0].text, L"Go on?");
        EXPECT_TRUE(questions.asked[0].warning);
        EXPECT_EQ(questions.asked[0].choices, c.choices);
        EXPECT_EQ(questions.asked[0].helpContext, 503);
    }
}

// With the flag already set nothing is asked, so the answer 0 in alreadyIgnoring never takes
// effect and the call goes on. In allWithoutIgnoreAll the answer 2 has no flag to set and counts
// as going on once.
INSTANTIATE_TEST_SUITE_P(
    DbCapture, AskContinueTest,
    ::testing::Values(AskCase{"cancel", true, false, 0, true, 2, false, true, false},
                      AskCase{"goOn", true, false, 1, true, 2, true, false, false},
                      AskCase{"goOnForAll", true, false, 2, true, 2, true, false, true},
                      AskCase{"alreadyIgnoring", true, true, 0, false, 0, true, false, true},
                      AskCase{"cancelWithoutIgnoreAll", false, false, 0, true, 1, false, true, false},
                      AskCase{"goOnWithoutIgnoreAll", false, false, 1, true, 1, true, false, false},
                      AskCase{"allWithoutIgnoreAll", false, false, 2, true, 1, true, false, false}),
    [](const ::testing::TestParamInfo<AskCase>& info) { return std::string(info.param.name); });

// With nobody to ask, the capture goes on with or without a flag, and it must not set the flag as
// if a user had chosen to ignore everything.
TEST_F(CaptureEngineTest, askContinueWithoutCallbackGoesOn)
{
    bool ignoreAll = false;
    EXPECT_TRUE(capture().askContinue(L"Go on?", &ignoreAll, false, HelpContext(1)));
    EXPECT_TRUE(capture().askContinue(L"Go on?", nullptr, false, HelpContext(1)));
    EXPECT_FALSE(ignoreAll);
    EXPECT_FALSE(capture().isCancelled());
}

// Starts with a line break of its own. After a "Retrieved Data" line, which ends in a break, this
// makes an empty line; after a bare object name it just starts the next line.
const wchar_t* const kCorruptionEnd =
    L"\nThis error is indicative of a corruption in the Oracle catalogs.\nThe value will be substituted with a NULL "
    L"value.";

// Covers how the message is put together: which texts come from the caller, which from the error,
// and which lines drop out when their value is missing.
TEST_F(CaptureEngineTest, corruptionReportNamesQueryObjectAndData)
{
    RecordingQuestions questions;
    // Used up in order by the questions really asked: go on, go on for all, then cancel. The third
    // report is not asked, so the 0 is left for the last call.
    questions.answers = {1, 2, 0};
    capture().setQuestionCallback(&RecordingQuestions::callback, &questions);
    const dbi::SQLDataCorruption error(L"DBI: Corrupt UTF-8.", 0, L"SELECT text FROM sys.dba_views", 3, L"TEXT",
                                       L"Typ=1 Len=3 Hex: 59 ff 73");
    // Shared by the first three reports, much as fetchPartitionStep keeps one flag for all rows of
    // a step.
    bool ignoreAll = false;
    EXPECT_TRUE(capture().reportDataCorruption(error, &ignoreAll, L"SELECT text FROM v", L"VIEW [ TEXT ]", L"HR", L"V1",
                                               sql::Identifier()));
    // Here the caller passes neither query nor object type and the error holds no data. The
    // message then takes the query from the error and leaves out the "Object Type" and "Retrieved
    // Data" lines.
    const dbi::SQLDataCorruption bare(L"DBI: Corrupt date.", 0, L"SELECT d FROM t", 1, L"D", L"");
    EXPECT_TRUE(capture().reportDataCorruption(bare, &ignoreAll, nullptr, nullptr, L"HR", L"T", L"C1"));
    EXPECT_TRUE(ignoreAll);
    // Once ignoring, nothing more is asked.
    EXPECT_TRUE(capture().reportDataCorruption(bare, &ignoreAll, nullptr, nullptr, L"HR", L"T", L"C1"));
    // Three reports but two questions, because the second answer had set the flag.
    ASSERT_EQ(questions.asked.size(), 2U);
    EXPECT_EQ(questions.asked[0].text,
              std::wstring(L"DATA-CORRUPTION-ERROR: DBI: Corrupt UTF-8.\n\nQuery: SELECT text FROM v\n\nObject Type: "
                           L"VIEW [ TEXT ]\nObject Name: \"HR\".\"V1\"\nRetrieved Data: Typ=1 Len=3 Hex: 59 ff 73\n") +
                  kCorruptionEnd);
    EXPECT_FALSE(questions.asked[0].warning);
    EXPECT_EQ(questions.asked[0].choices, 2);
    EXPECT_EQ(questions.asked[0].helpContext, 703);
    EXPECT_EQ(questions.asked[1].text, std::wstring(L"DATA-CORRUPTION-ERROR: DBI: Corrupt date.\n\nQuery: SELECT d "
                                                    L"FROM t\n\nObject Name: \"HR\".\"T\".\"C1\"") +
                                           kCorruptionEnd);
    EXPECT_FALSE(capture().isCancelled());

    // A null flag means that the earlier choice to ignore does not apply: the user is asked again,
    // with choices 1, and the remaining answer 0 makes the call return false and cancels the
    // capture.
    EXPECT_FALSE(capture().reportDataCorruption(bare, nullptr, nullptr, nullptr, L"HR", L"T", L"C1"));
    EXPECT_EQ(questions.asked.back().choices, 1);
    EXPECT_TRUE(capture().isCancelled());
    EXPECT_EQ(log(), L"");
}

// A password column is recognized whatever the case of its name, and also with a prefix such as
// AUTH_. Its data must not reach the message, which still has to say that there was some.
TEST_F(CaptureEngineTest, corruptionReportHidesPasswords)
{
    RecordingQuestions questions;
    capture().setQuestionCallback(&RecordingQuestions::callback, &questions);
    for (const wchar_t* column : {L"PASSWORD", L"AUTH_PASSWORD", L"password"}) {
        const dbi::SQLDataCorruption error(L"DBI: Corrupt UTF-8.", 0, L"SELECT password FROM sys.link$", 1, column,
                                           L"Typ=1 Len=6 Hex: 73 65 63 72 ff 74");
        EXPECT_TRUE(capture().reportDataCorruption(error, nullptr, nullptr, L"DATABASE LINK", L"HR", L"REMOTE",
                                                   sql::Identifier()));
        const std::wstring& text = questions.asked.back().text;
        EXPECT_NE(text.find(L"\nRetrieved Data: <hidden>\n"), std::wstring::npos) << narrow(text);
        // Looks through the whole message, so the bytes may not turn up outside the "Retrieved
        // Data" line either.
        EXPECT_EQ(text.find(L"73 65"), std::wstring::npos);
    }
    EXPECT_EQ(log(), L"");
}

// With no callback the report returns true as if the user had gone on, leaves the flag alone and
// writes nothing to the log.
TEST_F(CaptureEngineTest, corruptionReportWithoutCallbackGoesOnSilently)
{
    const dbi::SQLDataCorruption error(L"DBI: Corrupt UTF-8.", 0, L"SELECT 1", 1, L"X", L"Typ=1 Len=1 Hex: ff");
    bool ignoreAll = false;
    EXPECT_TRUE(capture().reportDataCorruption(error, &ignoreAll, nullptr, nullptr, L"HR", L"T", L"C"));
    EXPECT_FALSE(ignoreAll);
    EXPECT_EQ(log(), L"");
}

TEST_F(CaptureEngineTest, readsColumnsOfTheCurrentRow)
{
    dbi::auto_statement statement(session_->getConnection()->createStatement());
    dbi::ResultSet* rs = statement->executeQuery(L"SELECT 'HR' AS owner, sysdate AS now FROM dual");
    // The column readers work on the current row, so the result set must be moved to its first row
    // beforehand.
    ASSERT_TRUE(rs->next());
    // Taking the model out gives the test a place to create the table that the readers receive as
    // the object being read.
    auto database = capture().releaseDatabase();
    std::wstring text = L"before";
    bool ignoreAll = false;
    schema::Table* table = database->createTable(L"HR", L"EMP");
    EXPECT_TRUE(capture().readStringColumn(L"q", table, rs, 1, text, &ignoreAll));
    // The text held "before", so this shows that the value was replaced and not added to.
    EXPECT_EQ(text, L"HR");
    dbi::Timestamp now;
    EXPECT_TRUE(capture().readTimestampColumn(L"q", table, rs, 2, now, &ignoreAll));
    // The last argument says whether the column holds a user number, as ObjectColumns::byNumber
    // does for base tables; false reads the name itself.
    EXPECT_EQ(capture().readOwner(rs, 1, false), sql::Identifier(L"HR"));
}

// readFakeTicks takes no arguments, so its value has to live outside it. It is shared by all tests
// in the file; each one sets it before the logStep call whose time it checks.
std::uint32_t fakeTicks = 0;

std::uint32_t readFakeTicks()
{
    return fakeTicks;
}

// Compares the whole log, so line breaks, spaces and number formats are all fixed. Times are tick
// differences in milliseconds, printed as seconds.
TEST_F(CaptureEngineTest, logsQueriesAndStepsInTheClassicFormat)
{
    capture().setTickSource(&readFakeTicks);
    capture().logSql(L"SELECT 1 FROM dual");
    // The step started at 1000, so 3500 - 1000 = 2500 ms prints as 2.5. The total weight is three
    // times the done weight, which gives 33.3333 with six significant digits.
    fakeTicks = 3500;
    capture().setDoneWeight(1234567, 3703701);
    capture().logStep(1000, L"Tables", 12);
    // The tick counter has wrapped since the start at 0xffffff00. Unsigned subtraction still gives
    // the true time: 0x100 - 0xffffff00 is 0x200, which is 512 ms or 0.512 secs.
    fakeTicks = 0x100;
    // A total of 0 must print as 0% and not lead to a division by zero.
    capture().setDoneWeight(5, 0);
    capture().logStep(0xffffff00U, L"Views", 0);
    EXPECT_EQ(log(), L"\nSQL: SELECT 1 FROM dual\nTables [ 12 rows in 2.5 secs ], accum-weight: 1234567, completed: "
                     L"33.3333%\nViews [ 0 rows in 0.512 secs ], accum-weight: 5, completed: 0%\n");
}

/// A locale with a decimal comma and grouping, whatever the machine has installed.
struct GermanPunct : std::numpunct<wchar_t> {
    wchar_t do_decimal_point() const override { return L','; }
    wchar_t do_thousands_sep() const override { return L'.'; }
    // The character with value 3, not the digit: groups of three digits, repeated to the left.
    std::string do_grouping() const override { return "\3"; }
};

// Log lines must look the same on every machine. With this locale's marks 2.25 would become 2,25,
// and the weight 1234567 would become 1.234.567.
TEST_F(CaptureEngineTest, logStepIgnoresTheGlobalLocale)
{
    // The locale takes ownership of the facet and deletes it with its last copy, so there is no
    // delete here.
    const std::locale german(std::locale::classic(), new GermanPunct);
    // Changes the locale of the whole process, hence the copy of the old one, which is put back
    // before the comparison.
    const std::locale previous = std::locale::global(german);
    std::wostringstream log;
    // The stream gets the locale explicitly as well, so neither the stream's own setting nor the
    // global one may shape the numbers.
    log.imbue(german);
    {
        DbCapture capture(&log, session_.get());
        capture.setTickSource(&readFakeTicks);
        fakeTicks = 2250;
        capture.setDoneWeight(1234567, 2469134);
        capture.logStep(0, L"Indexes", 1500);
    }
    std::locale::global(previous);
    EXPECT_EQ(log.str(), L"Indexes [ 1500 rows in 2.25 secs ], accum-weight: 1234567, completed: 50%\n");
}

// setSqlTrace sends its ALTER SESSION only after setTraceCapture(true); before that it does
// nothing, as the count of 0 shows.
TEST_F(CaptureEngineTest, sqlTraceRunsOnlyWhenTracing)
{
    auto& hooks = testsupport::EmulatorHooks::get();
    hooks.recordStatements(1);
    capture().setSqlTrace(true);
    EXPECT_EQ(hooks.recordedCount(), 0);
    capture().setTraceCapture(true);
    capture().setSqlTrace(true);
    capture().setSqlTrace(false);
    // A text that is not valid SQL must not make executeSql throw, which would end the test here,
    // and it must leave no entry among the recorded statements.
    capture().executeSql(L"THIS IS NO STATEMENT");
    const int count = hooks.recordedCount();
    // Recording is switched off before the comparison, so it does not run on into later tests even
    // if the comparison fails.
    hooks.recordStatements(0);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(hooks.recorded(i, 0));
    EXPECT_EQ(texts,
              (std::vector<std::string>{"ALTER SESSION SET sql_trace = TRUE", "ALTER SESSION SET sql_trace = FALSE"}));
}

/// Five values as the columns T, P, S, L and C.
std::wstring columns(const wchar_t* values)
{
    std::wstring out;
    // There is one alias for each value, so the input must hold exactly five values, that is four
    // commas outside quotes. A further one would index past the end of this array.
    const wchar_t* aliases[] = {L" AS t", L" AS p", L" AS s", L" AS l", L" AS c"};
    int column = 0;
    bool quoted = false;
    for (const wchar_t* ch = values; *ch != 0; ++ch) {
        // Tracks whether the walk is inside a quoted literal, where a comma belongs to the value
        // and must not get an alias.
        quoted = *ch == L'\'' ? !quoted : quoted;
        // The alias goes in before the comma that ends its value: "'NUMBER', 7, 2, 22, NULL"
        // becomes "'NUMBER' AS t, 7 AS p, 2 AS s, 22 AS l, NULL AS c".
        if (*ch == L',' && !quoted)
            out += aliases[column++];
        out += *ch;
    }
    // The last value has no comma after it, so its alias is added here.
    return out + aliases[column];
}

// Which columns matter depends on the type: NUMBER uses P and S and ignores the length 22, RAW
// uses L, and CLOB ignores its 4000. TIMESTAMP takes its digits from S, and the day interval takes
// 3 from P and 2 from S.
TEST_F(CaptureEngineTest, buildsDataTypesByFamily)
{
    dbi::auto_statement statement(session_->getConnection()->createStatement());
    struct Case {
        const wchar_t* select;
        std::wstring text; ///< empty: no type built
    };
    for (const Case& c :
         {Case{L"'VARCHAR2', NULL, NULL, 20, 1", L"VARCHAR2 (20)"}, Case{L"'CHAR', NULL, NULL, 3, 0", L"CHAR (3 BYTE)"},
          Case{L"'NUMBER', 7, 2, 22, NULL", L"NUMBER (7,2)"}, Case{L"'NUMBER', NULL, NULL, 22, NULL", L"NUMBER"},
          Case{L"'DATE', NULL, NULL, 7, NULL", L"DATE"},
          Case{L"'TIMESTAMP(3) WITH TIME ZONE', NULL, 3, 13, NULL", L"TIMESTAMP (3) WITH TIME ZONE"},
          Case{L"'INTERVAL YEAR(4) TO MONTH', 4, 0, 5, NULL", L"INTERVAL YEAR (4) TO MONTH"},
          Case{L"'INTERVAL DAY(3) TO SECOND(2)', 3, 2, 11, NULL", L"INTERVAL DAY (3) TO SECOND (2)"},
          Case{L"'RAW', NULL, NULL, 16, NULL", L"RAW (16)"}, Case{L"'CLOB', NULL, NULL, 4000, NULL", L"CLOB"},
          Case{L"'ADDRESS_T', NULL, NULL, 1, NULL", L"UNDEFINED"}, Case{L"'USER-DEFINED', NULL, NULL, 1, NULL", L""}}) {
        dbi::ResultSet* rs = statement->executeQuery(L"SELECT " + columns(c.select) + L" FROM dual");
        ASSERT_TRUE(rs->next()) << narrow(c.select);
        const auto type = DbCapture::makeDataType(rs, 1, 2, 3, 4, 5);
        // Two kinds of unknown type differ: ADDRESS_T still gives an object whose text is
        // UNDEFINED, while 'USER-DEFINED' gives null, which callers have to expect.
        if (c.text.empty()) {
            EXPECT_EQ(type, nullptr);
        } else {
            ASSERT_NE(type, nullptr) << narrow(c.select);
            EXPECT_EQ(type->getText(), c.text);
        }
    }
}

// No schema gives the current user, one gives a plain comparison, and several give a list in the
// order of the set, so HR comes before SCOTT although it was named second.
TEST_F(CaptureEngineTest, ownerPredicatesFollowTheRequestedSchemas)
{
    struct Case {
        std::set<sql::Identifier> schemas;
        const wchar_t* pred;
        const wchar_t* notPred;
    };
    // U+FF21 sorts before U+10000 in UTF-16 order (0xFF21 against 0xD800) and after it in code points.
    const std::wstring wide = std::wstring(L"A") + static_cast<wchar_t>(0xFF21);
    // U+10400 is the pair 0xD801 0xDC00 in UTF-16, and 0xD801 is below 0xFF21, so this name must
    // come first in the list. One wchar_t can hold it only where wide characters have 32 bits.
    const std::wstring supplementary = std::wstring(L"A") + static_cast<wchar_t>(0x10400);
    for (const Case& c : {Case{{}, L"= user", L"!= user"}, Case{{L"O'BRIEN"}, L"= 'O''BRIEN'", L"!= 'O''BRIEN'"},
                          Case{{L"SCOTT", L"HR"}, L"IN ('HR','SCOTT')", L"NOT IN ('HR','SCOTT')"}}) {
        capture().setSchemas(c.schemas);
        capture().buildOwnerNamePredicates();
        EXPECT_EQ(capture().getOwnerNamePred(), c.pred);
        EXPECT_EQ(capture().getOwnerNameNotPred(), c.notPred);
    }
    capture().setSchemas({supplementary, wide});
    capture().buildOwnerNamePredicates();
    EXPECT_EQ(capture().getOwnerNamePred(), L"IN ('" + supplementary + L"','" + wide + L"')");

    // No user numbers are known yet. An empty list, IN (), is not valid SQL, so -99 fills the
    // place in both predicates.
    capture().buildOwnerIdPredicates();
    EXPECT_EQ(capture().getOwnerIdPred(), L"IN (-99)");
    EXPECT_EQ(capture().getOwnerIdNotPred(), L"NOT IN (-99)");
    // An entry with a default number and an empty name must be left out of the list.
    capture().userNames()[dbi::Number()] = sql::Identifier();
    // Inserted with the larger number first to show that the list is sorted. The numbers come from
    // userNames alone, since the schemas set above include neither of these two names.
    capture().userNames()[dbi::Number(std::int32_t{57})] = L"SCOTT";
    capture().userNames()[dbi::Number(std::int32_t{5})] = L"HR";
    capture().buildOwnerIdPredicates();
    EXPECT_EQ(capture().getOwnerIdPred(), L"IN (5,57)");
    EXPECT_EQ(capture().getOwnerIdNotPred(), L"NOT IN (5,57)");
}

// One session's rights, server and settings with the dictionary expected from them. The privileges
// are bits that can be added up; the one with value 4 is what hasSysdba reports.
struct ModeCase {
    const char* name;
    int privileges;
    int serverType;
    int baseTableUse; ///< 0, 1 or 2
    const wchar_t* baseTableVersion;
    bool hasRole;
    bool useRole;
    CatalogMode mode;
};

class CatalogModeTest : public CaptureEngineTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CatalogModeTest, choosesTheDictionaryToRead)
{
    const ModeCase& c = GetParam();
    // Indexed by server type, so 13 picks 10.2.0. The first four places are blank because the
    // cases start above them.
    const wchar_t* versions[] = {L"",       L"",       L"",       L"",      L"7.3.4",   L"8.0.6",
                                 L"8.1.5",  L"8.1.6",  L"8.1.7",  L"9.0.1", L"9.2.0.5", L"9.2.0.8",
                                 L"10.1.0", L"10.2.0", L"11.1.0", L"11.2.0"};
    // Two schemas are set so that the test can see them dropped: user views can only show the
    // session's own objects, so choosing that mode empties the list.
    capture().setSchemas({L"HR", L"SCOTT"});
    capture().setServerVersion(schema::OraVersion(versions[c.serverType]));
    ASSERT_EQ(capture().getServerType(), c.serverType);
    capture().setSessionPrivileges(c.privileges);
    // Only 1 goes through the version setter; 0 and 2 are the two values that the boolean setter
    // can produce.
    if (c.baseTableUse == 1)
        capture().setUseBaseTablesVersion(schema::OraVersion(c.baseTableVersion));
    else
        capture().setUseBaseTables(c.baseTableUse == 2);
    capture().setUseSelectCatalogRole(c.useRole);
    capture().chooseCatalogMode(c.hasRole);
    EXPECT_EQ(capture().getCatalogMode(), c.mode);
    EXPECT_EQ(capture().getSchemas().size(), c.mode == CatalogMode::UserViews ? 0U : 2U);
    EXPECT_EQ(capture().hasSysdba(), (c.privileges & 4) != 0);
}

// Privilege 1 is enough for the base tables at type 9 but not at 10, and privilege 2 is enough at
// 10, while at 8 even 6 (2 + 4) is not. A version setting allows base tables only on older
// servers: on 10.2 the setting 11.1 does, while 10.2 and 9.2 lead to the DBA views.
INSTANTIATE_TEST_SUITE_P(
    DbCapture, CatalogModeTest,
    ::testing::Values(ModeCase{"anyTableBefore92", 1, 9, 2, L"", false, true, CatalogMode::SysTables},
                      ModeCase{"anyTableFrom92IsNotEnough", 1, 10, 2, L"", false, false, CatalogMode::UserViews},
                      ModeCase{"anyDictionaryFrom92", 2, 10, 2, L"", false, true, CatalogMode::SysTables},
                      ModeCase{"anyDictionaryBefore92IsNotEnough", 6, 8, 2, L"", false, false, CatalogMode::UserViews},
                      ModeCase{"neverBaseTables", 2, 13, 0, L"", false, true, CatalogMode::DbaViews},
                      ModeCase{"versionAboveServer", 2, 13, 1, L"11.1", false, true, CatalogMode::SysTables},
                      ModeCase{"versionEqualToServer", 2, 13, 1, L"10.2", false, true, CatalogMode::DbaViews},
                      ModeCase{"versionBelowServer", 2, 13, 1, L"9.2", false, true, CatalogMode::DbaViews},
                      ModeCase{"emptyVersionMeansAlways", 2, 13, 1, L"", false, true, CatalogMode::SysTables},
                      ModeCase{"catalogRole", 0, 13, 2, L"", true, true, CatalogMode::DbaViews},
                      ModeCase{"catalogRoleNotUsed", 0, 13, 2, L"", true, false, CatalogMode::UserViews},
                      ModeCase{"noCatalogRole", 0, 13, 2, L"", false, true, CatalogMode::UserViews},
                      ModeCase{"sysdbaAlone", 4, 13, 2, L"", true, true, CatalogMode::DbaViews},
                      ModeCase{"roleBesideAccess", 2, 15, 0, L"", true, true, CatalogMode::DbaViews}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// Each query has a newest server type up to which it reads base tables. TriggerColumns with 10
// reads them on types 4 and 10 and turns to the views from 11 on.
TEST_F(CaptureEngineTest, baseTablesOnlyUpToTheQueryEntry)
{
    struct Case {
        CaptureQuery query;
        int entry;
    };
    const Case cases[] = {{CaptureQuery::Synonyms, 14},         {CaptureQuery::Constraints, 14},
                          {CaptureQuery::ObjectCounts, 14},     {CaptureQuery::BitmapJoinIndexConditions, 14},
                          {CaptureQuery::ColumnPrivileges, 14}, {CaptureQuery::LobSubpartitionTemplates, 14},
                          {CaptureQuery::ExternalTables, 12},   {CaptureQuery::LobStorage, 12},
                          {CaptureQuery::LobSubpartitions, 12}, {CaptureQuery::TableColumns, 13},
                          {CaptureQuery::ClusterColumns, 13},   {CaptureQuery::TriggerColumns, 10}};
    capture().setServerVersion(schema::OraVersion(L"10.2.0"));
    capture().setSessionPrivileges(2);
    // The mode is chosen once, on 10.2, and stays SysTables while the loop changes the server
    // version. The answers then differ only by each query's limit.
    capture().chooseCatalogMode(false);
    ASSERT_EQ(capture().getCatalogMode(), CatalogMode::SysTables);
    // The list has to end with 15: the check after the loops runs on whatever server version was
    // set last.
    for (const int serverType : {4, 10, 11, 12, 13, 14, 15}) {
        const wchar_t* versions[] = {L"7.3.4", L"9.2.0.1", L"9.2.0.8", L"10.1.0", L"10.2.0", L"11.1.0", L"11.2.0"};
        // Type 4 is the first version; the rest follow without a gap, so 10 maps to 1 and 15 to 6.
        const int index = serverType == 4 ? 0 : serverType - 9;
        capture().setServerVersion(schema::OraVersion(versions[index]));
        ASSERT_EQ(capture().getServerType(), serverType);
        for (const Case& c : cases)
            EXPECT_EQ(capture().useBaseTables(c.query), serverType <= c.entry)
                << serverType << " query " << static_cast<int>(c.query);
    }
    // Every query reads the views on an 11.2 server, even with base tables always on.
    for (int query = 0; query < static_cast<int>(CaptureQuery::Count); ++query)
        EXPECT_FALSE(capture().useBaseTables(static_cast<CaptureQuery>(query))) << query;
}

// The same template must give the right text for each server and mode, so one capture is moved
// from 10.2 to 11.1 and then to 7.3.4 with user views.
TEST_F(CaptureEngineTest, sharedParametersFollowModeAndServer)
{
    capture().setSchemas({L"HR"});
    capture().buildOwnerNamePredicates();
    // There is no space before %WhereClause% because the value brings its own, which lets it
    // vanish without a trace when it is empty.
    const std::wstring objects = L"SELECT 1 FROM sys.%SYSObjects% o%WhereClause%";
    capture().setServerVersion(schema::OraVersion(L"10.2.0"));
    capture().setSessionPrivileges(2);
    // Base tables are switched off, so privilege 2 leads to the DBA views; this is why CatType is
    // "sys.dba" further down.
    capture().setUseBaseTables(false);
    capture().chooseCatalogMode(false);
    EXPECT_EQ(util::expandTemplate(objects, capture().sharedParams(L"c.owner")),
              L"SELECT 1 FROM sys.obj$ o WHERE c.owner = 'HR'");
    // From this version on the object table is replaced by the edition view, without the mode
    // being chosen again.
    capture().setServerVersion(schema::OraVersion(L"11.1.0"));
    EXPECT_EQ(util::expandTemplate(objects, capture().sharedParams(L"c.owner")),
              L"SELECT 1 FROM sys.\"_CURRENT_EDITION_OBJ\" o WHERE c.owner = 'HR'");
    // Only a template that names it gets the edition view.
    EXPECT_EQ(util::expandTemplate(L"SELECT 1 FROM sys.user$ u", capture().sharedParams(L"owner")),
              L"SELECT 1 FROM sys.user$ u");
    // The expression passed in is used for OwnerExpr, while OwnershipPred still compares a column
    // called owner.
    const auto dba = capture().sharedParams(L"sequence_owner");
    EXPECT_EQ(dba.at(L"CatType"), L"sys.dba");
    EXPECT_EQ(dba.at(L"OwnerExpr"), L"sequence_owner");
    EXPECT_EQ(dba.at(L"OwnershipPred"), L" AND owner = 'HR'");
    EXPECT_EQ(dba.at(L"NameOfCycleColumn"), L"cycle#");

    capture().setServerVersion(schema::OraVersion(L"7.3.4"));
    // Without privileges or the catalog role the mode falls back to user views. These show only
    // the user's own objects, so both owner conditions must be empty, although the HR predicate
    // was built earlier and is not rebuilt here.
    capture().setSessionPrivileges(0);
    capture().chooseCatalogMode(false);
    const auto user = capture().sharedParams(L"owner");
    EXPECT_EQ(user.at(L"CatType"), L"user");
    // The user views have no owner column to select, so the SQL function user takes the place of
    // the expression passed in.
    EXPECT_EQ(user.at(L"OwnerExpr"), L"user");
    EXPECT_EQ(user.at(L"WhereClause"), L"");
    EXPECT_EQ(user.at(L"OwnershipPred"), L"");
    EXPECT_EQ(user.at(L"NameOfTypeColumn"), L"type");
    EXPECT_EQ(user.at(L"NameOfCycleColumn"), L"cycle");
}

} // namespace
