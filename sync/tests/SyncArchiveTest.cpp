// The archive's set-up against the live working database: sequence start values, unload queries, and the
// check of each unload query with its parameter line or its error report.
#include "sync/SyncArchive.h"
#include "ArchiveFixture.h"
#include "StubStatement.h"
#include "dbi/Connection.h"
#include "dbi/SQLDataException.h"
#include "ddl/DdlOptions.h"
#include "delta/DatabaseDelta.h"
#include "schema/Database.h"
#include "schema/NumericDataType.h"
#include "testsupport/DeltaFixture.h"
#include "testsupport/EmulatorHooks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvo::delta::test {
namespace {

using sql::Identifier;
using ::testing::Throw;
using testsupport::EmulatorHooks;

// The statement text the archive is expected to run, character for character. The tests look up
// recorded executions by it and build the expected log from it, so a change of blanks or case in
// the archive's query has to be repeated here.
const std::string kLastNumberQuery =
    "SELECT last_number FROM all_sequences WHERE sequence_owner = :owner AND sequence_name = :sequence_name";

// Widens one char at a time without decoding, which is right for ASCII text such as the query
// above. A multi-byte UTF-8 character would come out as several wrong wide characters.
std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

/// The recorded executions of one statement text, each as its bind lines.
std::vector<std::string> recordedBinds(const std::string& text)
{
    EmulatorHooks& hooks = EmulatorHooks::get();
    std::vector<std::string> binds;
    for (int index = 0; index < hooks.recordedCount(); ++index) {
        // Item 0 of a recording is compared as the whole statement text, and item 2 holds its bind
        // lines. A text that differs by one blank matches nothing and gives an empty list, not a
        // failure.
        if (hooks.recorded(index, 0) == text)
            binds.push_back(hooks.recorded(index, 2));
    }
    return binds;
}

// Base for the tests that watch driver calls. The hooks are one shared object reached through
// get(), so injected errors, counters and recording are reset around each test, or one test would
// see the calls and errors of another.
class SyncArchiveSetUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EmulatorHooks::get().clearInjectedErrors();
        // The fixture is a member and so is built before SetUp() runs. Resetting here keeps driver
        // calls made while it was built out of the counts that the tests compare.
        EmulatorHooks::get().resetCounters();
        EmulatorHooks::get().recordStatements(1);
    }
    void TearDown() override
    {
        EmulatorHooks::get().recordStatements(0);
        EmulatorHooks::get().clearInjectedErrors();
    }
    // Outlives TearDown(), so recording is off and no injected error is left when it is destroyed.
    ArchiveFixture fixture_;
};

TEST_F(SyncArchiveSetUpTest, startsSequencesFromTheReferenceOrTheLiveLastNumber)
{
    const auto archive = fixture_.makeArchive();
    // EMP_SEQ has its reference start; DEPT_SEQ reads LAST_NUMBER; GONE_SEQ is no longer in the working
    // database; NEW_SEQ exists only in the reference.
    const std::map<std::wstring, std::wstring> expected = {{L"\"SCOTT\".\"DEPT_SEQ\"", L"41"},
                                                           {L"\"SCOTT\".\"EMP_SEQ\"", L"1000"}};
    // GONE_SEQ is asked for but has no row, so it gets no entry at all, rather than an empty start
    // value. NEW_SEQ is neither asked for nor listed.
    EXPECT_EQ(archive->getSequenceStarts(), expected);
    // Only the two sequences without a reference start are looked up. EMP_SEQ causes no query
    // because its 1000 comes from the reference.
    EXPECT_EQ(recordedBinds(kLastNumberQuery), (std::vector<std::string>{"OWNER=SCOTT\nSEQUENCE_NAME=DEPT_SEQ\n",
                                                                         "OWNER=SCOTT\nSEQUENCE_NAME=GONE_SEQ\n"}));
    // One parse serves both executions, with new bind values for the second. The count covers the
    // whole construction, so it also shows that building the unload queries parses nothing.
    EXPECT_EQ(EmulatorHooks::get().callCount("oparse"), 1) << "the LAST_NUMBER statement is prepared once";
    EXPECT_EQ(fixture_.log.str(), L"");
}

TEST_F(SyncArchiveSetUpTest, logsAFailingLastNumberQueryAndGoesOn)
{
    // The error has to be in place before the archive is made, because the construction runs the
    // query. A result other than 0 means that nothing was injected, and the rest of the test would
    // be pointless.
    ASSERT_EQ(EmulatorHooks::get().injectError("all_sequences", 1031, 1, 0), 0);
    const auto archive = fixture_.makeArchive();
    // DEPT_SEQ drops out because its query fails. EMP_SEQ keeps its start, as it needs no query.
    const std::map<std::wstring, std::wstring> expected = {{L"\"SCOTT\".\"EMP_SEQ\"", L"1000"}};
    EXPECT_EQ(archive->getSequenceStarts(), expected);
    // An empty line stands between the server's message and "In statement:" here. The scripted
    // errors further down carry texts without a closing line break, and their reports have no such
    // empty line.
    const std::wstring block = L"\nException raised by Oracle server:\nORA-01031: insufficient privileges\n\n"
                               L"In statement:\n" +
                               wide(kLastNumberQuery) + L"\n\n";
    // One block for DEPT_SEQ and one for GONE_SEQ: the failure of the first lookup does not stop
    // the second.
    EXPECT_EQ(fixture_.log.str(), block + block);
    EXPECT_EQ(archive->getUnloadQueries().size(), 5u) << "construction went on";
}

TEST_F(SyncArchiveSetUpTest, buildsUnloadQueriesForTablesBothDatabasesHold)
{
    const auto archive = fixture_.makeArchive();
    // Collected in the container's own order, so the comparison checks the order of the tables as
    // well as which ones are there.
    std::vector<std::wstring> keys;
    for (const auto& [key, query] : archive->getUnloadQueries())
        keys.push_back(key);
    // No query for the working global temporary table TMP_SESSION nor for the reference-only ADDRESSES.
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"\"HR\".\"LOC\"", L"\"HR\".\"SECRET\"", L"\"SCOTT\".\"DEPT\"",
                                               L"\"SCOTT\".\"EMP\"", L"\"SCOTT\".\"EMP_HIST\""}));
    // DEPT stands without its owner, while the HR table in the next check is written as HR.LOC.
    EXPECT_EQ(archive->getUnloadQueries().at(L"\"SCOTT\".\"DEPT\""),
              L"SELECT DEPTNO AS DEPTNO, DNAME AS DNAME FROM DEPT");
    EXPECT_EQ(archive->getUnloadQueries().at(L"\"HR\".\"LOC\""), L"SELECT LOC_ID AS LOC_ID, CITY AS CITY FROM HR.LOC");
    // HIRED is filled from an expression instead of a working column. Its text brings a line break
    // and a block comment into the stored query, which is why a query has to be flattened before
    // it can be one line of the parameter file.
    EXPECT_EQ(
        archive->getUnloadQueries().at(L"\"SCOTT\".\"EMP\""),
        L"SELECT EMPNO AS EMPNO, ENAME AS ENAME, DEPTNO AS DEPTNO, SAL AS SAL, SYSDATE\n /* <-- Using default */ AS "
        L"HIRED FROM EMP");
}

TEST_F(SyncArchiveSetUpTest, keysTablesByTheReferenceOwnerWhateverTheMapping)
{
    // Declared before the archive, so the models and the delta made from them are still there when
    // the archive is destroyed.
    testsupport::DeltaFixture models;
    models.working().schema(Identifier(L"WORK"));
    models.reference().schema(Identifier(L"REF"));
    auto& working = models.working().table(Identifier(L"WORK"), Identifier(L"T"), {L"ID"});
    auto& reference = models.reference().table(Identifier(L"REF"), Identifier(L"T"), {L"ID"});
    // NUMBER(10) here against NUMBER(12) in the reference gives the comparison a difference to
    // find in T.
    models.working().column(working, Identifier(L"C"),
                            new schema::NumericDataType(schema::datatype::kNumber, 10, 0, {}), true);
    models.reference().column(reference, Identifier(L"C"),
                              new schema::NumericDataType(schema::datatype::kNumber, 12, 0, {}), true);
    models.mapSchema(Identifier(L"WORK"), Identifier(L"REF"));
    // The two mappings run in opposite directions: mapSchema() above takes the working name first,
    // while this map leads from the reference owner to the working owner. Swapping the pair would
    // leave REF without a working schema.
    const IdentMap mapping = {{Identifier(L"REF"), Identifier(L"WORK")}};
    const DatabaseDelta* delta = models.compare();
    ASSERT_NE(delta, nullptr);
    const schema::DdlOptions ddlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper);
    SyncArchive archive(fixture_.log, fixture_.connection(), L"10.2.0.4.0", *delta, &mapping, ddlOptions,
                        ArchiveFixture::options());
    std::vector<std::wstring> keys;
    for (const auto& [key, query] : archive.getUnloadQueries())
        keys.push_back(key);
    // The key names the reference owner REF, while the query reads from WORK.T, where the rows
    // are. Code that looks a query up must therefore use the reference name.
    EXPECT_EQ(keys, std::vector<std::wstring>{L"\"REF\".\"T\""});
    EXPECT_EQ(archive.getUnloadQueries().at(L"\"REF\".\"T\""), L"SELECT ID AS ID, C AS C FROM WORK.T");
}

/// Forwards to the live connection; createStatement() hands out the scripted statement when one is set.
class ScriptedConnection : public dbi::Connection {
public:
    // Keeps a reference and owns nothing, so the live connection has to outlive this object.
    explicit ScriptedConnection(dbi::Connection& live) : live_(live) {}
    // Null at first, so an archive built on this connection does its set-up queries live. Setting
    // it later redirects just the statements created from then on.
    dbi::Statement* scripted = nullptr;

    int getFetchRows() override { return live_.getFetchRows(); }
    int getMaxLongSize() override { return live_.getMaxLongSize(); }
    const std::wstring& getDatabase() override { return live_.getDatabase(); }
    const std::wstring& getUserName() override { return live_.getUserName(); }
    const std::wstring& getPassword() override { return live_.getPassword(); }
    std::wstring getDescription() override { return live_.getDescription(); }
    bool isDetached() override { return live_.isDetached(); }
    int getSessionTZD() override { return live_.getSessionTZD(); }
    int getServerTZD() override { return live_.getServerTZD(); }
    void setAutoCommit(bool on) override { live_.setAutoCommit(on); }
    void setFetchRows(int rows) override { live_.setFetchRows(rows); }
    void setMaxLongSize(int size) override { live_.setMaxLongSize(size); }
    // Only this overload is redirected. A statement created together with its text still comes
    // from the live connection, even while a scripted one is set.
    dbi::Statement* createStatement() override { return scripted != nullptr ? scripted : live_.createStatement(); }
    dbi::Statement* createStatement(const std::wstring& sql) override { return live_.createStatement(sql); }
    void close() override { live_.close(); }
    void commit() override { live_.commit(); }
    void rollback() override { live_.rollback(); }
    int breakExecution() override { return live_.breakExecution(); }

private:
    dbi::Connection& live_;
};

// Mocks the one overload that takes the query text and leaves the rest to the stub. The
// using-declaration is needed because the mocked method would otherwise hide the base class's
// other executeQuery() overloads.
class MockStatement : public StubStatement {
public:
    using StubStatement::executeQuery;
    MOCK_METHOD(dbi::ResultSet*, executeQuery, (const std::wstring& sql), (override));
};

// One call of writeUnloadEntry() with its expected outcome. A case that passes has a line and no
// error text, a case that fails has the reverse, and a propagating case has neither because its
// output is not compared.
struct UnloadCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    const wchar_t* owner;
    const wchar_t* table;
    bool exportMode;
    /// Sets the error up; may be empty.
    std::function<void(MockStatement&, bool& scripted)> arrange;
    /// The parameter line, or the error text when it is empty.
    std::wstring line;
    std::wstring errorText;
    // When set, the exception itself must leave the call, and the test checks only that and the
    // error count.
    bool propagates = false;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failure would show the case as
// raw bytes.
void PrintTo(const UnloadCase& c, std::ostream* out)
{
    *out << c.name;
}

// Equals the text the archive builds for DEPT. The mock accepts a call with exactly this text, so
// another spelling shows up as an unexpected call.
const std::wstring kDeptQuery = L"SELECT DEPTNO AS DEPTNO, DNAME AS DNAME FROM DEPT";
// The H of HR.SECRET is character 22 counted from one, which is the position expected in the
// report of the ungranted table.
const std::wstring kSecretQuery = L"SELECT ID AS ID FROM HR.SECRET";

std::function<void(MockStatement&, bool&)> throwing(const dbi::SQLException& error)
{
    // The argument is a temporary that is gone when the mock is called, so a clone is kept. It is
    // shared because a std::function has to be copyable.
    const std::shared_ptr<dbi::SQLException> held = error.clone();
    return [held](MockStatement& statement, bool& scripted) {
        scripted = true;
        EXPECT_CALL(statement, executeQuery(kDeptQuery)).WillOnce([held](const std::wstring&) -> dbi::ResultSet* {
            // A throw expression uses the static type, so throwing *held alone would slice a data
            // error down to SQLException and lose its row, column and value. The derived type is
            // therefore tried first.
            if (auto* data = dynamic_cast<dbi::SQLDataException*>(held.get()))
                throw *data;
            throw *held;
        });
    };
}

// Four times the ten digits. The whole text is the case that gets "...", and substr(1) gives the
// 39 characters that do not.
const std::wstring kForty = L"0123456789012345678901234567890123456789";

std::vector<UnloadCase> unloadCases()
{
    // The passing lines hold TABLE, the position, 0, owner, table and query, separated by tabs.
    // The position is 0 for the loader folder and 17 in export mode, the number of bytes already
    // in the dump. In the injected parse error the offset 7 counts from zero and is reported as
    // position 8.
    return {
        {"passesInTheLoaderFolder",
         L"SCOTT",
         L"DEPT",
         false,
         {},
         L"TABLE\t0\t0\tSCOTT\tDEPT\t" + kDeptQuery + L"\n",
         L""},
        {"passesAtTheDumpPositionInExportMode",
         L"SCOTT",
         L"DEPT",
         true,
         {},
         L"TABLE\t17\t0\tSCOTT\tDEPT\t" + kDeptQuery + L"\n",
         L""},
        {"failsWithoutAGrant",
         L"HR",
         L"SECRET",
         false,
         {},
         L"",
         L"\nParse error:\nORA-00942: table or view does not exist\n\nAt position 22 in statement:\n" + kSecretQuery +
             L"\n\n"},
        {"reportsAParseErrorPosition", L"SCOTT", L"DEPT", false,
         [](MockStatement&, bool&) { EmulatorHooks::get().injectError("FROM DEPT", 904, 0, 7); }, L"",
         L"\nParse error:\nORA-00904: : invalid identifier\n\nAt position 8 in statement:\n" + kDeptQuery + L"\n\n"},
        // The driver runs a query at its first fetch, so an error of the execution comes from a statement.
        {"reportsAServerError", L"SCOTT", L"DEPT", false,
         throwing(dbi::SQLException(L"ORA-01722: invalid number", 1722, kDeptQuery)), L"",
         L"\nException raised by Oracle server:\nORA-01722: invalid number\nIn statement:\n" + kDeptQuery + L"\n\n"},
        {"reportsAServerErrorWithoutStatementText", L"SCOTT", L"DEPT", false,
         throwing(dbi::SQLException(L"ORA-03113: end-of-file on communication channel", 3113, L"")), L"",
         L"\nException raised by Oracle server:\nORA-03113: end-of-file on communication channel\n\n"},
        {"cutsADataTextOfFortyCharacters", L"SCOTT", L"DEPT", false,
         throwing(dbi::SQLDataException(L"ORA-01455: overflow", 1455, kDeptQuery, 3, L"DNAME", kForty)), L"",
         L"\nData error:\nORA-01455: overflow\n[ at row #3, column \"DNAME\" (value=\"" + kForty +
             L"...\") ]\nIn statement:\n" + kDeptQuery + L"\n\n"},
        {"keepsADataTextOfThirtyNineCharacters", L"SCOTT", L"DEPT", false,
         throwing(dbi::SQLDataException(L"ORA-01455: overflow", 1455, kDeptQuery, 2, L"", kForty.substr(1))), L"",
         L"\nData error:\nORA-01455: overflow\n[ at row #2 (value=\"" + kForty.substr(1) + L"\") ]\nIn statement:\n" +
             kDeptQuery + L"\n\n"},
        {"countsAndPropagatesAnyOtherException", L"SCOTT", L"DEPT", false,
         [](MockStatement& statement, bool& scripted) {
             scripted = true;
             // A runtime_error is no SQLException, so it gets no report of its own: it must raise
             // the error count and then reach the caller.
             EXPECT_CALL(statement, executeQuery(kDeptQuery)).WillOnce(Throw(std::runtime_error("lost")));
         },
         L"", L"", true},
    };
}

// The base is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in ::testing::Test a second time.
class SyncArchiveUnloadEntryTest : public SyncArchiveSetUpTest, public ::testing::WithParamInterface<UnloadCase> {};

TEST_P(SyncArchiveUnloadEntryTest, checksTheQueryWithoutFetching)
{
    const UnloadCase& c = GetParam();
    ScriptedConnection connection(fixture_.connection());
    const schema::DdlOptions ddlOptions(schema::DdlOptions::kIdentifierUpper, schema::DdlOptions::kKeywordUpper);
    // Built while no scripted statement is set, so the sequence lookups of the construction run on
    // the live connection and the mock sees just the check of the query.
    SyncArchive archive(fixture_.log, connection, L"10.2.0.4.0", fixture_.delta(), nullptr, ddlOptions,
                        ArchiveFixture::options());
    const std::wstring query =
        archive.getUnloadQueries().at(L"\"" + std::wstring(c.owner) + L"\".\"" + c.table + L"\"");
    MockStatement statement;
    bool scripted = false;
    // Runs after the construction, so an error injected here meets the check of the unload query
    // and not the set-up.
    if (c.arrange)
        c.arrange(statement, scripted);
    if (scripted)
        connection.scripted = &statement;

    // The construction may already have fetched rows for the sequences, so the count is taken now
    // and compared at the end instead of being expected to be zero.
    const long long fetches = EmulatorHooks::get().callCount("oexfet") + EmulatorHooks::get().callCount("ofen");
    std::wostringstream parameters;
    std::wostringstream errorText;
    std::wostringstream dump;
    // Sixteen characters and the line break make 17 bytes, the position that the export case
    // expects in its line.
    dump << L"seventeen bytes.\n";
    // Starts above zero to show that the call adds to the caller's count: 2 stays 2 on success and
    // becomes 3 on failure.
    int errors = 2;
    if (c.propagates) {
        EXPECT_THROW(
            archive.writeUnloadEntry(parameters, errorText, dump, c.owner, c.table, query, c.exportMode, errors),
            std::runtime_error);
        EXPECT_EQ(errors, 3);
    } else {
        const bool passed =
            archive.writeUnloadEntry(parameters, errorText, dump, c.owner, c.table, query, c.exportMode, errors);
        EXPECT_EQ(passed, !c.line.empty());
        EXPECT_EQ(errors, passed ? 2 : 3);
        // Compared for failing cases too, where it must be empty: a query that did not pass leaves
        // no partial line behind.
        EXPECT_EQ(parameters.str(), c.line);
        EXPECT_EQ(errorText.str(), c.errorText);
    }
    // The check stops before any row is read. An unchanged sum shows that neither of the two
    // fetching calls was made.
    EXPECT_EQ(EmulatorHooks::get().callCount("oexfet") + EmulatorHooks::get().callCount("ofen"), fetches);
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncArchiveUnloadEntryTest, ::testing::ValuesIn(unloadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct FlattenCase {
    const char* name;
    const wchar_t* query;
    const wchar_t* flattened;
    bool oneLine;
};

void PrintTo(const FlattenCase& c, std::ostream* out)
{
    *out << c.name;
}

class SyncArchiveFlattenTest : public ::testing::TestWithParam<FlattenCase> {};

TEST_P(SyncArchiveFlattenTest, putsTheQueryOnOneLine)
{
    const FlattenCase& c = GetParam();
    // A copy, because flattenQuery() changes the string in place.
    std::wstring query = c.query;
    EXPECT_EQ(SyncArchive::flattenQuery(query), c.oneLine);
    // Checked for refused queries as well: the text is flattened as far as possible even when the
    // result is false, and the error report shows it in that form.
    EXPECT_EQ(query, c.flattened);
}

// Each break or tab becomes one blank, so "\r\n\t" turns into three and the length stays the same.
// A break inside a literal is part of its value and cannot be replaced. A "--" comment is refused
// because on one line it would swallow the rest of the query, whereas a block comment has its own
// end.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyncArchiveFlattenTest,
    ::testing::Values(
        FlattenCase{"breaksAndTabsBecomeBlanks", L"SELECT A,\r\n\tSYSDATE\n B FROM T", L"SELECT A,   SYSDATE  B FROM T",
                    true},
        FlattenCase{"aBreakInsideALiteralStays", L"SELECT 'a\nb' B FROM T", L"SELECT 'a\nb' B FROM T", false},
        FlattenCase{"aCommentIsRefused", L"SELECT 1 -- one\n B FROM T", L"SELECT 1 -- one  B FROM T", false},
        FlattenCase{"aBlockCommentStays", L"SELECT SYSDATE\n /* <-- default */ B FROM T",
                    L"SELECT SYSDATE  /* <-- default */ B FROM T", true},
        FlattenCase{"dashesInQuotesAreText", L"SELECT '--' \"A--B\" FROM T", L"SELECT '--' \"A--B\" FROM T", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncArchiveSetUpTest, refusesAQueryThatCannotStandOnOneLine)
{
    const auto archive = fixture_.makeArchive();
    std::wostringstream parameters;
    std::wostringstream errorText;
    std::wostringstream dump;
    int errors = 0;
    // Written by hand, since the line comment is what makes the query unfit: once flattened, DNAME
    // and the FROM clause would belong to the comment.
    const std::wstring query = L"SELECT DEPTNO, 'x' -- note\n DNAME FROM DEPT";
    EXPECT_FALSE(archive->writeUnloadEntry(parameters, errorText, dump, L"SCOTT", L"DEPT", query, false, errors));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(parameters.str(), L"");
    EXPECT_EQ(errorText.str(),
              L"\nUnload query cannot be written on one line:\nSELECT DEPTNO, 'x' -- note  DNAME FROM DEPT\n\n");
    // Looked up in its flattened form, the one the error report shows. The query is turned down
    // before it reaches the database.
    EXPECT_TRUE(recordedBinds("SELECT DEPTNO, 'x' -- note  DNAME FROM DEPT").empty()) << "never run";
}

} // namespace
} // namespace orvo::delta::test
