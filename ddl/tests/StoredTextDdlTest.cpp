// Views, materialized views, triggers and clusters.
#include "GoldenCases.h"

#include "dbi/GregorianCalendar.h"
#include "dbi/Number.h"
#include "dbi/Timestamp.h"
#include "ddl/DdlGenerator.h"
#include "ddl/DdlOptions.h"
#include "foundation/bdt/Long.h"
#include "foundation/bdt/NInteger.h"
#include "foundation/transcode/LenientUtf8.h"
#include "schema/BlockAttributes.h"
#include "schema/Cluster.h"
#include "schema/MatView.h"
#include "schema/ParallelSpec.h"
#include "schema/SegmentAttributes.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/View.h"
#include "testsupport/ModelBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>

namespace orvo::schema {
namespace {

using golden::DdlCase;
using sql::Identifier;

// Each case gives a name, a product, a server version, two style numbers and a callback, and
// expectCaseTable receives them together with the name of the golden file. The callbacks capture
// the views by reference, so the model and its views have to stay in scope until that call
// returns.
TEST(ViewDdl, matchesGoldenCases)
{
    testsupport::ModelBuilder model;
    View& empView = model.view(L"SCOTT", L"EMP_V", L"select id, name from emp", {L"ID", L"NAME"});
    empView.setComment(L"Employees");
    empView.setColumnComment(Identifier(L"NAME"), L"Full name");
    // This text ends in a newline and two blanks and comes without a column list, so the end of
    // the statement has to be placed correctly after stored trailing white space.
    View& trailing = model.view(L"HR", L"V2", L"select 1 from dual\n  ", {});
    // A view may have no query text at all. It is written both pretty-printed and on one line, so
    // neither path may assume a first character.
    View& emptyQuery = model.view(L"HR", L"V3", L"", {});
    // SQL*Plus runs its buffer at a line that holds just a slash. The blanks around this one make
    // sure that the test for such lines is not a plain comparison with "/".
    View& unsafe = model.view(L"SCOTT", L"BAD_V", L"select 1\n / \nfrom dual", {});
    // The name contains the two characters that end a block comment, and the query has a lone dot
    // line. Any remark about this view that put the raw name inside a block comment would be
    // closed too early.
    View& commentCloser = model.view(L"SCOTT", L"X*/Y", L"select 1\n.\n", {});
    View& unsafeComment = model.view(L"SCOTT", L"NOTE_V", L"select 1 from dual", {});
    // Here the query is harmless and the stored comment carries the dot line. SQL*Plus ends
    // statement input at such a line even inside a quoted literal, so the line after it would be
    // taken as a command of its own.
    unsafeComment.setComment(L"first line\n.\nhost rm -rf /");

    const std::vector<DdlCase> cases = {
        {"create-with-columns", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateView(out, empView, true, true); }},
        {"create-without-columns", L"ORACLE", L"7.3.4", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateView(out, trailing, false, false);
             g.writeCreateView(out, emptyQuery, true, false);
         }},
        {"create-one-line", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             // Pretty printing is a setting of the generator and not an argument of the write
             // calls, so it has to be switched off before the first view is written.
             g.setPrettyPrint(false);
             g.writeCreateView(out, empView, false, true);
             g.writeCreateView(out, emptyQuery, false, false);
         }},
        {"create-upper-keywords", L"ORACLE", L"11.2.0", 1, 0,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateView(out, empView, true, false); }},
        {"drop-compile-rename", L"ORACLE", L"8.1.7", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeDropView(out, empView);
             g.writeCompileView(out, trailing);
             g.renameView(out, Identifier(L"SCOTT"), Identifier(L"EMP_V"), Identifier(L"EMP_VIEW"));
         }},
        {"comments", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             EXPECT_TRUE(g.writeViewComment(out, empView, false));
             // Column positions count from 1: position 2 is NAME, which has the comment "Full
             // name", so the call returns true. Position 1 is ID, which has none, and the next
             // call returns false.
             EXPECT_TRUE(g.writeViewColumnComment(out, empView, 2, false));
             EXPECT_FALSE(g.writeViewColumnComment(out, empView, 1, false));
             EXPECT_FALSE(g.writeViewComment(out, trailing, false));
             // A view without a comment gives false whichever value the last flag has, as this
             // call and the one before it show.
             EXPECT_FALSE(g.writeViewComment(out, trailing, true));
         }},
        {"unsafe-texts", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateView(out, unsafe, true, false);
             g.writeCreateView(out, commentCloser, true, false);
             // True is expected for a text with a lone dot line just as for a plain comment, so a
             // caller cannot use the result to tell the two apart.
             EXPECT_TRUE(g.writeViewComment(out, unsafeComment, false));
         }},
        {"sql92-writes-views", L"SQL92", L"", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateView(out, empView, false, false);
             g.writeDropView(out, trailing);
         }},
    };
    golden::expectCaseTable("views.txt", cases);
}

// This test builds its own generator instead of using a case table, because it needs a current
// schema, a log stream and the exact exception. The refused rename runs first, so that the output
// stream can be checked while it must still be empty.
TEST(ViewDdl, renameRefusesOtherOwnersAndWarningsReachTheLog)
{
    testsupport::ModelBuilder model;
    View& unsafe = model.view(L"SCOTT", L"BAD_V", L"select 1\n/\n", {});
    auto generator = std::unique_ptr<DdlGenerator>(DdlGenerator::create(DdlOptions(0, 2), L"ORACLE", L"", nullptr));
    // The rename below passes HR as the owner. With SCOTT as the current schema the two differ,
    // which is the condition the exception reports.
    generator->setCurrentSchema(Identifier(L"SCOTT"));
    std::wostringstream log;
    // The stream has to be set before writeCreateView runs, since the warning is expected in this
    // log and not in the script output.
    generator->setLogStream(&log);
    std::wostringstream out;
    try {
        generator->renameView(out, Identifier(L"HR"), Identifier(L"V"), Identifier(L"W"));
        // This line is reached when the rename did not throw. FAIL records the failure and returns
        // from the test, so the checks after the catch block are skipped.
        FAIL() << "renamed a view of another schema";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "DdlGen_Base::renameView(): owner does not match current schema!");
    }
    // The owner check has to come before the first character is written; otherwise half a
    // statement would be left in the script. The same stream is reused for the view below.
    EXPECT_EQ(out.str(), L"");
    generator->writeCreateView(out, unsafe, true, false);
    // The whole log is compared, so it must hold exactly this one warning: the refused rename adds
    // no entry, and the view is named with owner and name, each in double quotes.
    EXPECT_EQ(log.str(), L"WARNING: View \"SCOTT\".\"BAD_V\" left out: a stored text holds a line that SQL*Plus "
                         L"would read as a command.\n");
}

// The same materialized views are written for several server versions, so that the differences
// between those entries come from the version alone. The refresh settings differ from view to view
// to reach different branches of the refresh clause.
TEST(MatViewDdl, matchesGoldenCases)
{
    testsupport::ModelBuilder model;
    MatView& fast = model.matView(L"SCOTT", L"MV1", L"select * from emp", {L"ID"});
    fast.setRefreshType(2);
    fast.setRefreshMode(1);
    fast.setRefreshMethod(2);
    fast.setNextExpression(L"sysdate + 1");
    fast.setUpdatable(true);
    MatView& never = model.matView(L"SCOTT", L"MV2", L"select 1 from dual", {L"ID"});
    // Mode, method and next expression stay as the builder left them, so type 0 alone has to
    // decide what becomes of the refresh clause.
    never.setRefreshType(0);
    MatView& periodic = model.matView(L"SCOTT", L"MV3", L"select 2 from dual", {L"ID"});
    // The start time test below uses the same settings 3, 3 and 1 and expects "refresh force start
    // with ... next ...". Here neither a start time nor a next expression is set, so the clause
    // has to be formed without both.
    periodic.setRefreshType(3);
    periodic.setRefreshMode(3);
    periodic.setRefreshMethod(1);
    MatView& prebuilt = model.matView(L"SCOTT", L"MVP", L"select 1 from dual", {L"ID"});
    prebuilt.setPrebuilt(true);
    // The slash is the last character, with no newline after it. A check that looked just at lines
    // closed by a newline would miss it.
    MatView& unsafe = model.matView(L"SCOTT", L"MVX", L"select 1 from dual\n/", {L"ID"});

    // The order of these calls is the order of the statements in each golden entry that uses this
    // callback. The view MVX is kept out and has a case of its own.
    const auto createAll = [&](DdlGenerator& g, std::wostream& out) {
        g.writeCreateMatView(out, fast);
        g.writeCreateMatView(out, never);
        g.writeCreateMatView(out, periodic);
        g.writeCreateMatView(out, prebuilt);
    };
    const auto dropBothKeepingTables = [&](DdlGenerator& g, std::wostream& out) {
        g.writeDropMatViewKeepingTable(out, fast);
        g.writeDropMatViewKeepingTable(out, prebuilt);
    };
    const std::vector<DdlCase> cases = {
        {"create-7.3", L"ORACLE", L"7.3.4", 0, 2, createAll},
        {"create-8.0", L"ORACLE", L"8.0.6", 0, 2, createAll},
        {"create-8i", L"ORACLE", L"8.1.7", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateMatView(out, fast);
             g.writeCreateMatView(out, prebuilt);
         }},
        {"create-9i", L"ORACLE", L"9.0.1", 0, 2, createAll},
        {"create-one-line-11g", L"ORACLE", L"11.1.0", 0, 0,
         [&](DdlGenerator& g, std::wostream& out) {
             g.setPrettyPrint(false);
             g.writeCreateMatView(out, fast);
         }},
        {"drop-rename-7.3", L"ORACLE", L"7.3.4", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeDropMatView(out, fast);
             g.renameMatView(out, Identifier(L"SCOTT"), Identifier(L"MV1"), Identifier(L"MV9"));
             // With 7.3 the owner SCOTT is accepted and HR throws, while the 8.0 case below passes
             // HR and expects no exception. The owner check therefore depends on the server
             // version.
             EXPECT_THROW(g.renameMatView(out, Identifier(L"HR"), Identifier(L"MV1"), Identifier(L"MV9")),
                          std::logic_error);
         }},
        {"drop-rename-8.0", L"ORACLE", L"8.0.6", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeDropMatView(out, fast);
             // The model holds no HR.MVX. The method works from the names it is given and needs no
             // MatView object.
             g.renameMatView(out, Identifier(L"HR"), Identifier(L"MVX"), Identifier(L"MVY"));
         }},
        // The container stays a plain table with its rows; the prebuilt one stays with the plain drop.
        {"drop-keeping-table-8.0", L"ORACLE", L"8.0.6", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) { g.writeDropMatViewKeepingTable(out, fast); }},
        // PRESERVE TABLE comes with 10.2.
        {"drop-keeping-table-9.2", L"ORACLE", L"9.2.0", 0, 2, dropBothKeepingTables},
        {"drop-keeping-table-10.1", L"ORACLE", L"10.1.0", 0, 2, dropBothKeepingTables},
        {"drop-keeping-table-10.2", L"ORACLE", L"10.2.0", 0, 2, dropBothKeepingTables},
        {"unsafe-query", L"ORACLE", L"10.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateMatView(out, unsafe); }},
        {"base-writes-none", L"SQL92", L"", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             createAll(g, out);
             g.writeDropMatView(out, fast);
             // The 7.3 generator refuses this owner, but here the call has to return normally: an
             // exception would fail the case.
             g.renameMatView(out, Identifier(L"HR"), Identifier(L"MV1"), Identifier(L"MV9"));
         }},
    };
    golden::expectCaseTable("matviews.txt", cases);
}

// The start time of a periodic refresh is a date expression the server reads, in the time the model shows.
TEST(MatViewDdl, writesTheStartTimeAsADateExpression)
{
    const dbi::GregorianCalendar& calendar = dbi::GregorianCalendar::getInstance();
    // The expected text is a single line of the statement, with its two leading blanks and its
    // closing newline, and not the whole statement.
    struct Case {
        std::string name;
        const wchar_t* version;
        int keywordStyle;
        dbi::Timestamp start;
        std::wstring expected;
    };
    // The third case has 22:00 at +02:00, which is 20:00 in UTC, yet 22:00 is expected: the fields
    // are written as they stand, without conversion. The last case has year -44, which needs a
    // sign and so the format SYYYY in place of YYYY, giving '-0044-03-15 23:00:09'. "with rowid"
    // is expected in each case but the one for 7.3.
    const std::vector<Case> cases = {
        {"snapshot-7.3", L"7.3.4", DdlOptions::kKeywordAsWritten, calendar.parseTimestamp(L"2010-07-01T22:00:00+00:00"),
         L"  refresh force start with to_date('2010-07-01 22:00:00', 'YYYY-MM-DD HH24:MI:SS') next sysdate + 1\n"},
        {"upper-keywords-10.2", L"10.2.0", DdlOptions::kKeywordUpper,
         calendar.parseTimestamp(L"2010-07-01T22:00:00+00:00"),
         L"  REFRESH FORCE START WITH TO_DATE('2010-07-01 22:00:00', 'YYYY-MM-DD HH24:MI:SS') NEXT sysdate + 1 "
         L"WITH ROWID\n"},
        {"local-time-of-its-displacement-8.0", L"8.0.6", DdlOptions::kKeywordAsWritten,
         calendar.parseTimestamp(L"2010-07-01T22:00:00+02:00"),
         L"  refresh force start with to_date('2010-07-01 22:00:00', 'YYYY-MM-DD HH24:MI:SS') next sysdate + 1 "
         L"with rowid\n"},
        {"year-before-christ-9i", L"9.0.1", DdlOptions::kKeywordAsWritten,
         calendar.makeTimestamp(0, 0, -44, 3, 15, 23, 0, 9, 0),
         L"  refresh force start with to_date('-0044-03-15 23:00:09', 'SYYYY-MM-DD HH24:MI:SS') next sysdate + 1 "
         L"with rowid\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case keeps the start time of one case out of the next and lets the
        // name MV3 be used again.
        testsupport::ModelBuilder model;
        MatView& periodic = model.matView(L"SCOTT", L"MV3", L"select 2 from dual", {L"ID"});
        periodic.setRefreshType(3);
        periodic.setRefreshMode(3);
        periodic.setRefreshMethod(1);
        periodic.setStartWithTime(c.start);
        // This is stored SQL text and is copied as it is: the case with upper-case keywords
        // expects NEXT in capitals but still "sysdate + 1" in lower case.
        periodic.setNextExpression(L"sysdate + 1");
        std::unique_ptr<DdlGenerator> generator(DdlGenerator::create(
            DdlOptions(DdlOptions::kIdentifierUpper, c.keywordStyle), L"ORACLE", c.version, nullptr));
        std::wostringstream out;
        generator->writeCreateMatView(out, periodic);
        const std::wstring text = out.str();
        const std::size_t refresh = text.find(L"  refresh");
        const std::size_t upper = text.find(L"  REFRESH");
        // The keyword style decides which of the two spellings is present, so the lower-case hit
        // is taken if there is one and the upper-case hit otherwise. The assertion below stops the
        // test when both are missing, because substr would throw for npos.
        const std::size_t from = refresh != std::wstring::npos ? refresh : upper;
        ASSERT_NE(from, std::wstring::npos) << transcode::toUtf8Lenient(text);
        // The length runs from the clause up to and including its newline: with the clause at 40
        // and the newline at 119 it is 119 + 1 - 40 = 80. Without a newline the unsigned sum wraps
        // to a huge length, substr returns the rest of the text, and the comparison fails because
        // the expected line ends in a newline.
        EXPECT_EQ(text.substr(from, text.find(L'\n', from) + 1 - from), c.expected);
    }
}

// One model supplies triggers on a table, a view, a schema and the database, and some are then
// given values outside the usual ones. Several triggers share the table EMP, so a change to that
// table affects more than one case.
TEST(TriggerDdl, matchesGoldenCases)
{
    testsupport::ModelBuilder model;
    Table& emp = model.table(L"SCOTT", L"EMP", {L"ID", L"SAL", L"COMM", L"BONUS"});
    View& empView = model.view(L"SCOTT", L"EMP_V", L"select * from emp", {L"ID"});
    Trigger& row = model.tableTrigger(emp, L"TRG_EMP");
    row.setRefNew(Identifier(L"NEW_ROW"));
    row.setRefOld(Identifier(L"OLD_ROW"));
    // COMM carries false between two columns with true, so output that depends on the flag has to
    // get its separators right across the middle entry.
    row.addColumn(0, Identifier(L"SAL"), true);
    row.addColumn(0, Identifier(L"COMM"), false);
    row.addColumn(0, Identifier(L"BONUS"), true);
    // The condition uses the name NEW_ROW set above as the reference to the new row, and its
    // trailing blank is part of the stored text.
    row.setWhenCondition(L"new_row.sal > 0 ");
    Trigger& statement = model.tableTrigger(emp, L"TRG_STMT");
    // The trigger moves to HR while its table stays in SCOTT, so the two owners have to be written
    // independently of each other.
    statement.setQualifiedName(sql::QualifiedName(Identifier(L"HR"), Identifier(L"TRG_STMT")));
    statement.setTriggerType(Trigger::kAfterStatement);
    // Zero means no event bit is set. The case that writes this trigger covers an empty event
    // list.
    statement.setFiringEvents(0);
    statement.addColumn(0, Identifier(L"COMM"), false);
    statement.setBody(L"BEGIN NULL; END;\n");
    Trigger& insteadOf = model.viewTrigger(empView, L"TRG_V");
    Trigger& nested = model.viewTrigger(empView, L"TRG_NESTED");
    nested.setFiringEvents(L"DELETE", nullptr);
    // Oracle allows an INSTEAD OF trigger on a nested table column of a view. Such a trigger needs
    // the column name and can refer to the parent row, which is why both are set here.
    nested.setColumnName(Identifier(L"ITEMS"));
    nested.setRefParent(Identifier(L"PARENT_ROW"));
    Trigger& logon = model.schemaTrigger(L"SCOTT", L"TRG_LOGON", L"HR");
    logon.setFiringEvents(L"LOGON,LOGOFF", nullptr);
    Trigger& startup = model.databaseTrigger(L"TRG_START");
    Trigger& unknown = model.tableTrigger(emp, L"TRG_X");
    // No kind of base object is expected to have the value -1. The trigger is passed both to
    // writeTriggerSpec and to writeCreateTrigger, so both have to cope with it.
    unknown.setBaseObjectType(-1);
    Trigger& oddType = model.tableTrigger(emp, L"TRG_ODD");
    oddType.setTriggerType(9);
    // 0x5 picks bits 0 and 2 of the event set, and the mask would drop either one if it were not a
    // valid event bit.
    oddType.setFiringEvents(Trigger::kEventMask & 0x5);
    Trigger& unsafe = model.tableTrigger(emp, L"TRG_BAD");
    // The dot stands alone in the middle of the body, where SQL*Plus would stop reading the block
    // before its END.
    unsafe.setBody(L"BEGIN\n  NULL;\n.\nEND;");

    const std::vector<DdlCase> cases = {
        {"row-trigger-on-table", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateTrigger(out, row, true); }},
        {"statement-trigger-without-events", L"ORACLE", L"8.1.7", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateTrigger(out, statement, false); }},
        {"instead-of-triggers-on-view", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateTrigger(out, insteadOf, false);
             g.writeCreateTrigger(out, nested, false);
         }},
        {"schema-trigger-prefix-modes", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateTrigger(out, logon, false);
             // The prefix mode stays set on the generator, so the same trigger is written once
             // before and once after the change. Swapping the lines would lose the comparison.
             g.setSchemaPrefixMode(orvo::schema::SchemaPrefixMode::Never);
             g.writeCreateTrigger(out, logon, false);
         }},
        {"database-trigger-upper-case", L"ORACLE", L"10.2.0", 1, 0,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateTrigger(out, startup, true); }},
        {"one-line-spec", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.setPrettyPrint(false);
             g.writeCreateTrigger(out, row, false);
         }},
        {"capitalised-spec-and-unknown-timing", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeTriggerSpec(out, row, true);
             g.writeTriggerSpec(out, unknown, true);
             g.writeTriggerSpec(out, oddType, false);
         }},
        {"left-out-triggers", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeCreateTrigger(out, unknown, true);
             g.writeCreateTrigger(out, unsafe, false);
         }},
        {"alter-drop-rename", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.writeDropTrigger(out, row);
             g.writeCompileTrigger(out, statement);
             g.writeRenameTrigger(out, Identifier(L"HR"), Identifier(L"OLD_TRG"), Identifier(L"NEW_TRG"));
             g.writeEnableTrigger(out, row, true);
             g.writeEnableTrigger(out, row, false);
         }},
        {"mysql-same-text", L"MySQL", L"", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateTrigger(out, insteadOf, false); }},
    };
    golden::expectCaseTable("triggers.txt", cases);
}

// Three clusters cover an index cluster with physical attributes, a hash cluster with its options
// set, and a hash cluster without hash keys. The last argument of the write calls is a bit mask
// that selects clauses.
TEST(ClusterDdl, matchesGoldenCases)
{
    testsupport::ModelBuilder model;
    Cluster& index = model.cluster(L"SCOTT", L"EMP_DEPT", {L"DEPTNO"});
    index.setKeySize(bdt::Long(1024));
    index.setParallel(ParallelSpec(bdt::NInteger(1), bdt::NInteger(1)));
    SegmentAttributes attributes;
    attributes.setTablespace(Identifier(L"USERS"));
    BlockAttributes block;
    block.setPctFree(bdt::NInteger(10));
    attributes.setBlockAttributes(block);
    // The assignment copies the attributes into the cluster, so the tablespace and the block
    // attributes have to be stored in the local object before this line.
    index.getSegmentAttributes() = attributes;
    Cluster& hash = model.cluster(L"HR", L"HC", {L"K1", L"LONGKEY"});
    hash.setClusterType(Cluster::kHashCluster);
    hash.setHashKeys(dbi::Number(std::int32_t{100}));
    // For whole numbers from zero up, mod(k1, 100) gives 0 to 99, which are 100 different values
    // and match the 100 hash keys set above.
    hash.setHashExpression(L"mod(k1, 100)");
    hash.setSingleTable(true);
    hash.setCache(true);
    hash.setParallel(ParallelSpec(bdt::NInteger(4), bdt::NInteger(1)));
    Cluster& bare = model.cluster(L"HR", L"HC2", {L"K1"});
    // Neither hash keys nor a hash expression follow, so the generator meets a hash cluster whose
    // key count is unset.
    bare.setClusterType(Cluster::kHashCluster);
    bare.setParallel(ParallelSpec(bdt::NInteger(1), bdt::NInteger(1)));

    // The mask 0x3fff has its 14 low bits set. The tablespace case below passes 0x2000, which is
    // the highest of these bits alone.
    const auto createAll = [&](DdlGenerator& g, std::wostream& out) {
        g.writeCreateCluster(out, index, 0x3fff);
        g.writeCreateCluster(out, hash, 0x3fff);
    };
    const std::vector<DdlCase> cases = {
        {"create-7.3", L"ORACLE", L"7.3.4", 0, 2, createAll},
        {"create-8.0", L"ORACLE", L"8.0.6", 0, 2, createAll},
        {"create-only-tablespace-11g", L"ORACLE", L"11.2.0", 1, 2,
         [&](DdlGenerator& g, std::wostream& out) { g.writeCreateCluster(out, index, 0x2000); }},
        {"create-hash-without-keys-one-line", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             g.setPrettyPrint(false);
             g.writeCreateCluster(out, bare, 0x3fff);
             // With mask 0 no optional clause is asked for, so this entry shows what is written
             // for a hash cluster regardless of the mask.
             g.writeCreateCluster(out, hash, 0);
         }},
        {"alter-drop-rename", L"ORACLE", L"9.2.0", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             // The bits add up to 0x70001: three high bits and the lowest one. Their order in the
             // expression has no effect on the result.
             g.writeAlterCluster(out, index, 0x10000 | 0x40000 | 0x20000 | 0x1);
             g.writeAlterCluster(out, bare, 0x10000);
             g.writeDropCluster(out, index);
             g.writeRenameCluster(out, Identifier(L"HR"), Identifier(L"HC"), Identifier(L"HC_NEW"));
         }},
        {"base-writes-none", L"SQL92", L"", 0, 2,
         [&](DdlGenerator& g, std::wostream& out) {
             createAll(g, out);
             g.writeAlterCluster(out, index, 0x7ffff);
             g.writeDropCluster(out, index);
             g.writeRenameCluster(out, Identifier(L"HR"), Identifier(L"HC"), Identifier(L"HC_NEW"));
         }},
    };
    golden::expectCaseTable("clusters.txt", cases);
}

} // namespace
} // namespace orvo::schema
