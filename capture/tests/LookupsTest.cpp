// The user, role and name lookups against an emulated dictionary, through the driver.
#include "CaptureTestSupport.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "foundation/sql/Literal.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "schema/Database.h"
#include "schema/DatabaseLink.h"
#include "schema/Table.h"
#include "testsupport/EmulatorHooks.h"
#include "testsupport/FixtureDatabases.h"
#include "testsupport/RecordingQuestions.h"

#include <gtest/gtest.h>

namespace {

using namespace orvo;
using schema::CatalogMode;
using schema::DbCapture;
using Builder = oraemu::DictionaryBuilder;

// Creates three logins that differ in their rights: DICT has a system privilege, CATALOG only a
// role, HR neither. Together with the requested source, this decides which catalog mode a capture
// ends up in.
void buildLookups(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    Builder builder(file, profile);
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    builder.addRole("CONNECT", {"CREATE SESSION"});
    builder.addRole("SELECT_CATALOG_ROLE");
    builder.addRole("APP_ROLE");
    // Type 8 gets SELECT ANY TABLE; types 10, 13 and 15 get SELECT ANY DICTIONARY.
    const char* access = profile.serverType() < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY";
    builder.addUser({"DICT", "dict", "SYSTEM", "SYSTEM", {access}, {"CONNECT"}});
    builder.addUser({"CATALOG", "catalog", "SYSTEM", "SYSTEM", {}, {"CONNECT", "SELECT_CATALOG_ROLE"}});
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    // The quote in the name checks that names are escaped wherever they are put into SQL text.
    builder.addUser({"O'BRIEN", "o'brien", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    Builder::Table emp;
    emp.owner = "HR";
    emp.name = "EMP";
    emp.columns = {{"ID", "NUMBER", true, {}, false}};
    builder.addTable(emp);
    // A copy of emp, so it keeps the single ID column and only owner and name change.
    Builder::Table notes = emp;
    notes.owner = "O'BRIEN";
    notes.name = "NOTES";
    builder.addTable(notes);
    // Three kinds of synonym: a private one, a public one on a local table, and a public one that
    // leads over a database link.
    builder.addSynonym("HR", "STAFF", "HR", "EMP");
    builder.addSynonym("PUBLIC", "EMPLOYEES", "HR", "EMP");
    builder.addSynonym("PUBLIC", "REMOTE_EMP", "SCOTT", "EMP", "FAR.EXAMPLE.COM");
    // Bytes that are no UTF-8: a column comment, and a link password.
    builder.addComment("HR", "EMP", "ID", "to be replaced");
    // The comment is first stored as plain text and then overwritten in place, with that text as
    // the search key. Byte ff cannot occur in UTF-8, so reading the value as text must fail.
    builder.execute("UPDATE \"COM$\" SET \"COMMENT$\" = CAST(x'59ff73' AS TEXT) WHERE \"COMMENT$\" = 'to be replaced'");
    // The escape \xfe ends at the t because t is no hex digit; a letter from a to f in that place
    // would become part of the escape.
    builder.addDatabaseLink({"HR", "REMOTE", "SCOTT", "secr\xff\xfet", "far", false, {}, {}});
    builder.commit();
}

// sysTables is what the test asks for, mode what the capture must settle on. The two can differ:
// CATALOG asks for the base tables and gets the DBA views.
struct LookupCase {
    const char* name;
    int serverType;
    const char* user;
    bool sysTables;
    CatalogMode mode;
};

// Each test starts with a connected capture in a checked catalog mode and with the emulator's call
// counters at zero, so it can count exactly the statements its own lookups cause. The derived
// classes add no code; they exist so that their tests can be given fewer logins.
class LookupsTest : public ::testing::TestWithParam<LookupCase> {
protected:
    void SetUp() override
    {
        const LookupCase& c = GetParam();
        capture::test::harness();
        const std::string user = c.user;
        std::string password;
        // The fixture's passwords are the user names in lower case: 'D' (68) becomes 68 - 65 + 97
        // = 100, 'd'. This holds only for names made of capital letters and quotes.
        for (const char ch : user)
            password += static_cast<char>(ch == '\'' ? ch : ch - 'A' + 'a');
        session_ = std::make_unique<ora::OraSession>();
        auto connection = testsupport::connectFixture(capture::test::harness().driver(), "lookups", &buildLookups,
                                                      c.serverType, std::wstring(user.begin(), user.end()),
                                                      std::wstring(password.begin(), password.end()));
        session_->setConnection(connection.release());
        capture_ = std::make_unique<capture::test::CaptureWithLog>(session_.get());
        // The std::string makes this a comparison of text; two character pointers would be
        // compared by address.
        capture::test::setUpAsRun(capture_->capture, c.serverType, c.user == std::string("HR") ? "PLAIN" : c.user,
                                  c.sysTables);
        // A fatal failure in SetUp keeps the test body from running in the wrong mode.
        ASSERT_EQ(capture_->capture.getCatalogMode(), c.mode);
        // Comes last, so that the calls made while connecting and setting up are not counted.
        testsupport::EmulatorHooks::get().resetCounters();
    }
    // The capture was built on the session's raw pointer and must go before it.
    void TearDown() override
    {
        capture_.reset();
        session_.reset();
    }
    DbCapture& capture() { return capture_->capture; }

    // Gives -1 for an unknown user. It runs a statement of its own, which the emulator counts, so
    // tests that check call counts must reset the counters afterwards.
    int userNumber(const std::wstring& name)
    {
        dbi::auto_statement statement(session_->getConnection()->createStatement());
        dbi::ResultSet* rs =
            statement->executeQuery(L"SELECT user_id FROM all_users WHERE username = " + sql::quoteLiteral(name));
        return rs->next() ? rs->getInt(1) : -1;
    }

    std::unique_ptr<ora::OraSession> session_;
    std::unique_ptr<capture::test::CaptureWithLog> capture_;
};

// Looks up each kind of name once and then repeats some of them. The counters, the parse count and
// the log at the end depend on the exact number and order of calls above, so adding a lookup means
// adjusting them.
TEST_P(LookupsTest, resolvesSynonymsAndObjectsOnce)
{
    using sql::QualifiedName;
    const auto* remote = capture().resolveName(QualifiedName(L"PUBLIC", L"REMOTE_EMP"));
    ASSERT_NE(remote, nullptr);
    // A synonym over a link gets -1 instead of 5, and its target is the name on the remote side.
    EXPECT_EQ(remote->type, -1);
    EXPECT_EQ(remote->target, QualifiedName(L"SCOTT", L"EMP"));
    const auto* employees = capture().resolveName(QualifiedName(L"PUBLIC", L"EMPLOYEES"));
    ASSERT_NE(employees, nullptr);
    EXPECT_EQ(employees->type, 5);
    EXPECT_EQ(employees->target, QualifiedName(L"HR", L"EMP"));

    const auto* staff = capture().resolveName(QualifiedName(L"HR", L"STAFF"));
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->type, 5);
    EXPECT_EQ(staff->target, QualifiedName(L"HR", L"EMP"));
    const auto* emp = capture().resolveName(QualifiedName(L"HR", L"EMP"));
    ASSERT_NE(emp, nullptr);
    EXPECT_EQ(emp->type, 2);
    EXPECT_EQ(emp->target, QualifiedName(L"HR", L"EMP"));
    EXPECT_EQ(capture().resolveName(QualifiedName(L"HR", L"NOTHING")), nullptr);
    EXPECT_EQ(capture().resolveName(QualifiedName(L"PUBLIC", L"NOTHING")), nullptr);

    // Everything is remembered, misses too.
    EXPECT_EQ(capture().resolveName(QualifiedName(L"HR", L"NOTHING")), nullptr);
    EXPECT_EQ(capture().resolveName(QualifiedName(L"PUBLIC", L"NOTHING")), nullptr);
    // Compares the pointers, not just the contents: the entry found earlier is handed out again,
    // still in its old place.
    EXPECT_EQ(capture().resolveName(QualifiedName(L"HR", L"STAFF")), staff);
    // lookups, misses, roles, objects, synonym queries, object queries
    EXPECT_EQ(capture().getLookupCounters(), (std::array<unsigned, 6>{0, 0, 0, 9, 3, 3}));
    // Two statements, each parsed once.
    EXPECT_EQ(testsupport::EmulatorHooks::get().callCount("oparse"), 2);
    const std::wstring log = capture_->log.str();
    // Each statement is logged on first use only. The public synonym query leads because
    // REMOTE_EMP is looked up first.
    EXPECT_EQ(log, L"\nSQL: " + capture().publicSynonymQuery() + L"\n\nSQL: " + capture().objectQuery() + L"\n");
}

/// Logins that see other schemas' objects.
class OtherSchemaLookupsTest : public LookupsTest {};

// Checks two ways a name gets into SQL: through resolveName, and through the owner predicate built
// from the chosen schemas.
TEST_P(OtherSchemaLookupsTest, findsTheSchemaWithAQuoteInItsName)
{
    const auto* notes = capture().resolveName(sql::QualifiedName(L"O'BRIEN", L"NOTES"));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->type, 2);
    EXPECT_EQ(notes->target, sql::QualifiedName(L"O'BRIEN", L"NOTES"));

    capture().setSchemas({L"O'BRIEN"});
    // The predicate is built from the schemas set just before, so the order matters.
    capture().buildOwnerNamePredicates();
    dbi::auto_statement statement(session_->getConnection()->createStatement());
    dbi::ResultSet* rs =
        statement->executeQuery(L"SELECT username FROM all_users WHERE username " + capture().getOwnerNamePred());
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getString(1), L"O'BRIEN");
    EXPECT_FALSE(rs->next());
}

TEST_P(LookupsTest, tellsRolesFromUsers)
{
    const bool userViews = GetParam().mode == CatalogMode::UserViews;
    EXPECT_TRUE(capture().isRole(L"APP_ROLE"));
    EXPECT_TRUE(capture().isRole(L"CONNECT"));
    EXPECT_FALSE(capture().isRole(L"HR"));
    // Without the roles view, whatever is no user is taken for a role.
    EXPECT_EQ(capture().isRole(L"NO_SUCH_NAME"), userViews);
    // Four isRole calls with a single parse: the names do not each get a new statement.
    EXPECT_EQ(capture().getLookupCounters(), (std::array<unsigned, 6>{0, 0, 4, 0, 0, 0}));
    EXPECT_EQ(testsupport::EmulatorHooks::get().callCount("oparse"), 1);
}

/// Base-table modes, where owners come as user numbers.
class UserNumberLookupsTest : public LookupsTest {};

// A found name is remembered, while an unknown number is queried again each time. The repeated
// lookups of HR and of 99999 make that difference visible.
TEST_P(UserNumberLookupsTest, looksUserNumbersUpAndCachesOnlyFoundNames)
{
    const int hr = userNumber(L"HR");
    const int obrien = userNumber(L"O'BRIEN");
    ASSERT_GT(hr, 0);
    // Drops the two queries made by userNumber, so that only the lookups below are counted.
    testsupport::EmulatorHooks::get().resetCounters();
    capture_->log.str(L"");
    EXPECT_EQ(capture().lookupUserName(dbi::Number(std::int32_t{hr})), sql::Identifier(L"HR"));
    EXPECT_EQ(capture().lookupUserName(dbi::Number(std::int32_t{hr})), sql::Identifier(L"HR"));
    EXPECT_EQ(capture().lookupUserName(dbi::Number(std::int32_t{obrien})), sql::Identifier(L"O'BRIEN"));
    EXPECT_EQ(capture().lookupUserName(dbi::Number(std::int32_t{99999})), sql::Identifier());
    EXPECT_EQ(capture().lookupUserName(dbi::Number(std::int32_t{99999})), sql::Identifier());
    // The run's own entries (numbers 40 and 41 of the set-up) are taken as they stand.
    EXPECT_EQ(capture().lookupUserName(dbi::Number(std::int32_t{41})), sql::Identifier(L"SCOTT"));
    // Six lookups, four misses: HR the first time, O'BRIEN, and 99999 twice. The second HR comes
    // from the cache, and 41 was there from the start.
    EXPECT_EQ(capture().getLookupCounters(), (std::array<unsigned, 6>{6, 4, 0, 0, 0, 0}));
    EXPECT_EQ(testsupport::EmulatorHooks::get().callCount("oparse"), 1);
    // An execution may go through either call, as oexfet executes and fetches in one step. The sum
    // of 4 matches the four misses.
    EXPECT_EQ(testsupport::EmulatorHooks::get().callCount("oexec") +
                  testsupport::EmulatorHooks::get().callCount("oexfet"),
              4);
    // The user numbers are assigned when the fixture is built, so the expected text takes them
    // from the database. Each miss has a line in the log, cached answers have none.
    const std::wstring hrText = std::to_wstring(hr);
    EXPECT_EQ(capture_->log.str(), L"\nSQL: SELECT /*+RULE*/ name FROM sys.user$ WHERE user# = :userid\nQuery of ID #" +
                                       hrText + L" returned name \"HR\"\nQuery of ID #" + std::to_wstring(obrien) +
                                       L" returned name \"O'BRIEN\"\nQuery of ID #99999 returned name \"\"\nQuery "
                                       L"of ID #99999 returned name \"\"\n");
}

/// Corrupt column values read for model objects.
class CorruptColumnTest : public LookupsTest {};

// Reads a damaged comment and a damaged link password. Both reads must report success, leave the
// target string as it was and ask a question that describes the object.
TEST_P(CorruptColumnTest, readingACorruptColumnAsksAndKeepsTheTarget)
{
    testsupport::RecordingQuestions questions;
    // After answer 1 the flag stays unset, so the second read asks again; answer 2 then sets it.
    questions.answers = {1, 2};
    capture().setQuestionCallback(&testsupport::RecordingQuestions::callback, &questions);
    // The model is needed only to create the two objects whose type and name the questions quote.
    auto database = capture().releaseDatabase();
    const schema::Table* table = database->createTable(L"HR", L"EMP");
    const schema::DatabaseLink* link = database->createDatabaseLink(L"HR", L"REMOTE");

    // column_name is selected as well because the question names the column ID, which neither the
    // table object nor the call supplies.
    const std::wstring comments =
        L"SELECT column_name, comments FROM sys.dba_col_comments WHERE owner = 'HR' AND table_name = 'EMP'";
    dbi::auto_statement statement(session_->getConnection()->createStatement());
    dbi::ResultSet* rs = statement->executeQuery(comments);
    ASSERT_TRUE(rs->next());
    std::wstring target = L"kept";
    bool ignoreAll = false;
    // Index 2 is the comments column. The target is filled beforehand to show that a failed read
    // does not clear it.
    EXPECT_TRUE(capture().readStringColumn(L"the comments query", table, rs, 2, target, &ignoreAll));
    EXPECT_EQ(target, L"kept");

    dbi::auto_statement links(session_->getConnection()->createStatement());
    rs = links->executeQuery(L"SELECT password FROM sys.link$ WHERE name = 'REMOTE'");
    ASSERT_TRUE(rs->next());
    EXPECT_TRUE(capture().readStringColumn(L"the links query", link, rs, 1, target, &ignoreAll));
    EXPECT_TRUE(ignoreAll);
    EXPECT_EQ(target, L"kept");

    const std::wstring end = L"\nThis error is indicative of a corruption in the Oracle catalogs.\nThe value will be "
                             L"substituted with a NULL value.";
    ASSERT_EQ(questions.asked.size(), 2U);
    EXPECT_EQ(questions.asked[0].text,
              L"DATA-CORRUPTION-ERROR: DBI: Error on retrieval of character data-type. Corrupt or invalid UTF-8 "
              L"sequence.\n\nQuery: the comments query\n\nObject Type: TABLE COLUMN [ COMMENTS ]\nObject Name: "
              L"\"HR\".\"EMP\".\"ID\"\nRetrieved Data: Typ=1 Len=3 Hex: 59 ff 73\n" +
                  end);
    EXPECT_EQ(questions.asked[0].helpContext, 703);
    // The comment's question shows its bytes 59 ff 73 just as the fixture stored them, whereas a
    // password is never printed, even when damaged.
    EXPECT_EQ(questions.asked[1].text,
              L"DATA-CORRUPTION-ERROR: DBI: Error on retrieval of character data-type. Corrupt or invalid UTF-8 "
              L"sequence.\n\nQuery: the links query\n\nObject Type: DATABASE LINK [ PASSWORD ]\nObject Name: "
              L"\"HR\".\"REMOTE\"\nRetrieved Data: <hidden>\n" +
                  end);
    // The corruption is reported through the callback alone.
    EXPECT_EQ(capture_->log.str(), L"");
}

// These logins ask for the base tables and may read them.
const std::vector<LookupCase> kSysTables = {{"sysTables8i", 8, "DICT", true, CatalogMode::SysTables},
                                            {"sysTables10g", 13, "DICT", true, CatalogMode::SysTables},
                                            {"sysTables11gR2", 15, "DICT", true, CatalogMode::SysTables}};
// DBA views are reached in two ways: DICT does not ask for the base tables, and CATALOG asks but
// has only the catalog role.
const std::vector<LookupCase> kDbaViews = {{"dbaViews9i", 10, "DICT", false, CatalogMode::DbaViews},
                                           {"dbaViews11gR2", 15, "DICT", false, CatalogMode::DbaViews},
                                           {"catalogRole10g", 13, "CATALOG", true, CatalogMode::DbaViews}};
// HR asks for the base tables too, but without any catalog rights it is left with the user views.
const std::vector<LookupCase> kUserViews = {{"userViews8i", 8, "HR", true, CatalogMode::UserViews},
                                            {"userViews11gR2", 15, "HR", true, CatalogMode::UserViews}};

// Takes the first list by value, so the shared constants stay unchanged.
std::vector<LookupCase> concat(std::vector<LookupCase> a, const std::vector<LookupCase>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Names have to be unique within a suite, across all lists that are joined for it.
std::string caseName(const ::testing::TestParamInfo<LookupCase>& info)
{
    return info.param.name;
}

// All eight logins run here.
INSTANTIATE_TEST_SUITE_P(DbCapture, LookupsTest, ::testing::ValuesIn(concat(concat(kSysTables, kDbaViews), kUserViews)),
                         caseName);
// Six logins: HR is left out, since it cannot see the tables of O'BRIEN.
INSTANTIATE_TEST_SUITE_P(DbCapture, OtherSchemaLookupsTest, ::testing::ValuesIn(concat(kSysTables, kDbaViews)),
                         caseName);
// The user number lookup reads sys.user$, so only the base-table logins qualify.
INSTANTIATE_TEST_SUITE_P(DbCapture, UserNumberLookupsTest, ::testing::ValuesIn(kSysTables), caseName);
INSTANTIATE_TEST_SUITE_P(DbCapture, CorruptColumnTest, ::testing::ValuesIn(kSysTables), caseName);

} // namespace
