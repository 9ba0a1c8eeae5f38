// The run's texts and arithmetic that need no database rows: error messages, the service name, the progress
// weights and the object-count query.
#include "CaptureTestSupport.h"

#include "dbi/SQLDataConversionError.h"
#include "dbi/SQLDataCorruption.h"
#include "dbi/SQLParseException.h"
#include "testsupport/DictionaryFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace orvo;
using schema::DbCapture;

// The error is kept as a function that makes it, because GoogleTest copies its parameters and a
// unique_ptr cannot be copied. Each call gives a new exception of the exact derived type.
struct ErrorCase {
    std::string name;
    std::function<std::unique_ptr<dbi::SQLException>()> error;
    std::wstring text;
    int helpContext;
};

// Chooses the text function by the exception's real type. The base class comes last: tested first,
// it would match the data and parse errors as well and lose their row, column and offset.
std::wstring describe(const dbi::SQLException& error, HelpContext& help)
{
    if (const auto* data = dynamic_cast<const dbi::SQLDataException*>(&error))
        return DbCapture::dataErrorText(*data, help);
    if (const auto* parse = dynamic_cast<const dbi::SQLParseException*>(&error))
        return DbCapture::parseErrorText(*parse, help);
    return DbCapture::sqlErrorText(error, help);
}

// One character more than the 80 that a message shows, so the expected text is 80 characters
// followed by dots.
const std::wstring k81(81, L'x');

class RunErrorTexts : public ::testing::TestWithParam<ErrorCase> {};

// The text functions return the message and set the help number through their second argument, so
// describe() has to run before the number is read.
TEST_P(RunErrorTexts, giveTheMessageAndHelpOfTheirKind)
{
    const ErrorCase& c = GetParam();
    HelpContext help;
    // The temporary exception lives until the end of this statement. That is long enough, since
    // describe() returns its text by value.
    EXPECT_EQ(describe(*c.error(), help), c.text);
    EXPECT_EQ(help.number(), c.helpContext);
}

// Parts without a value are left out: row 0 gives no row line, and an empty statement, column or
// data text gives none either. The parse offset counts from 0 and the message from 1, so 7 is
// shown as position 8. Some error numbers override the help of their kind: 942 leads to 725 and
// 1031 to 724. Data of the PASSWORD column is replaced by a fixed word.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RunErrorTexts,
    ::testing::Values(
        ErrorCase{
            "corruptionWithRowColumnAndLongData",
            [] { return std::make_unique<dbi::SQLDataCorruption>(L"bad bytes", 0, L"SELECT x FROM t", 7, L"X", k81); },
            L"DATA-CORRUPTION-ERROR: bad bytes\n\nStatement: SELECT x FROM t\n\nRow: #7\nColumn: \"X\"\nData: " +
                std::wstring(80, L'x') + L"...\n",
            703},
        ErrorCase{"conversionWithShortData",
                  [] {
                      return std::make_unique<dbi::SQLDataConversionError>(L"no number", 0, L"SELECT n FROM t", 0, L"N",
                                                                           L"12a");
                  },
                  L"DATA-CONVERSION-ERROR: no number\n\nStatement: SELECT n FROM t\n\nColumn: \"N\"\nData: 12a\n", 710},
        ErrorCase{"dataErrorOfAMissingTable",
                  [] { return std::make_unique<dbi::SQLDataException>(L"ORA-00942", 942, L"", 0, L"", L""); },
                  L"DATABASE-ERROR: ORA-00942\n\n", 725},
        ErrorCase{"passwordDataIsHidden",
                  [] { return std::make_unique<dbi::SQLDataCorruption>(L"bad", 0, L"", 2, L"PASSWORD", L"73 65 63"); },
                  L"DATA-CORRUPTION-ERROR: bad\n\nRow: #2\nColumn: \"PASSWORD\"\nData: <hidden>\n", 703},
        ErrorCase{"parseErrorWithOffset",
                  [] { return std::make_unique<dbi::SQLParseException>(L"ORA-00904", 904, L"SELECT y FROM t", 7); },
                  L"DATABASE-ERROR: ORA-00904[ at position 8 in: \"SELECT y FROM t\" ]", 506},
        ErrorCase{"parseErrorOfPrivileges",
                  [] { return std::make_unique<dbi::SQLParseException>(L"ORA-01031", 1031, L"SELECT 1", 0); },
                  L"DATABASE-ERROR: ORA-01031[ at position 1 in: \"SELECT 1\" ]", 724},
        ErrorCase{"plainSqlError", [] { return std::make_unique<dbi::SQLException>(L"ORA-01555", 1555, L"SELECT 2"); },
                  L"DATABASE-ERROR: ORA-01555\n[ in: \"SELECT 2\" ]", 505},
        ErrorCase{"plainSqlErrorWithoutStatement",
                  [] { return std::make_unique<dbi::SQLException>(L"lost", 3113, L""); }, L"DATABASE-ERROR: lost",
                  505}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// Cuts at the last @, not the first, since a password may contain one: "scott/p@ss@demo" still
// gives "demo". A text without @ comes back whole, even a full host form.
TEST(RunServiceName, keepsOnlyTheDatabaseOfAConnectText)
{
    EXPECT_EQ(DbCapture::serviceNameOf(L"demo"), L"demo");
    EXPECT_EQ(DbCapture::serviceNameOf(L"//host:1521/svc"), L"//host:1521/svc");
    EXPECT_EQ(DbCapture::serviceNameOf(L"scott/tiger@demo"), L"demo");
    EXPECT_EQ(DbCapture::serviceNameOf(L"scott/p@ss@demo"), L"demo");
    EXPECT_EQ(DbCapture::serviceNameOf(L""), L"");
}

// Supplies a new session to each test. The tests hand its raw pointer to a DbCapture that is local
// to the test body, so the capture is gone before TearDown() releases the session.
class RunCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { session_ = capture::test::profileSession(13, testsupport::DictionaryFixture::logins()[0]); }
    void TearDown() override { session_.reset(); }
    std::unique_ptr<ora::OraSession> session_;
};

// Fixes some step names, compared exactly as the table spells them, and then a total that is too
// large for careless 32-bit percentage arithmetic.
TEST_F(RunCaptureTest, stepWeightsHaveTheirNamesAndWeighLargeCountsWithoutWrapping)
{
    const auto& steps = DbCapture::captureStepWeights();
    EXPECT_STREQ(steps[22].name, L"Checks Constraints");
    EXPECT_STREQ(steps[40].name, L"Table Partion Key Columns");
    EXPECT_STREQ(steps[42].name, L"Table Subpartion Templates");
    EXPECT_STREQ(steps[46].name, L"LOB Partionion Templates");
    EXPECT_STREQ(steps[50].name, L"Index Partion Key Columns");
    EXPECT_EQ(steps[36].cost, 1800U);

    DbCapture capture(nullptr, session_.get());
    capture::test::setUpAsRun(capture, 13, "DICT", true, {L"HR"});
    // 24,000 package bodies at 1,800 each: sum × 100 passes 32 bits.
    capture.objectCounts()[11] = 24000;
    capture.computeWeights();
    EXPECT_EQ(capture.getEstimatedRows()[36], 24000);
    EXPECT_EQ(capture.getEstimatedRows()[32], 24000);
    EXPECT_EQ(capture.getTotalWeight(), 44204082U);
    // Some weight already counts as done before any step has run, so progress does not start from
    // zero.
    EXPECT_EQ(capture.getDoneWeight(), 663060U);
}

// Checks which steps are estimated at zero for an older server and a reduced mask, and how the
// others are derived from the object counts.
TEST_F(RunCaptureTest, weightsFollowTheirGates)
{
    DbCapture capture(nullptr, session_.get());
    capture::test::setUpAsRun(capture, 8, "DICT", true, {L"HR"});
    // Clears two bits of the full mask, leaving 0x1bbfff. The steps for privileges and for source
    // text must drop to zero because of it.
    capture.setObjectTypeMask(0x1fffff & ~0x40000U & ~0x4000U);
    capture.objectCounts()[2] = 60;
    capture.objectCounts()[7] = 3;
    capture.objectCounts()[1] = 39;
    capture.computeWeights();
    const auto& rows = capture.getEstimatedRows();
    // Integer division drops the rest: 39 / 20 is 1, not 2.
    EXPECT_EQ(rows[7], 1);  // 39 / 20
    EXPECT_EQ(rows[12], 4); // 60 / 15
    EXPECT_EQ(rows[18], 0); // below 9.0
    EXPECT_EQ(rows[19], 0);
    EXPECT_EQ(rows[20], 0); // below 9.2
    EXPECT_EQ(rows[30], 0); // no privileges
    EXPECT_EQ(rows[31], 0);
    EXPECT_EQ(rows[33], 0); // no source text
    // The sum of the 60 and the 3 set above. The 39 of type 1 are not part of it.
    EXPECT_EQ(rows[29], 63);
}

// Settings for one count query, with fragments its text must contain and others it must not.
// Fragments keep a case independent of the parts of the query it is not about.
struct CountCase {
    std::string name;
    int serverType;
    const char* user;
    // Only a request, as the PLAIN case shows: it is true there, yet the text reads from
    // user_objects.
    bool sysTables;
    std::uint32_t mask;
    bool sysdba;
    std::vector<std::wstring> contains;
    std::vector<std::wstring> lacks;
};

// Takes the parameter through WithParamInterface because RunCaptureTest is already a Test.
// TestWithParam would bring in a second Test base.
class ObjectCountTexts : public RunCaptureTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ObjectCountTexts, followTheModeVersionAndMask)
{
    const CountCase& c = GetParam();
    DbCapture capture(nullptr, session_.get());
    capture::test::setUpAsRun(capture, c.serverType, c.user, c.sysTables, {L"HR"});
    capture.setObjectTypeMask(c.mask);
    // The flag is added to the privileges the login already has. Setting it alone would take the
    // others away and could change more than the case means to test.
    if (c.sysdba)
        capture.setSessionPrivileges(capture::test::factsOf(c.serverType, c.user).privileges |
                                     ora::OraSession::kSysdba);
    const std::wstring text = capture.queryObjectCounts();
    // Each failure prints the fragment and the whole query, since the position of a missing part
    // is unknown.
    for (const std::wstring& part : c.contains)
        EXPECT_NE(text.find(part), std::wstring::npos)
            << capture::test::narrow(part) << "\nin " << capture::test::narrow(text);
    for (const std::wstring& part : c.lacks)
        EXPECT_EQ(text.find(part), std::wstring::npos)
            << capture::test::narrow(part) << "\nin " << capture::test::narrow(text);
}

// An empty type list becomes -1 or '?', because SQL does not allow IN (). Database links are
// counted by a separate UNION ALL branch that returns 129, from sys.link$ with SYSDBA and from the
// DBA view without it. Type 128 is not in the first case's IN list either: the inner select
// relabels a row of type 42 when its flag is set. The PLAIN case must not mention an owner
// anywhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectCountTexts,
    ::testing::Values(
        CountCase{"tablesOn101WithRewriteEquivalences",
                  12,
                  "DICT",
                  true,
                  0x80,
                  false,
                  {L"SELECT /*+CHOOSE*/ s.object_type, count(*) AS object_count FROM ( SELECT /*+CHOOSE*/ "
                   L"decode(o.type#, 42, nvl((SELECT DISTINCT 128 FROM sys.sum$ s WHERE s.obj# = o.obj# AND "
                   L"bitand(s.xpflags, 8388608) = 8388608),42), o.type#) AS object_type FROM sys.obj$ o WHERE o.type# "
                   L"IN (1,2,3,21,42) AND ( o.type# != 2 OR o.name != '_default_auditing_options_' ) AND o.owner# IN "
                   L"(40,41) ) s GROUP BY s.object_type"},
                  {L"UNION ALL"}},
        CountCase{"emptyTypeListInBaseTables", 13, "DICT", true, 0, false, {L"o.type# IN (-1) AND o.owner#"}, {}},
        CountCase{"emptyTypeListInViews",
                  13,
                  "DICT",
                  false,
                  0,
                  false,
                  {L"SELECT /*+CHOOSE*/ decode(object_type,'?',-1,-1) AS object_type, count(*) AS object_count FROM "
                   L"sys.dba_objects WHERE object_type IN ('?') AND owner = 'HR' GROUP BY object_type"},
                  {}},
        CountCase{"linksOn102WithoutSysdbaFromTheDbaView",
                  13,
                  "DICT",
                  true,
                  0x4,
                  false,
                  {L" UNION ALL SELECT /*+CHOOSE*/ 129, count(*) FROM sys.dba_db_links l WHERE l.owner = 'HR'"},
                  {L"link$"}},
        CountCase{"linksOn102WithSysdbaFromLinkTable",
                  13,
                  "DICT",
                  true,
                  0x4,
                  true,
                  {L" UNION ALL SELECT /*+CHOOSE*/ 129, count(*) FROM sys.link$ l WHERE l.owner# IN (40,41)"},
                  {L"db_links"}},
        CountCase{"lobPartitionsOn90InViews",
                  9,
                  "DICT",
                  false,
                  0x80080,
                  false,
                  {L"decode(object_type,'LOB SUBPARTITION',40,'UNDEFINED',41,'INDEX',1,",
                   L"object_type IN ('UNDEFINED','INDEX',"},
                  {L"'REWRITE EQUIVALENCE'"}},
        CountCase{"plainUserViewsWithoutOwnership",
                  13,
                  "PLAIN",
                  true,
                  0x404,
                  false,
                  {L"FROM user_objects WHERE object_type IN ('TYPE','TYPE BODY','DATABASE LINK') AND ( object_type "
                   L"!= 'TYPE' OR subobject_name IS NULL ) GROUP BY"},
                  {L"owner"}}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.name; });

} // namespace
