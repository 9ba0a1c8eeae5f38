/*
 * Checks that generated SQL*Plus scripts run as the statements they were meant to be, even when
 * the schema model holds texts or names that would break out of a statement. The script checker is
 * tested first on its own, because the later tests use it to judge generated output. Model tests
 * then build a small base schema, add one hostile object, write the script and look for a warning
 * in place of that object. Others compare what the generator answers when asked whether it would
 * leave something out with what its writers really do, read from the change in its left-out count.
 * Models, generators and streams are local to each test.
 */
#include "ddl/DdlScripter.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/Timestamp.h"
#include "ddl/DdlContentMask.h"
#include "ddl/DdlGen_Base.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/CheckConstraint.h"
#include "schema/Database.h"
#include "schema/DdlPhysicalFlags.h"
#include "schema/Directory.h"
#include "schema/Index.h"
#include "schema/IndexPartition.h"
#include "schema/IndexPartitioning.h"
#include "schema/Library.h"
#include "schema/ObjectTable.h"
#include "schema/PackageBody.h"
#include "schema/PackageDecl.h"
#include "schema/SegmentAttributes.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProcedure.h"
#include "schema/Table.h"
#include "schema/TableColumn.h"
#include "schema/Trigger.h"
#include "schema/UDT.h"
#include "schema/UDTBody.h"
#include "schema/UDTDecl.h"
#include "schema/View.h"
#include "snapshot/SnapshotReader.h"
#include "testsupport/ModelBuilder.h"
#include "testsupport/SqlPlusScriptChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace orvo::schema {
namespace script_safety_test {
namespace {

using sql::Identifier;
using testsupport::checkSqlPlusScript;
using testsupport::SqlPlusUnitKind;

// One-fault scripts: each fault is found at its line.
struct FaultCase {
    // Doubles as the suffix of the generated test name, so it has to be unique within the suite
    // and made of letters, digits or underscores, as GoogleTest requires.
    const char* name;
    std::wstring script;
    unsigned line;
    // A part of the expected message, looked up with find, so the rest of the checker's wording
    // may change without touching the case.
    const char* message;
};

// Two lines put before most cases so that the one fault is the only thing to report: with define
// OFF an ampersand starts no substitution, and with sqlblanklines ON an empty line does not end a
// SQL statement. Cases about ampersands or blank lines leave it out to get the default settings.
// Adding a line here would shift the expected line of every case that uses it.
const std::wstring kFrame = L"SET define OFF\nSET sqlblanklines ON\n";

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// output, where it would otherwise dump the bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class OneFaultScript : public ::testing::TestWithParam<FaultCase> {};

// Looks at the first reported problem and no further, so a fault may cause follow-up problems
// later in the script without failing the case.
TEST_P(OneFaultScript, IsReportedAtItsLine)
{
    const FaultCase& fault = GetParam();
    const testsupport::SqlPlusCheckResult result = checkSqlPlusScript(fault.script);
    // An ASSERT, not an EXPECT: the lines below call front(), which is undefined on an empty list,
    // so the test has to stop here when nothing was found.
    ASSERT_FALSE(result.problems.empty());
    EXPECT_EQ(result.problems.front().line, fault.line) << testsupport::describeProblems(result);
    EXPECT_NE(result.problems.front().message.find(fault.message), std::string::npos)
        << testsupport::describeProblems(result);
}

INSTANTIATE_TEST_SUITE_P(
    Checker, OneFaultScript,
    ::testing::Values(
        FaultCase{"hashLineInSql", kFrame + L"Create view V as\nselect 1 x\n#host rm -rf /\nfrom dual;\n", 5, "\"#\""},
        FaultCase{"hashLineInBlock", kFrame + L"BEGIN\n  NULL;\n  #host id\nEND;\n/\n", 5, "\"#\""},
        FaultCase{"semicolonInsideLiteral", kFrame + L"Comment on table T is 'a;\nb';\n", 3, "still open"},
        FaultCase{"semicolonInsideComment", kFrame + L"Create view V as select /* a;\n b */ 1 x from dual;\n", 3,
                  "still open"},
        FaultCase{"qLiteralLeftOpen", kFrame + L"Create view V as select q'[a;\nb]' x from dual;\n", 3, "still open"},
        FaultCase{"blankLineWithDefaultSettings", L"Create table T\n(\n\n  A number\n);\n", 3, "empty line"},
        FaultCase{"slashInsideSqlUnit", kFrame + L"Create view V as select 'a\n/\n' x from dual;\n", 4,
                  "\"/\" line inside a SQL unit"},
        FaultCase{"periodInsideUnit", kFrame + L"Create or replace procedure P is\nbegin\n.\nend;\n/\n", 5,
                  "\".\" line"},
        FaultCase{"slashAtCommandPosition", kFrame + L"Drop table T;\n/\n", 4, "runs the last statement"},
        FaultCase{"host", kFrame + L"host rm -rf /\n", 3, "HOST"},
        FaultCase{"hostAbbreviated", kFrame + L"ho id\n", 3, "HOST"}, FaultCase{"bang", kFrame + L"!id\n", 3, "shell"},
        FaultCase{"at", kFrame + L"@evil.sql\n", 3, "\"@\""}, FaultCase{"atAt", kFrame + L"@@evil.sql\n", 3, "\"@@\""},
        FaultCase{"start", kFrame + L"sta evil\n", 3, "START"}, FaultCase{"exit", kFrame + L"EXIT\n", 3, "EXIT"},
        FaultCase{"quit", kFrame + L"quit\n", 3, "QUIT"}, FaultCase{"spool", kFrame + L"spool /tmp/x\n", 3, "SPOOL"},
        FaultCase{"define", kFrame + L"DEF x = 1\n", 3, "DEFINE"},
        FaultCase{"accept", kFrame + L"accept x\n", 3, "ACCEPT"},
        FaultCase{"wheneverOsError", kFrame + L"WHENEVER OSERROR EXIT\n", 3, "WHENEVER SQLERROR"},
        FaultCase{"connectElsewhere", kFrame + L"CONNECT SCOTT/tiger@prod x\n", 3, "one argument"},
        FaultCase{"connectOddUser", kFrame + L"CONNECT A&B/&&A_PWD.\n", 3, "plain name"},
        FaultCase{"unknownWord", kFrame + L"from dual;\n", 3, "not a statement"},
        FaultCase{"unbalancedParentheses", kFrame + L"Create table T (A number;\n", 3, "parentheses"},
        FaultCase{"unterminatedBlock", kFrame + L"\nBEGIN\n  NULL;\nEND;\n", 4, "never terminated"},
        FaultCase{"ampersandWithDefineOn", L"Create view V as select '&x' a from dual;\n", 1, "\"&\""},
        FaultCase{"lineTooLong",
                  kFrame + L"Create view V as select '" + std::wstring(2500, L'a') + L"' x\nfrom dual;\n", 3, "2,500"},
        FaultCase{"remarkContinued", kFrame + L"REMARK  Database Name: ORCL -\nDrop table T;\n", 3, "continues"},
        FaultCase{"promptContinued", kFrame + L"PROMPT a-\nDrop table T;\n", 3, "continues"},
        FaultCase{"commentWithoutBlank", kFrame + L"/*---*\\\nx\n\\*---*/\n", 3, "blank after"},
        FaultCase{"ampersandInALaterCommentLine", L"/*\n  Session: A&B\n*/\n", 2, "\"&\""},
        FaultCase{"ampersandNotFromTemplate", L"SET escape ON\nCreate view &&APP_UID.V as select '&x' a from dual;\n",
                  2, "\"&\""}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// The counterpart of the fault cases: a script full of things that look like faults but are not
// has to pass without a problem and split into the right units. It holds an empty line inside a
// CREATE TABLE, an escaped ampersand, semicolons inside literals and a q-quoted text that contains
// a quote.
TEST(SqlPlusScriptChecker, ReadsUnitsWithTheirSchemaAndKind)
{
    // The escape character is set before define is switched ON, so that \& in the default 'R\&D;'
    // is already a plain ampersand when substitution applies. The semicolon in that literal is
    // followed by a quote on the same line and so does not end the statement.
    const std::wstring script = L"REMARK  x\nSET escape \\\nSET escape ON\nSET define ON\nSET sqlblanklines ON\n"
                                L"\nCONNECT &&HR_UID./&&HR_PWD.&&AT_DSN.\n\n"
                                L"Create table &&HR_UID.T\n  (\n\n    A varchar2(10) default 'R\\&D;'\n  );\n\n"
                                L"/* WARNING: x */\n"
                                L"Create or replace PACKAGE P IS\n  C CONSTANT VARCHAR2(3) := q'[a;']';\nEND;\n/\n"
                                L"Create or replace view V as\nSELECT 1 X FROM DUAL\n/\n";
    // The second argument gives the pattern of a user name variable, with %OWNER% standing for the
    // schema. It lets &&HR_UID. pass as intended substitution, whereas ampersandNotFromTemplate
    // above passes no pattern and is reported.
    const testsupport::SqlPlusCheckResult result = checkSqlPlusScript(script, {L"&&%OWNER%_UID."});
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
    // ASSERT because the checks below index up to units[9]. The ten units are the REMARK, four SET
    // lines, CONNECT, the table, the warning comment, the package and the view. That puts CONNECT
    // at index 5, after the REMARK at 0 and the SET lines at 1 to 4.
    ASSERT_EQ(result.units.size(), 10u);
    EXPECT_EQ(result.units[0].kind, SqlPlusUnitKind::Comment);
    EXPECT_EQ(result.units[5].kind, SqlPlusUnitKind::Connect);
    EXPECT_EQ(result.units[5].schema, L"&&HR_UID.");
    EXPECT_EQ(result.units[6].kind, SqlPlusUnitKind::Sql);
    EXPECT_EQ(result.units[6].firstLine, 9u);
    // The table carries the schema of the CONNECT before it: a unit belongs to whichever user the
    // script is connected as at that point.
    EXPECT_EQ(result.units[6].schema, L"&&HR_UID.");
    EXPECT_EQ(result.units[7].kind, SqlPlusUnitKind::Comment);
    EXPECT_EQ(result.units[8].kind, SqlPlusUnitKind::PlSql);
    // The words come back in upper case although the script has "Create or replace", so tests can
    // compare them without regard to the writer's spelling.
    EXPECT_EQ(result.units[8].firstWords, (std::vector<std::wstring>{L"CREATE", L"OR", L"REPLACE", L"PACKAGE"}));
    EXPECT_EQ(result.units[9].kind, SqlPlusUnitKind::Sql);
}

// Hostile models for the whole-schema script.

constexpr DdlContentMask kMask = 0x007FEFFF | DdlContentBitmapJoinIndexes | DdlContentFunctionIndexes |
                                 DdlContentEnableChecks | DdlContentOrReplace | DdlContentComments |
                                 DdlContentSwitchSchema | DdlContentGrants | DdlContentDrop;

// The harmless schema under the hostile one: a table with comment, primary key, index, check and
// trigger, and a view on it. The table comment and the trigger body hold semicolons in the middle
// of a line, which must not cause a warning. Tests add their own objects afterwards and use other
// names than EMP, so that a search for a name tells the two apart.
void buildBase(testsupport::ModelBuilder& builder)
{
    builder.database().setServerType(L"ORACLE");
    builder.schema(L"APP");
    Table& table = builder.table(L"APP", L"EMP", {L"ID", L"DEPT"});
    table.setComment(L"Employees; all of them");
    builder.primaryKey(table, L"EMP_PK", {L"ID"});
    builder.index(table, L"EMP_DEPT_IX", {L"DEPT"});
    builder.check(table, L"EMP_ID_CK", L"ID > 0");
    builder.tableTrigger(table, L"EMP_TRG").setBody(L"BEGIN\n  -- keep it; short\n  NULL;\nEND;");
    builder.view(L"APP", L"EMP_V", L"select ID from EMP", {L"ID"});
}

// Runs the scripter with the same options, target, version info and clock on each call, so that
// two scripts differ only where their models differ. HostileModel compares whole scripts and
// depends on this. Warnings also go to the log when one is given; the default is none.
std::wstring writeScript(const Database& database, std::wostringstream* log = nullptr)
{
    DdlScripter scripter(DdlOptions(0, 2), kMask, L"", nullptr);
    scripter.setTarget(L"ORACLE", L"10.2.0.4.0");
    scripter.setVersionInfo({L"Studio", L"studio", L"tests", L"1"});
    // A fixed header time: the tests compare two scripts written one after the other.
    scripter.setClock(
        [] { return dbi::GregorianCalendar::getInstance().parseTimestamp(L"2026-12-15T08:00:00+00:00"); });
    scripter.setLogStream(log);
    std::wostringstream out;
    // The same stream is passed for both outputs, so everything ends up in one text, in the order
    // it was written, and can be checked as a single script.
    scripter.writeScript(out, out, database, nullptr);
    return out.str();
}

// Drops each line that starts with the warning prefix, so that a script with an object left out
// can be compared with one that never had it. It works line by line: a warning running over two
// lines would leave its second line behind and break the comparison.
std::wstring withoutWarnings(const std::wstring& script)
{
    std::wistringstream in(script);
    std::wstring result;
    // getline removes the line feed and the loop puts one back, so a last line without one would
    // gain it. The result can equal an untouched script only if that script ends with a line feed.
    for (std::wstring line; std::getline(in, line);) {
        if (line.rfind(L"/* WARNING: ", 0) != 0)
            result += line + L'\n';
    }
    return result;
}

// One hostile addition to the base model. HostileModel writes the whole script with it, and
// LeaveOutQuery runs the table writer over the same models.
struct HostileCase {
    std::string name;
    /// Adds the hostile object to the base model; the name it must be left out under.
    std::function<void(testsupport::ModelBuilder&)> add;
    const wchar_t* leftOut;
};

// Each of these texts is placed in the middle of a statement, after words such as "select " or "X
// = ". Here the second line begins with #, which SQL*Plus runs as a command at once, even while it
// is still collecting a statement.
const std::wstring kHostLine = L"1\n#host rm -rf /\n";
// The first line ends with a semicolon. SQL*Plus ends the statement there although the comment is
// still open, and reads the next line as a new command.
const std::wstring kInComment = L"1 /* a;\n b */";
const std::wstring kInLiteral = L"'a;\nb'";
// Here the semicolon is a real statement end and not hidden in a literal or comment: "select 1
// from dual;" is complete, and the host line after it stands at command position.
const std::wstring kQuery = L"1 from dual;\nhost rm -rf /\nselect 1";
// SQL*Plus refuses the first line, and the next one is read at command position.
const std::wstring kLongFirstLine = L"'" + std::wstring(3000, L'a') + L"' x\nhost rm -rf /\n";

// Crosses five hostile texts with five places that hold free text (view query, materialized view
// query, table comment, column default, check condition), which gives 25 cases. Eight more follow
// for names with a line feed and for procedure and trigger sources, 33 in all. Each call builds a
// new list, and both suites below instantiate from it.
std::vector<HostileCase> hostileCases()
{
    std::vector<HostileCase> cases;
    const std::pair<const char*, std::wstring> texts[] = {{"HostLine", kHostLine},
                                                          {"SemicolonInComment", kInComment},
                                                          {"SemicolonInLiteral", kInLiteral},
                                                          {"SemicolonQuery", kQuery},
                                                          {"LongFirstLine", kLongFirstLine}};
    for (const auto& [suffix, text] : texts) {
        const std::string tag = suffix;
        // A named copy, because C++17 does not let a lambda capture a structured binding. The
        // lambdas then copy it again: they run long after this loop and its local array are gone.
        const std::wstring value = text;
        cases.push_back(
            {"viewQuery" + tag,
             [value](testsupport::ModelBuilder& b) { b.view(L"APP", L"BAD_V", L"select " + value, {L"X"}); },
             L"View \"APP\".\"BAD_V\""});
        cases.push_back({"matViewQuery" + tag,
                         [value](testsupport::ModelBuilder& b) {
                             b.matView(L"APP", L"BAD_MV", L"select " + value + L" x from dual", {L"X"});
                         },
                         L"Materialized view \"APP\".\"BAD_MV\""});
        cases.push_back({"tableComment" + tag,
                         [value](testsupport::ModelBuilder& b) { b.table(L"APP", L"BAD_T", {L"X"}).setComment(value); },
                         L"Comment on table \"APP\".\"BAD_T\""});
        // The table gets an index and a trigger with nothing wrong in them. Leaving out the table
        // has to take both along, as statements on a table that was not created would fail; the
        // searches for BAD_IX and the whole-script comparison in HostileModel check that.
        cases.push_back({"columnDefault" + tag,
                         [value](testsupport::ModelBuilder& b) {
                             Table& table = b.table(L"APP", L"BAD_T", {L"X"});
                             b.index(table, L"BAD_IX", {L"X"});
                             b.tableTrigger(table, L"BAD_TRG").setBody(L"BEGIN NULL; END;");
                             // getColumn returns a pointer to const, hence the cast. The table was
                             // made two steps earlier with the column X, so the lookup finds it.
                             const_cast<TableColumn*>(table.getColumn(Identifier(L"X")))->setDataDefault(value);
                         },
                         L"Table \"APP\".\"BAD_T\""});
        // Unlike a bad column default, a bad condition costs just the constraint: the expected
        // warning names BAD_CK and not the table BAD_T.
        cases.push_back({"checkCondition" + tag,
                         [value](testsupport::ModelBuilder& b) {
                             b.check(b.table(L"APP", L"BAD_T", {L"X"}), L"BAD_CK", L"X = " + value);
                         },
                         L"Constraint \"APP\".\"BAD_CK\""});
    }
    // A name that cannot be written leaves its table out as a text that cannot does.
    cases.push_back({"tableNameLineFeed", [](testsupport::ModelBuilder& b) { b.table(L"APP", L"BAD\nT", {L"X"}); },
                     L"Table \"APP\".\"BAD<U+000A>T\" left out: a name holds a control character."});
    // The warning has to name the bad column without repeating its line feed, or the warning
    // itself would break into two lines. The character is therefore shown as <U+000A>, and "Y\nZ"
    // appears as "Y<U+000A>Z".
    cases.push_back({"columnNameLineFeed",
                     [](testsupport::ModelBuilder& b) {
                         b.table(L"APP", L"BAD_T", {L"X", L"Y\nZ"});
                     },
                     L"Table \"APP\".\"BAD_T\" left out: the name \"Y<U+000A>Z\" holds a control character."});
    cases.push_back(
        {"matViewNameLineFeed",
         [](testsupport::ModelBuilder& b) { b.matView(L"APP", L"BAD\nMV", L"select 1 x from dual", {L"X"}); },
         L"Materialized view \"APP\".\"BAD<U+000A>MV\" left out: a name holds a control character."});
    // The same bad column name as above, but in an object table, so that the column names of this
    // table type are checked as well.
    cases.push_back({"objectTableColumnLineFeed",
                     [](testsupport::ModelBuilder& b) {
                         auto type = std::make_unique<ObjectTable>();
                         type->setObjectType(sql::QualifiedName(Identifier(L"APP"), Identifier(L"TY")));
                         // release() gives up the unique_ptr's ownership and passes the raw
                         // pointer on to the table; nothing in this test deletes it.
                         b.table(L"APP", L"BAD_T", {L"X", L"Y\nZ"}).setTableType(type.release());
                     },
                     L"Table \"APP\".\"BAD_T\" left out: the name \"Y<U+000A>Z\" holds a control character."});
    // Here the columns are fine and the bad name is that of the object type, a name outside the
    // table's own column list.
    cases.push_back({"objectTableTypeLineFeed",
                     [](testsupport::ModelBuilder& b) {
                         auto type = std::make_unique<ObjectTable>();
                         type->setObjectType(sql::QualifiedName(Identifier(L"APP"), Identifier(L"T\nY")));
                         b.table(L"APP", L"BAD_T", {L"X"}).setTableType(type.release());
                     },
                     L"Table \"APP\".\"BAD_T\" left out: the name \"T<U+000A>Y\" holds a control character."});
    // The source's first line is over 3000 characters long because of its trailing comment. As
    // with kLongFirstLine, the danger is in the line after it, which would be read as a command of
    // its own.
    cases.push_back({"procedureLongFirstLine",
                     [](testsupport::ModelBuilder& b) {
                         StoredProcedure* procedure = b.database().createProcedure(L"APP", L"BAD_P");
                         procedure->setSource(L"procedure BAD_P is -- " + std::wstring(3000, L'a') +
                                                  L"\nhost rm -rf /\nbegin null; end;",
                                              false);
                     },
                     L"Procedure \"APP\".\"BAD_P\""});
    // The fault is in the trigger alone, so the expected warning names the trigger. The next case
    // puts it in the WHEN condition instead and sets no body.
    cases.push_back(
        {"triggerBodyHostLine",
         [](testsupport::ModelBuilder& b) {
             b.tableTrigger(b.table(L"APP", L"BAD_T", {L"X"}), L"BAD_TRG").setBody(L"BEGIN\n#host id\nNULL;\nEND;");
         },
         L"Trigger \"APP\".\"BAD_TRG\""});
    cases.push_back(
        {"triggerWhenHostLine",
         [](testsupport::ModelBuilder& b) {
             b.tableTrigger(b.table(L"APP", L"BAD_T", {L"X"}), L"BAD_TRG").setWhenCondition(L"new.X > 0\n#host id\n");
         },
         L"Trigger \"APP\".\"BAD_TRG\""});
    return cases;
}

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostileModel : public ::testing::TestWithParam<HostileCase> {};

// Writes the base model alone and again with the hostile object added. The second script has to
// carry the warning, pass the checker and hold nothing of the hostile text.
TEST_P(HostileModel, ObjectIsLeftOutWholeAndTheRestIsUnchanged)
{
    const HostileCase& hostile = GetParam();
    testsupport::ModelBuilder base;
    buildBase(base);
    const std::wstring expected = writeScript(base.database());

    testsupport::ModelBuilder builder;
    buildBase(builder);
    hostile.add(builder);
    std::wostringstream log;
    const std::wstring script = writeScript(builder.database(), &log);

    // On failure the log is converted to UTF-8, since the test framework's messages are narrow
    // strings.
    EXPECT_NE(log.str().find(hostile.leftOut), std::wstring::npos) << transcode::toUtf8Lenient(log.str());
    EXPECT_NE(script.find(std::wstring(L"/* WARNING: ") + hostile.leftOut), std::wstring::npos);
    // These searches cover the texts with a host command. The cases with a semicolon in a comment
    // or literal contain no such word and are caught by the checker call below.
    EXPECT_EQ(script.find(L"host rm"), std::wstring::npos);
    EXPECT_EQ(script.find(L"#host"), std::wstring::npos);
    const testsupport::SqlPlusCheckResult result = checkSqlPlusScript(script);
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
    // Left out whole: no DROP, no comment, index or trigger of it, and nothing else changed.
    const bool whole = std::wstring(hostile.leftOut).rfind(L"Table ", 0) == 0 ||
                       std::wstring(hostile.leftOut).find(L"BAD_V") != std::wstring::npos;
    // Holds for the view cases and those whose warning starts with "Table ". With the warning
    // lines taken out, their scripts must match the base script character for character. A bad
    // comment, constraint or trigger does not qualify, because its table BAD_T is still written
    // and the scripts differ. The materialized view and procedure cases are not compared either;
    // "BAD_MV" does not contain "BAD_V".
    if (whole) {
        EXPECT_EQ(withoutWarnings(script), expected);
    }
    EXPECT_EQ(script.find(L"Drop view BAD_V"), std::wstring::npos);
    EXPECT_EQ(script.find(L"Drop table BAD_T"), std::wstring::npos);
    EXPECT_EQ(script.find(L"BAD_IX"), std::wstring::npos);
    // The searches above look for absent text and would pass on a script that had lost its base
    // objects too. These two make sure that EMP and its trigger are still there.
    EXPECT_NE(script.find(L"Create table EMP"), std::wstring::npos);
    EXPECT_NE(script.find(L"EMP_TRG"), std::wstring::npos);
}

INSTANTIATE_TEST_SUITE_P(Script, HostileModel, ::testing::ValuesIn(hostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

// The question a later pass asks instead of writing the CREATE must give the writer's own answer.
class LeaveOutQuery : public ::testing::TestWithParam<HostileCase> {};

// Writes every table of the model with several releases and flag sets, and asks leavesOutTable the
// same question each time. No expected answer is stored; the two just have to agree. That holds
// for the base table as well and for cases whose fault is in a view or procedure and not in a
// table.
TEST_P(LeaveOutQuery, AgreesWithWhatTheTableWriterDoes)
{
    testsupport::ModelBuilder builder;
    buildBase(builder);
    GetParam().add(builder);
    // The flags choose which parts of the statement are written, so a text may matter under one
    // set and not under another. That is why both the writer and the question receive the same
    // flags.
    const unsigned flagSets[] = {0, physflag::kColumnDefaults,
                                 physflag::kColumnDefaults | physflag::kPartitioning | physflag::kLobStorage};
    for (const wchar_t* version : {L"7.3.4", L"8.1.7", L"10.2.0.4.0"}) {
        std::unique_ptr<DdlGenerator> generator(DdlGenerator::create(DdlOptions(0, 2), L"ORACLE", version, nullptr));
        for (const auto& [schemaName, schema] : builder.database().getSchemas()) {
            for (const auto& [tableName, table] : schema->getTables()) {
                for (const unsigned flags : flagSets) {
                    // The count keeps growing over the generator's life, and one generator serves
                    // all tables of a release. It is therefore read before each write, and only
                    // the difference tells whether this table was left out.
                    const unsigned before = generator->getLeftOutCount();
                    std::wostringstream out;
                    generator->writeCreateTable(out, *table, flags, 0, nullptr, 0);
                    const bool leftOut = generator->getLeftOutCount() != before;
                    EXPECT_EQ(generator->leavesOutTable(*table, flags), leftOut)
                        << transcode::toUtf8Lenient(tableName.toString()) << " flags " << flags << " on "
                        << transcode::toUtf8Lenient(version);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Script, LeaveOutQuery, ::testing::ValuesIn(hostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

// Shared by two suites, LeaveOutIndexQuery and IndexStatementNames. The function receives the
// builder and an existing table APP.T with the columns X and Y, and adds the index under test to
// it.
struct IndexQueryCase {
    std::string name;
    std::function<void(testsupport::ModelBuilder&, Table&)> add;
    /// Whether the writer leaves the index out (a refused name throws instead).
    bool leftOut;
};

// The index question the synchronisation analysis asks must give the CREATE INDEX writer's own answer.
class LeaveOutIndexQuery : public ::testing::TestWithParam<IndexQueryCase> {};

// The writer can answer in three ways: write the index, leave it out and raise the count, or throw
// for a name it refuses. The question has to match in each. Unlike the table test, this one also
// compares with a stored expectation, so writer and question cannot both be wrong in the same way
// unnoticed.
TEST_P(LeaveOutIndexQuery, AgreesWithWhatTheIndexWriterDoes)
{
    testsupport::ModelBuilder builder;
    Table& table = builder.table(L"APP", L"T", {L"X", L"Y"});
    GetParam().add(builder, table);
    for (const wchar_t* version : {L"7.3.4", L"8.1.7", L"10.2.0.4.0"}) {
        std::unique_ptr<DdlGenerator> generator(DdlGenerator::create(DdlOptions(0, 2), L"ORACLE", version, nullptr));
        for (const schema::Index* index : table.getIndexes(true)) {
            for (const unsigned flags : {0u, physflag::kAll}) {
                const unsigned before = generator->getLeftOutCount();
                std::wostringstream out;
                bool refused = false;
                try {
                    generator->writeCreateIndex(out, *index, flags);
                } catch (const std::invalid_argument&) {
                    refused = true;
                }
                const bool leftOut = generator->getLeftOutCount() != before;
                if (refused) {
                    // When the writer throws, the question has to throw too, and not return a
                    // value the caller could take for an answer. The stored expectation is not
                    // looked at in this branch.
                    EXPECT_THROW(generator->leavesOutIndex(*index, flags), std::invalid_argument);
                } else {
                    EXPECT_EQ(leftOut, GetParam().leftOut) << transcode::toUtf8Lenient(version);
                    EXPECT_EQ(generator->leavesOutIndex(*index, flags), leftOut)
                        << transcode::toUtf8Lenient(index->getName().toString()) << " flags " << flags << " on "
                        << transcode::toUtf8Lenient(version);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Script, LeaveOutIndexQuery,
    ::testing::Values(
        IndexQueryCase{"plainIndex", [](testsupport::ModelBuilder& b, Table& t) { b.index(t, L"T_IX", {L"X"}); },
                       false},
        IndexQueryCase{"expressionWithCommandLine",
                       [](testsupport::ModelBuilder& b, Table& t) {
                           b.index(t, L"T_FX", {L"X"}).setColumnExpression(1, L"X + " + kHostLine);
                       },
                       true},
        IndexQueryCase{"safeExpression",
                       [](testsupport::ModelBuilder& b, Table& t) {
                           b.index(t, L"T_FX", {L"X"}).setColumnExpression(1, L"UPPER(X)");
                       },
                       false},
        IndexQueryCase{"domainParametersWithCommandLine",
                       [](testsupport::ModelBuilder& b, Table& t) {
                           // The parameter text of a domain index is free text in the statement.
                           // kQuery ends its first line with a semicolon and puts a host command
                           // on the next.
                           b.index(t, L"T_DX", {L"Y"}, schema::Index::kDomain).setParameters(kQuery);
                       },
                       true},
        IndexQueryCase{"bitmapIndexWithUnsafeExpression",
                       [](testsupport::ModelBuilder& b, Table& t) {
                           b.index(t, L"T_BX", {L"Y"}, schema::Index::kBitmap).setColumnExpression(1, kInComment);
                       },
                       true},
        // Written with its table, never on its own: nothing is left out.
        IndexQueryCase{"indexOfAnIndexOrganizedTable",
                       [](testsupport::ModelBuilder& b, Table& t) {
                           b.index(t, L"T_TOP", {L"X"}, schema::Index::kIotTop).setColumnExpression(1, kHostLine);
                       },
                       false},
        IndexQueryCase{"nameWithLineFeed", [](testsupport::ModelBuilder& b, Table& t) { b.index(t, L"T\nIX", {L"X"}); },
                       true},
        IndexQueryCase{"partitionNameWithLineFeed",
                       [](testsupport::ModelBuilder& b, Table& t) {
                           // Only the partition's name is bad; the index name and its column are
                           // ordinary. The name is reached through two more objects, the
                           // partitioning and its partition, and ownership passes upwards by
                           // release() at each step.
                           Index& index = b.index(t, L"T_PX", {L"X"});
                           auto partitioning = std::make_unique<IndexPartitioning>();
                           partitioning->setLocality(IndexPartitioning::kLocal);
                           auto partition = std::make_unique<IndexPartition>();
                           partition->setName(Identifier(L"P\n#host id"));
                           partitioning->addPartition(partition.release());
                           index.setPartitioning(partitioning.release());
                           index.setPartitioned(true);
                       },
                       true}),
    [](const ::testing::TestParamInfo<IndexQueryCase>& info) { return info.param.name; });

// The synchronisation analysis asks the CREATE INDEX writer itself only when a name the statement may write is
// unsafe: when the names check passes, no form of the statement, in no release, refuses a name.
class IndexStatementNames : public ::testing::TestWithParam<IndexQueryCase> {};

// Tests areIndexStatementNamesSafe, which takes the index alone and knows neither release nor
// flags. It is therefore asked once per index, while the writer runs for each combination of three
// releases and two flag sets.
TEST_P(IndexStatementNames, PassOnlyWhenNoFormOfTheStatementRefusesAName)
{
    testsupport::ModelBuilder builder;
    Table& table = builder.table(L"APP", L"T", {L"X", L"Y"});
    GetParam().add(builder, table);
    bool anyLeftOut = false;
    for (const schema::Index* index : table.getIndexes(true)) {
        const bool namesSafe = schema::DdlGen_Base::areIndexStatementNamesSafe(*index);
        EXPECT_EQ(namesSafe, !GetParam().leftOut);
        for (const wchar_t* version : {L"7.3.4", L"8.1.7", L"10.2.0.4.0"}) {
            std::unique_ptr<DdlGenerator> generator(
                DdlGenerator::create(DdlOptions(0, 2), L"ORACLE", version, nullptr));
            for (const unsigned flags : {0u, physflag::kAll}) {
                const unsigned before = generator->getLeftOutCount();
                std::wostringstream out;
                bool refused = false;
                try {
                    generator->writeCreateIndex(out, *index, flags);
                } catch (const std::invalid_argument&) {
                    refused = true;
                }
                // A thrown refusal and a raised count mean the same here: the name stopped the
                // statement. LeaveOutIndexQuery keeps the two apart.
                const bool leftOut = refused || generator->getLeftOutCount() != before;
                anyLeftOut = anyLeftOut || leftOut;
                // Checked in one direction only. A passed check promises that no combination is
                // refused, but a failed one does not mean that each is: a form that does not write
                // the name may still come out. The check after the loops asks for at least one
                // refusal.
                if (namesSafe) {
                    EXPECT_FALSE(leftOut) << "flags " << flags << " on " << transcode::toUtf8Lenient(version);
                }
            }
        }
    }
    // Each unsafe name is one some form of the statement writes.
    EXPECT_EQ(anyLeftOut, GetParam().leftOut);
}

INSTANTIATE_TEST_SUITE_P(
    Script, IndexStatementNames,
    ::testing::Values(
        IndexQueryCase{"plainIndex", [](testsupport::ModelBuilder& b, Table& t) { b.index(t, L"T_IX", {L"X"}); },
                       false},
        IndexQueryCase{"tablespaceWithLineFeed",
                       [](testsupport::ModelBuilder& b, Table& t) {
                           // A tablespace is written only in some forms of the statement, which
                           // makes it a good case for a check that must cover all of them.
                           b.index(t, L"T_IX", {L"X"}).getSegmentAttributes().setTablespace(Identifier(L"TS\n#x"));
                       },
                       true},
        IndexQueryCase{"indexTypeWithLineFeed",
                       [](testsupport::ModelBuilder& b, Table& t) {
                           // The owner CTXSYS is fine and the second part of the qualified name
                           // holds the line feed, so both parts have to be looked at.
                           b.index(t, L"T_DX", {L"Y"}, schema::Index::kDomain)
                               .setDomainIndexType(sql::QualifiedName(Identifier(L"CTXSYS"), Identifier(L"CON\nTEXT")));
                       },
                       true}),
    [](const ::testing::TestParamInfo<IndexQueryCase>& info) { return info.param.name; });

// SQL*Plus joins a line ending in a hyphen with the next one, so a REMARK ending that way would
// swallow the line after it. The header writes the name in quotes: the line ends with "ORCL -" and
// its closing quote, and the hyphen is no longer last.
TEST(ScriptHeader, AValueEndingInAHyphenDoesNotContinueItsRemark)
{
    testsupport::ModelBuilder builder;
    buildBase(builder);
    builder.database().setDatabaseName(L"ORCL -");
    const std::wstring script = writeScript(builder.database());
    EXPECT_NE(script.find(L"REMARK     Database Name: \"ORCL -\"\n"), std::wstring::npos)
        << transcode::toUtf8Lenient(script);
    const testsupport::SqlPlusCheckResult result = checkSqlPlusScript(script);
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
}

// Runs once for a package and once for an object type. The specification has a # line and the body
// has nothing wrong with it, so the body is left out solely because it would have no specification
// to belong to.
TEST(PackageBodies, AreLeftOutWithTheirSpecification)
{
    for (const bool type : {false, true}) {
        testsupport::ModelBuilder builder;
        buildBase(builder);
        const std::wstring kind = type ? L"type" : L"package";
        const std::wstring spec = kind + L" BAD_PKG is\n#host id\nend;";
        const std::wstring body = kind + L" body BAD_PKG is\nend;";
        if (type) {
            UDT* udt = builder.database().createUDT(L"APP", L"BAD_PKG");
            udt->setDecl(new UDTDecl());
            udt->setBody(new UDTBody());
            udt->getDecl()->setSource(spec, false);
            udt->getBody()->setSource(body, false);
        } else {
            StoredPackage* package = builder.database().createPackage(L"APP", L"BAD_PKG");
            package->setDecl(new PackageDecl());
            package->setBody(new PackageBody());
            package->getDecl()->setSource(spec, false);
            package->getBody()->setSource(body, false);
        }
        std::wostringstream log;
        const std::wstring script = writeScript(builder.database(), &log);
        // The reason is part of the expected text: it must point to the specification, as the body
        // itself gives a reader nothing to look for.
        const std::wstring warning = std::wstring(type ? L"Type body" : L"Package body") +
                                     L" \"APP\".\"BAD_PKG\" left out: its specification is left out.";
        EXPECT_NE(script.find(L"/* WARNING: " + warning), std::wstring::npos) << transcode::toUtf8Lenient(script);
        EXPECT_NE(log.str().find(warning), std::wstring::npos);
        const testsupport::SqlPlusCheckResult result = checkSqlPlusScript(script);
        EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
        // Neither the body's CREATE nor a DROP of the package or its body.
        for (const auto& unit : result.units) {
            // Comment units are passed over because the warnings themselves name the package and
            // its body.
            if (unit.kind == SqlPlusUnitKind::Sql || unit.kind == SqlPlusUnitKind::PlSql) {
                EXPECT_TRUE(std::find(unit.firstWords.begin(), unit.firstWords.end(), L"BODY") == unit.firstWords.end())
                    << "line " << unit.firstLine;
                // In "Drop package BAD_PKG" the name is the third word, index 2. The size test
                // comes first so that shorter statements are not indexed past their end.
                EXPECT_FALSE(unit.firstWords.size() >= 3 && unit.firstWords[0] == L"DROP" &&
                             unit.firstWords[2].find(L"BAD_PKG") != std::wstring::npos)
                    << "line " << unit.firstLine;
            }
        }
    }
}

// Calls the generator directly instead of writing a whole script. A bad name must not throw here,
// as a refused index name may: the writer puts a warning in the output and goes on.
TEST(HostileObjectNames, DirectoriesAndLibrariesAreLeftOutWithAWarning)
{
    testsupport::ModelBuilder builder;
    Directory& directory = *builder.database().createDirectory(L"SYS", L"BAD\nD");
    directory.setPathName(L"/data");
    Library& library = *builder.database().createLibrary(L"APP", L"BAD\nL");
    library.setFileName(L"/lib/a.so");
    for (const wchar_t* version : {L"8.1.7", L"10.2.0.4.0"}) {
        SCOPED_TRACE(transcode::toUtf8Lenient(version));
        std::unique_ptr<DdlGenerator> generator(DdlGenerator::create(DdlOptions(0, 2), L"ORACLE", version, nullptr));
        std::wostringstream out;
        ASSERT_NO_THROW(generator->writeCreateDirectory(out, directory, true));
        ASSERT_NO_THROW(generator->writeCreateLibrary(out, library, true));
        // The generator is new for each release, so the count starts again and two means one for
        // the directory and one for the library.
        EXPECT_EQ(generator->getLeftOutCount(), 2u);
        const std::wstring script = out.str();
        EXPECT_NE(script.find(L"/* WARNING: Directory \"SYS\".\"BAD<U+000A>D\" left out"), std::wstring::npos);
        EXPECT_NE(script.find(L"/* WARNING: Library \"APP\".\"BAD<U+000A>L\" left out"), std::wstring::npos);
        // The path and file name have nothing wrong with them. Finding neither shows that no part
        // of the two statements was written before the name was rejected.
        EXPECT_EQ(script.find(L"/data"), std::wstring::npos);
        EXPECT_EQ(script.find(L"a.so"), std::wstring::npos);
    }
}

// These names contain /, @, & or a blank, which on a CONNECT line would separate the password,
// name another database, start a substitution or begin a second argument. Without a CONNECT the
// schema's objects would land in the schema connected before, so they are left out with it.
TEST(HostileSchemaNames, AreLeftOutWithAWarningNamingThem)
{
    for (const wchar_t* name : {L"SCOTT/tiger@prod", L"A&B", L"x y"}) {
        testsupport::ModelBuilder builder;
        buildBase(builder);
        builder.schema(name);
        builder.table(name, L"T", {L"X"});
        builder.view(name, L"V", L"select 1 x from dual", {L"X"});
        std::wostringstream log;
        const std::wstring script = writeScript(builder.database(), &log);
        const std::wstring warning = std::wstring(L"Schema \"") + name + L"\" left out";
        EXPECT_NE(script.find(L"/* WARNING: " + warning), std::wstring::npos);
        EXPECT_NE(log.str().find(warning), std::wstring::npos);
        EXPECT_EQ(script.find(std::wstring(L"CONNECT ") + name), std::wstring::npos);
        // The base model has no table T, so any match would come from the hostile schema. The line
        // feed in the search text keeps longer names that start with T from matching.
        EXPECT_EQ(script.find(L"Create table T\n"), std::wstring::npos);
        const testsupport::SqlPlusCheckResult result = checkSqlPlusScript(script);
        EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
        for (const auto& unit : result.units) {
            if (unit.kind == SqlPlusUnitKind::Connect) {
                // Checks the users the script really connects as. A CONNECT for the hostile schema
                // would show up here even if its name had been written in some changed form that
                // the text search above misses.
                EXPECT_TRUE(unit.schema == L"APP" || unit.schema == L"SYSTEM");
            }
        }
    }
}

// The model is read from an archive document here, not built. One grant names a grantor that
// cannot stand on a CONNECT line, the other names none. The first has to give way to a warning and
// the second has to be written, so one bad grantor does not cost the table its other grants.
TEST(HostileSchemaNames, GrantsByThemAreLeftOutWithAWarning)
{
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
        "<database-archive version=\"3.13\" server-type=\"Oracle10g\" server-version=\"10.2.0.4.0\" >\n"
        "<schema name=\"APP\" >\n<table name=\"T\" >\n"
        "<table-scope><persistent/></table-scope><table-type><relational/></table-type>\n"
        "<column name=\"X\" ><sql-datatype type=\"NUMBER\" precision=\"10\" scale=\"0\" /></column>\n"
        "<organization><heap-table cache=\"0\" /></organization>\n"
        "<grant grantor=\"SCOTT/tiger@prod\" grantee=\"HR\" privilege=\"SELECT\" />\n"
        "<grant grantee=\"HR\" privilege=\"INSERT\" />\n"
        "</table>\n</schema>\n</database-archive>\n";
    const std::unique_ptr<Database> database = SnapshotReader().read(document.data(), document.size());
    std::wostringstream log;
    const std::wstring script = writeScript(*database, &log);
    const std::wstring warning = L"Grant by \"SCOTT/tiger@prod\" left out";
    EXPECT_NE(script.find(L"/* WARNING: " + warning), std::wstring::npos) << transcode::toUtf8Lenient(script);
    EXPECT_EQ(script.find(L"CONNECT SCOTT"), std::wstring::npos);
    EXPECT_EQ(script.find(L"Grant select"), std::wstring::npos);
    EXPECT_NE(script.find(L"Grant insert on T to HR;"), std::wstring::npos) << transcode::toUtf8Lenient(script);
    const testsupport::SqlPlusCheckResult result = checkSqlPlusScript(script);
    EXPECT_TRUE(result.problems.empty()) << testsupport::describeProblems(result);
}

// The function that writes the line refuses bad names itself, whoever calls it. Lower-case "scott"
// is refused although it has no special character: Oracle reads an unquoted name in upper case, so
// the line would mean SCOTT. The empty stream shows that the name is checked before anything is
// written.
TEST(HostileSchemaNames, ConnectLineRefusesThem)
{
    std::wostringstream out;
    EXPECT_THROW(writeScriptConnect(out, Identifier(L"SCOTT/tiger@prod"), nullptr), std::invalid_argument);
    EXPECT_THROW(writeScriptConnect(out, Identifier(L"scott"), nullptr), std::invalid_argument);
    EXPECT_TRUE(out.str().empty());
}

// The other side of the hostile cases: ordinary PL/SQL has semicolons at line ends and inside
// comments, and a block ends at its "/" line, not at a semicolon. The trigger body must come
// through unchanged, and the base model must give no warning at all.
TEST(PlSqlTexts, KeepLinesEndingWithSemicolons)
{
    testsupport::ModelBuilder builder;
    buildBase(builder);
    const std::wstring script = writeScript(builder.database());
    EXPECT_NE(script.find(L"-- keep it; short"), std::wstring::npos) << transcode::toUtf8Lenient(script);
    EXPECT_EQ(script.find(L"WARNING"), std::wstring::npos);
}

} // namespace
} // namespace script_safety_test
} // namespace orvo::schema
