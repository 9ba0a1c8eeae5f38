// The physical-attribute column lists, the constraint state columns and the five constraint queries.
#include "CaptureTestSupport.h"

#include "testsupport/DictionaryFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace orvo;
using schema::DbCapture;

// The fixture owns one session, and the tests build their captures on the raw pointer to it. A
// capture must be gone before TearDown resets the session, which holds as long as captures stay
// local to a test body. Most checks compare the text of the SQL a capture builds, not rows it
// fetches.
class ConstraintQueriesTest : public ::testing::Test {
protected:
    void SetUp() override { session_ = capture::test::profileSession(13, testsupport::DictionaryFixture::logins()[0]); }
    void TearDown() override { session_.reset(); }

    // Returns a capture whose server type follows from the version text, not from the session,
    // which SetUp creates for 13 in every case. The type is checked with EXPECT because ASSERT
    // needs a function that returns void, so a mismatch is reported with the version and the test
    // goes on.
    std::unique_ptr<DbCapture> captureOn(const wchar_t* version, int expectedType)
    {
        auto capture = std::make_unique<DbCapture>(nullptr, session_.get());
        capture->setServerVersion(schema::OraVersion(version));
        EXPECT_EQ(capture->getServerType(), expectedType) << capture::test::narrow(version);
        return capture;
    }

    std::unique_ptr<ora::OraSession> session_;
};

// Counts matches that do not overlap, since the search resumes behind the last one: "aa" is found
// twice in "aaaa". The part must not be empty, because the search position would then stand still
// and the loop would not end.
std::size_t occurrences(const std::wstring& text, const std::wstring& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// One expected text serves both the table and the index list, because the two differ only in the
// expression selected as pct_used.
struct PhysAttsCase {
    std::string name;
    const wchar_t* version;
    int serverType;
    std::wstring columns; ///< the list with %PCTUSED% for the pct_used expression
};

class PhysAttsColumns : public ConstraintQueriesTest, public ::testing::WithParamInterface<PhysAttsCase> {};

TEST_P(PhysAttsColumns, followTheServerType)
{
    const PhysAttsCase& c = GetParam();
    auto capture = captureOn(c.version, c.serverType);
    // Has to follow the version, since the columns depend on the server type, and to precede the
    // getters that read the result.
    capture->preparePhysAttsColumns();
    // Each expected text holds the mark once, so replacing the first is enough. Tables get
    // "pct_used AS pct_used" and indexes "to_number(NULL) AS pct_used", which keeps the column
    // names of both lists alike.
    const auto with = [&](const std::wstring& pctUsed) {
        return DbCapture::replaceFirst(c.columns, L"%PCTUSED%", pctUsed);
    };
    EXPECT_EQ(capture->getTablePhysAttsColumns(), with(L"pct_used"));
    EXPECT_EQ(capture->getIndexPhysAttsColumns(), with(L"to_number(NULL)"));
}

// The cases sit on both sides of the changes in the list. Type 3 selects constants for freelists,
// freelist groups and buffer pool, type 4 reads the first two, types 9 and 10 also decode the
// buffer pool, and type 12 has no max_trans. The decode turns KEEP into 1 and an unknown value
// into -1, the number that types 3 and 4 give as a constant.
INSTANTIATE_TEST_SUITE_P(
    Codes, PhysAttsColumns,
    ::testing::Values(
        PhysAttsCase{"oracle72", L"7.2.3.0", 3,
                     L", pct_free, %PCTUSED% AS pct_used, ini_trans, max_trans, initial_extent, next_extent, "
                     L"min_extents, max_extents, pct_increase, 1 AS freelists, 1 AS freelist_groups, -1 AS "
                     L"buffer_pool, tablespace_name"},
        PhysAttsCase{"oracle73", L"7.3.4.0", 4,
                     L", pct_free, %PCTUSED% AS pct_used, ini_trans, max_trans, initial_extent, next_extent, "
                     L"min_extents, max_extents, pct_increase, freelists AS freelists, freelist_groups AS "
                     L"freelist_groups, -1 AS buffer_pool, tablespace_name"},
        PhysAttsCase{"oracle90", L"9.0.1.0", 9,
                     L", pct_free, %PCTUSED% AS pct_used, ini_trans, max_trans, initial_extent, next_extent, "
                     L"min_extents, max_extents, pct_increase, freelists AS freelists, freelist_groups AS "
                     L"freelist_groups, decode(buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,-1) AS buffer_pool, "
                     L"tablespace_name"},
        PhysAttsCase{"oracle9204", L"9.2.0.4", 10,
                     L", pct_free, %PCTUSED% AS pct_used, ini_trans, max_trans, initial_extent, next_extent, "
                     L"min_extents, max_extents, pct_increase, freelists AS freelists, freelist_groups AS "
                     L"freelist_groups, decode(buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,-1) AS buffer_pool, "
                     L"tablespace_name"},
        PhysAttsCase{"oracle101", L"10.1.0.3", 12,
                     L", pct_free, %PCTUSED% AS pct_used, ini_trans, initial_extent, next_extent, min_extents, "
                     L"max_extents, pct_increase, freelists AS freelists, freelist_groups AS freelist_groups, "
                     L"decode(buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,-1) AS buffer_pool, tablespace_name"}),
    [](const ::testing::TestParamInfo<PhysAttsCase>& info) { return info.param.name; });

struct StateCase {
    std::string name;
    const wchar_t* version;
    int serverType;
    // Fragments that must occur somewhere in the list for the views, with the same for the base
    // tables in the next field. A case names just what is particular to its version and leaves the
    // rest of the list open.
    std::vector<std::wstring> view;
    std::vector<std::wstring> sys;
};

class StateColumns : public ConstraintQueriesTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateColumns, giveTheGeneratedDeferAndRelyExpressionsOfTheServer)
{
    const StateCase& c = GetParam();
    auto capture = captureOn(c.version, c.serverType);
    // Held as references, because the address comparison after the version change would fail
    // against copies.
    const std::wstring& view = capture->getViewConsColumns();
    const std::wstring& sys = capture->getSysConsColumns();
    // With start position 0, rfind can match only at the very beginning, so a result of 0 means
    // that the text is a prefix. The hint checks further down use the same form.
    EXPECT_EQ(view.rfind(L"c.table_name AS table_name, c.constraint_name AS constraint_name, ", 0), 0U);
    EXPECT_EQ(sys.rfind(L"c.owner# AS owner, o.name AS table_name, c.name AS constraint_name, ", 0), 0U);
    for (const std::wstring& part : c.view)
        EXPECT_NE(view.find(part), std::wstring::npos)
            << capture::test::narrow(part) << "\nin " << capture::test::narrow(view);
    for (const std::wstring& part : c.sys)
        EXPECT_NE(sys.find(part), std::wstring::npos)
            << capture::test::narrow(part) << "\nin " << capture::test::narrow(sys);
    // Built once: a later version change does not alter the cached lists.
    capture->setServerVersion(schema::OraVersion(L"7.3.4.0"));
    EXPECT_EQ(&capture->getViewConsColumns(), &view);
    EXPECT_EQ(capture->getViewConsColumns(), view);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StateColumns,
    ::testing::Values(
        StateCase{"oracle73",
                  L"7.3.4.0",
                  4,
                  {L"decode(rtrim(constraint_name,'0123456789'), 'SYS_C',decode(sign(length(constraint_name)-5), "
                   L"1,1, 0), 0) AS generated",
                   L"0 AS defer_state, 1 AS validated, 0 AS bad, 0 AS rely"},
                  {L"decode(rtrim(c.name,'0123456789'), 'SYS_C',decode(sign(length(c.name)-5), 1,1, 0), 0) AS "
                   L"generated, decode(cd.enabled, NULL,0, 1) AS enabled, 0 AS defer_state, 1 AS validated, 0 AS "
                   L"bad, 0 AS rely"}},
        StateCase{"oracle80",
                  L"8.0.6.0",
                  5,
                  {L"decode(c.generated, 'GENERATED NAME',1, 0) AS generated",
                   L"decode(c.deferrable, 'DEFERRABLE',decode(c.deferred, 'DEFERRED',2, 1), 0) AS defer_state",
                   L"decode(c.bad, 'BAD',1, 0) AS bad, 0 AS rely"},
                  {L"decode(bitand(cd.defer,8), 8,1, 0) AS generated",
                   L"decode(bitand(cd.defer,1), 1,decode(bitand(cd.defer,2), 2,2, 1), 0) AS defer_state",
                   L"decode(bitand(cd.defer,4), 4,1, 0) AS validated, decode(bitand(cd.defer,16), 16,1, 0) AS bad, 0 "
                   L"AS rely"}},
        StateCase{"oracle815",
                  L"8.1.5.0",
                  6,
                  {L"decode(c.rely, 'RELY',1, 0) AS rely"},
                  {L"decode(bitand(cd.defer,32), 32,1, 0) AS rely"}},
        StateCase{"oracle9204",
                  L"9.2.0.4",
                  10,
                  {L"decode(c.generated,'GENERATED NAME',decode(rtrim(c.constraint_name,'0123456789'), "
                   L"'SYS_C',decode(sign(length(c.constraint_name)-5), 1,1, 0), "
                   L"'SYS_IOT_TOP_',decode(sign(length(c.constraint_name)-12), 1,1, 0), 0), 0) AS generated"},
                  {L"decode(bitand(cd.defer,8), 8,decode(rtrim(c.name,'0123456789'), "
                   L"'SYS_C',decode(sign(length(c.name)-5), 1,1, 0), 'SYS_IOT_TOP_',decode(sign(length(c.name)-12), "
                   L"1,1, 0), 0), 0) AS generated"}},
        StateCase{"oracle102",
                  L"10.2.0.4",
                  13,
                  {L"decode(c.generated, 'GENERATED NAME',1, 0) AS generated, c.status AS enabled"},
                  {L"'SYS_IOT_TOP_'"}}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return info.param.name; });

TEST_F(ConstraintQueriesTest, hintsFollowTheSchemasAndTablesRequested)
{
    std::set<sql::Identifier> eight;
    for (const wchar_t* name : {L"A1", L"A2", L"A3", L"A4", L"A5", L"A6", L"A7", L"A8"})
        eight.insert(sql::Identifier(name));
    DbCapture capture(nullptr, session_.get());
    // The local variable does not hide the namespace of the same name, because a name in front of
    // :: is looked up only among namespaces and types.
    capture::test::setUpAsRun(capture, 13, "DICT", false, eight);
    EXPECT_EQ(capture.buildForeignKeyQuery().rfind(L"SELECT /*+ALL_ROWS*/ c.owner AS owner, ", 0), 0U);
    EXPECT_EQ(capture.buildCheckQuery().rfind(L"SELECT /*+FIRST_ROWS*/ c.owner AS owner, ", 0), 0U);
    EXPECT_EQ(capture.buildUniqueQuery().rfind(L"SELECT /*+CHOOSE*/ ", 0), 0U);
    EXPECT_EQ(capture.buildConsColumnsQuery().rfind(L"SELECT /*+CHOOSE*/ ", 0), 0U);

    DbCapture few(nullptr, session_.get());
    capture::test::setUpAsRun(few, 13, "DICT", true, {L"HR"});
    // The estimate of step 14 drives the hint of the NOT NULL query: 1001 still gives FIRST_ROWS
    // and 10001 gives ALL_ROWS, so the switch lies between them. The foreign key query already
    // asks for ALL_ROWS at the lower value.
    few.setEstimatedRows(14, 1001);
    EXPECT_EQ(few.buildForeignKeyQuery().rfind(L"SELECT /*+ALL_ROWS*/ ", 0), 0U);
    EXPECT_EQ(few.buildNotNullQuery().rfind(L"SELECT /*+FIRST_ROWS*/ ", 0), 0U);
    // Changing the estimate on the same capture shows that the hint is chosen at each build and
    // not kept from the first one.
    few.setEstimatedRows(14, 10001);
    EXPECT_EQ(few.buildNotNullQuery().rfind(L"SELECT /*+ALL_ROWS*/ ", 0), 0U);
    EXPECT_EQ(few.buildCheckQuery().rfind(L"SELECT /*+ALL_ROWS*/ ", 0), 0U);
    EXPECT_EQ(few.buildUniqueQuery().rfind(L"SELECT /*+ALL_ROWS*/ ", 0), 0U);
}

TEST_F(ConstraintQueriesTest, theUserFormAddsOtherSchemasForeignKeysOnlyWhenAsked)
{
    DbCapture capture(nullptr, session_.get());
    // Base tables are asked for here, yet the queries expected below read the user and all views,
    // so the login decides as well as the setting.
    capture::test::setUpAsRun(capture, 13, "PLAIN", true, {L"HR"});
    // An assertion that stops the test, since the texts below hold only for a capture limited to
    // its own user.
    ASSERT_EQ(capture.getOwnerNamePred(), L"= user");
    // The whole statement is compared. It has no owner condition, because user_constraints shows
    // only the constraints of the current user.
    EXPECT_EQ(capture.buildCheckQuery(), L"SELECT /*+FIRST_ROWS*/ user AS owner, " + capture.getViewConsColumns() +
                                             L", c.search_condition FROM user_constraints c WHERE c.constraint_type "
                                             L"= 'C'");
    EXPECT_EQ(occurrences(capture.buildForeignKeyQuery(), L"UNION ALL"), 0U);
    EXPECT_EQ(occurrences(capture.buildConsColumnsQuery(), L"UNION ALL"), 1U);
    EXPECT_EQ(occurrences(capture.buildUniqueQuery(), L"UNION ALL"), 1U);
    EXPECT_NE(capture.buildUniqueQuery().find(L" FROM user_constraints c WHERE c.constraint_type IN ('P','U') UNION "
                                              L"ALL SELECT owner, "),
              std::wstring::npos);
    // Takes effect at the next build. The foreign key query gains a second branch, going from no
    // UNION ALL to one, and the column query goes from one to two so that the added keys get their
    // columns.
    capture.setIncludeRefFKs(true);
    const std::wstring foreignKeys = capture.buildForeignKeyQuery();
    EXPECT_EQ(occurrences(foreignKeys, L"UNION ALL"), 1U);
    // The condition c.owner != user matters because UNION ALL keeps duplicates: a foreign key from
    // the user's own schema to itself would otherwise come back from both branches.
    EXPECT_NE(foreignKeys.find(L" UNION ALL SELECT c.owner, " + capture.getViewConsColumns() +
                               L", decode(c.delete_rule, 'RESTRICT',1, 'CASCADE',2, 'SET NULL',3, 'SET DEFAULT',4, 0) "
                               L"AS delete_action, c.r_owner, c.r_constraint_name FROM all_constraints c WHERE "
                               L"c.constraint_type = 'R' AND c.r_owner = user AND c.owner != user"),
              std::wstring::npos)
        << capture::test::narrow(foreignKeys);
    const std::wstring columns = capture.buildConsColumnsQuery();
    EXPECT_EQ(occurrences(columns, L"UNION ALL"), 2U);
    EXPECT_NE(columns.find(L"WHERE r.constraint_type  = 'R' AND r.owner != user AND r.r_owner = user"),
              std::wstring::npos);
    // The searched text is the common start of user_constraints and user_cons_columns, so the
    // column query may use neither.
    EXPECT_EQ(columns.find(L"user_cons"), std::wstring::npos);
}

TEST_F(ConstraintQueriesTest, theDbaFormIsTakenInModeOneAndWithBothViewFlags)
{
    DbCapture capture(nullptr, session_.get());
    capture::test::setUpAsRun(capture, 13, "CATALOG", true, {L"HR"});
    EXPECT_EQ(capture.buildCheckQuery(), L"SELECT /*+FIRST_ROWS*/ c.owner AS owner, " + capture.getViewConsColumns() +
                                             L", c.search_condition FROM sys.dba_constraints c WHERE "
                                             L"c.constraint_type = 'C' AND c.owner = 'HR'");
    EXPECT_EQ(occurrences(capture.buildForeignKeyQuery(), L"UNION ALL"), 1U);

    DbCapture plain(nullptr, session_.get());
    capture::test::setUpAsRun(plain, 13, "PLAIN", true, {});
    // Both flags together are needed. With them the dba view is read and the owner is still
    // limited to user; with 0x200 alone, as below, the query falls back to user_constraints.
    plain.setCatalogViewFlags(0x200 | 0x400);
    EXPECT_NE(plain.buildCheckQuery().find(L"FROM sys.dba_constraints c WHERE c.constraint_type = 'C' AND c.owner = "
                                           L"user"),
              std::wstring::npos);
    plain.setCatalogViewFlags(0x200);
    EXPECT_NE(plain.buildCheckQuery().find(L"FROM user_constraints c"), std::wstring::npos);
}

// The flag column tells the reader of the rows whether index names were selected. Type 9 delivers
// owner and name with flag 1, while type 8 selects NULL for both with flag 0, which keeps the
// number and order of the columns the same.
TEST_F(ConstraintQueriesTest, theIndexColumnsOfKeysAreTrustedFromNineOn)
{
    DbCapture nine(nullptr, session_.get());
    capture::test::setUpAsRun(nine, 9, "DICT", false, {L"HR"});
    EXPECT_NE(nine.buildUniqueQuery().find(L", index_owner as index_owner, index_name as index_name, 1 as flag FROM"),
              std::wstring::npos);
    DbCapture eight(nullptr, session_.get());
    capture::test::setUpAsRun(eight, 8, "DICT", false, {L"HR"});
    EXPECT_NE(eight.buildUniqueQuery().find(L", NULL as index_owner, NULL as index_name, 0 as flag FROM"),
              std::wstring::npos);
}

TEST_F(ConstraintQueriesTest, baseTableQueriesReadTheSysTables)
{
    DbCapture capture(nullptr, session_.get());
    capture::test::setUpAsRun(capture, 13, "DICT", true, {L"HR"});
    // Base table queries limit owners by user number instead of by name, and recognize NOT NULL by
    // cd.type# = 7 rather than by the text of a condition.
    EXPECT_EQ(capture.buildNotNullQuery(),
              L"SELECT /*+FIRST_ROWS*/ " + capture.getSysConsColumns() +
                  L" FROM sys.con$ c, sys.obj$ o, sys.cdef$ cd WHERE c.con# = cd.con# AND cd.obj# = o.obj# AND "
                  L"cd.type# = 7 AND c.owner# IN (40,41)");
    // A foreign key is wanted if its own schema is among the captured ones or if the key it
    // references is, so references coming in from outside are found too.
    EXPECT_NE(capture.buildForeignKeyQuery().find(L"WHERE ( c.owner# IN (40,41) OR ( c.owner# NOT IN (40,41) AND "
                                                  L"r.owner# IN (40,41) ) )"),
              std::wstring::npos);
    const std::wstring columns = capture.buildConsColumnsQuery();
    EXPECT_EQ(occurrences(columns, L"UNION ALL"), 2U);
    // In decode a null equals a null, so this takes the attribute name where there is one and the
    // plain column name otherwise.
    EXPECT_NE(columns.find(L"decode(ac.name, null,col.name, ac.name) AS column_name"), std::wstring::npos);

    // The statement for type 4 must do without attrcol$ and type#, and it joins the columns on
    // col#. A find result of npos means that the text is absent.
    DbCapture old(nullptr, session_.get());
    capture::test::setUpAsRun(old, 4, "DICT", true, {L"HR"});
    const std::wstring oldColumns = old.buildConsColumnsQuery();
    EXPECT_EQ(oldColumns.find(L"attrcol$"), std::wstring::npos);
    EXPECT_EQ(oldColumns.find(L"type#"), std::wstring::npos);
    EXPECT_NE(oldColumns.find(L"cc.col# = col.col#"), std::wstring::npos);
}

} // namespace
