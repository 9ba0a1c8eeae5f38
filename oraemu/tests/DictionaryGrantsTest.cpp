// The emulated dictionary of object and column privileges: objauth$ and the privileges views agree, the
// options read by version, and the ALL and USER forms show what a grantee, grantor or owner may see.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/DictionaryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

using namespace oraemu::test;
using oraemu::DictionaryBuilder;
using oraemu::ServerProfile;

namespace {

using B = DictionaryBuilder;

using DictionaryGrantsTest = DictionaryFixtureTest;

/// SCOTT owns EMP and the view EMP_V and grants: SELECT on EMP with the grant option to the role APP_ROLE
/// (HR's), UPDATE on EMP to PUBLIC, SELECT on EMP_V with grant option (and from 9.0 hierarchy option) to HR,
/// UPDATE of EMP.SAL with grant option to HR and REFERENCES of EMP.ID to APP_ROLE. HR passes SELECT on EMP_V
/// on to BLAKE. From 8.0 SYS's directory DATA_DIR is readable by HR with grant option. KING has no grants.
void buildFixture(const std::filesystem::path& file, const ServerProfile& profile)
{
    // The server type is an ordered number that the thresholds below compare with: the directory
    // starts at 5, which is 8.0, and the hierarchy option at 9, which is 9.0.
    const int code = profile.serverType();
    B builder(file, profile);
    // Tablespace and role come before the users because addUser refers to both by name: USERS as
    // the default tablespace, and APP_ROLE among the roles of HR.
    builder.addTablespace({"USERS", true, B::Allocation::System});
    builder.addRole("APP_ROLE");
    // The tests read the sys.dba_ views and the base tables as SCOTT, so SCOTT needs a privilege
    // that opens the dictionary. Which one the fixture gives depends on the server type, with the
    // change at 10.
    builder.addUser({"SCOTT", "tiger", "USERS", {}, {code < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY"}, {}});
    builder.addUser({"HR", "hr", "USERS", {}, {"CREATE SESSION"}, {"APP_ROLE"}});
    builder.addUser({"BLAKE", "blake", "USERS", {}, {"CREATE SESSION"}, {}});
    builder.addUser({"KING", "king", "USERS", {}, {"CREATE SESSION"}, {}});
    B::Table emp;
    emp.owner = "SCOTT";
    emp.name = "EMP";
    emp.columns = {{"ID", "NUMBER(6)", true, {}, false}, {"SAL", "NUMBER(7,2)", true, {}, false}};
    builder.addTable(emp);
    builder.addView("SCOTT", "EMP_V", "SELECT id FROM emp");
    // The fields are grantee, owner, object, privilege, column, grantor, grant option and
    // hierarchy option. An empty column makes it a grant on the whole object. With an empty
    // grantor the tests expect the object's owner as the grantor.
    builder.grantObject({"APP_ROLE", "SCOTT", "EMP", "SELECT", {}, {}, true, false});
    builder.grantObject("PUBLIC", "SCOTT", "EMP", "UPDATE");
    // The hierarchy flag must depend on the server type: below 9 the builder throws for it, as the
    // test of refused grants shows with type 8.
    builder.grantObject({"HR", "SCOTT", "EMP_V", "SELECT", {}, {}, true, code >= 9});
    // Names HR as the grantor although SCOTT owns the view. This is the one row where grantor and
    // owner differ, so it shows whether a view mixes them up; HR holds the grant option from the
    // line above.
    builder.grantObject({"BLAKE", "SCOTT", "EMP_V", "SELECT", {}, "HR", false, false});
    // A grant on one column. It must appear in the column privilege views and stay out of the
    // table privilege views, although UPDATE on the same table is also granted to PUBLIC as a
    // whole.
    builder.grantObject({"HR", "SCOTT", "EMP", "UPDATE", "SAL", {}, true, false});
    builder.grantObject({"APP_ROLE", "SCOTT", "EMP", "REFERENCES", "ID", {}, false, false});
    if (code >= 5) {
        builder.addDirectory("DATA_DIR", "/data");
        // The owner is SYS, not SCOTT, which is why the queries for SCOTT's grants need an extra
        // branch to find the directory.
        builder.grantObject({"HR", "SYS", "DATA_DIR", "READ", {}, {}, true, false});
    }
    // Granted again without the option: the option stays.
    builder.grantObject("APP_ROLE", "SCOTT", "EMP", "SELECT");
    builder.commit();
}

ConnectionPtr as(int code, const wchar_t* user, const wchar_t* password)
{
    return connectFixture("grants", buildFixture, code, user, password);
}

/// User numbers of the base tables replaced by the names of sys.user$.
Rows named(dbi::Connection& connection, Rows rows, std::initializer_list<std::size_t> columns)
{
    // sys.user$ holds roles and PUBLIC next to the users, so grantees of these kinds can be
    // translated as well.
    std::map<std::wstring, std::wstring> names;
    for (const auto& row : run(connection, L"SELECT user#, name FROM sys.user$").rows)
        names[row[0]] = row[1];
    // columns gives the positions that hold user numbers. A number without a name makes at()
    // throw, which fails the test instead of leaving the number in the row.
    for (auto& row : rows) {
        for (const std::size_t k : columns)
            row[k] = names.at(row[k]);
    }
    // Sorted after the replacement, because the order of the numbers says nothing about the order
    // of the names.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Brings rows into a fixed order for comparison, since the queries here have no ORDER BY. It takes
// a copy, so a braced list or a query result can be passed directly.
Rows sorted(Rows rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Reads the same grants twice, through the DBA views and directly from objauth$, and compares both
// with one expected list. The views are checked for the full range of server types, the base
// tables for types 6 to 14.
TEST_F(DictionaryGrantsTest, objectPrivilegesReadTheSameThroughObjauthAndTheViews)
{
    for (int code = ServerProfile::kFirstServerType; code <= ServerProfile::kLastServerType; ++code) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const std::wstring hierarchy = code < 9 ? L"0" : L"1";
        Rows expected = {{L"APP_ROLE", L"SCOTT", L"EMP", L"SCOTT", L"SELECT", L"1", L"0"},
                         {L"PUBLIC", L"SCOTT", L"EMP", L"SCOTT", L"UPDATE", L"0", L"0"},
                         {L"HR", L"SCOTT", L"EMP_V", L"SCOTT", L"SELECT", L"1", hierarchy},
                         {L"BLAKE", L"SCOTT", L"EMP_V", L"HR", L"SELECT", L"0", L"0"}};
        // With SCOTT the grants on SYS's directories are read.
        if (code >= 5)
            expected.push_back({L"HR", L"SYS", L"DATA_DIR", L"SYS", L"READ", L"1", L"0"});
        // Sorted again here because the directory row is appended at the end from type 5 on.
        expected = sorted(expected);
        // One letter per selected column. The two marked b arrive as 1 or 0, which lets the view's
        // answer match the decode results of the base query; read without kinds, the grant option
        // shows as YES or NO in the next test.
        const std::vector<char> kinds = {'s', 's', 's', 's', 's', 'b', 'b'};
        // Before 9 the view has no hierarchy column, so a constant 0 takes its place and the row
        // keeps its seven values.
        const std::wstring hierarchyExpr = code < 9 ? L"0" : L"hierarchy";
        std::wstring view = L"SELECT /*+CHOOSE*/ grantee, owner, table_name, grantor, privilege, grantable, " +
                            hierarchyExpr + L" AS hierarchy FROM sys.dba_tab_privs WHERE owner IN ('SCOTT')";
        if (code >= 5)
            view += L" UNION ALL SELECT /*+CHOOSE*/ grantee, owner AS owner, table_name, grantor, privilege, "
                    L"grantable, " +
                    hierarchyExpr + L" AS hierarchy FROM sys.dba_tab_privs WHERE owner = 'SYS'";
        EXPECT_EQ(sorted(readTyped(*scott, view, kinds)), expected) << code;
        if (code >= 6 && code <= 14) {
            // User numbers are assigned when the fixture is built, so SCOTT's is looked up instead
            // of fixed. An empty result makes at(0) throw here, before a broken statement is put
            // together.
            const std::wstring owner =
                run(*scott, L"SELECT user# FROM sys.user$ WHERE name = 'SCOTT'").rows.at(0).at(0);
            const std::wstring objects = code < 14 ? L"obj$" : L"\"_CURRENT_EDITION_OBJ\"";
            // From 9 on option$ carries two flags: 1 for the grant option and 2 for the hierarchy
            // option. HR's grant on EMP_V has both, so it is 3: mod(3,2) gives 1 and bitand(3,2)
            // gives 2, which decodes to 1. Before 9 a plain comparison with 1 is enough.
            const std::wstring grantable =
                code < 9 ? L"decode(oa.option$, 1,1, 0)" : L"decode(mod(oa.option$,2), 1,1, 0)";
            const std::wstring hierarchyBits = code < 9 ? L"0" : L"decode(bitand(oa.option$,2),2,1,0)";
            // The condition that col# is null keeps column grants out, as the table privilege view
            // does. The last branch adds the directories of SYS, which has user number 0, to the
            // objects of SCOTT.
            const Rows fromBase = readTyped(
                *scott,
                L"SELECT /*+CHOOSE*/ oa.grantee# AS grantee, o.owner# AS owner, o.name AS table_name, oa.grantor# AS "
                L"grantor, tpm.name AS privilege, " +
                    grantable + L" AS grantable, " + hierarchyBits + L" AS hierarchy FROM sys.objauth$ oa, sys." +
                    objects +
                    L" o, table_privilege_map tpm WHERE oa.obj# = o.obj# AND oa.col# IS NULL AND oa.privilege# = "
                    L"tpm.privilege AND ( ( o.owner# IN (" +
                    owner + L") AND o.type# IN (2,4,6,7,8,9,13,22,23) ) OR ( o.owner# = 0 AND o.type# = 23 ) )",
                kinds);
            // Positions 0, 1 and 3 are grantee, owner and grantor, which the base tables store as
            // numbers while the view shows names.
            EXPECT_EQ(named(*scott, fromBase, {0, 1, 3}), expected) << code;
        }

        // Column privileges.
        const Rows columns = sorted({{L"HR", L"SCOTT", L"EMP", L"SAL", L"SCOTT", L"UPDATE", L"1"},
                                     {L"APP_ROLE", L"SCOTT", L"EMP", L"ID", L"SCOTT", L"REFERENCES", L"0"}});
        const std::vector<char> columnKinds = {'s', 's', 's', 's', 's', 's', 'b'};
        EXPECT_EQ(sorted(readTyped(*scott,
                                   L"SELECT /*+CHOOSE*/ grantee, owner, table_name, column_name, grantor, privilege, "
                                   L"grantable FROM sys.dba_col_privs WHERE owner IN ('SCOTT')",
                                   columnKinds)),
                  columns)
            << code;
        if (code >= 6 && code <= 14) {
            const std::wstring owner =
                run(*scott, L"SELECT user# FROM sys.user$ WHERE name = 'SCOTT'").rows.at(0).at(0);
            // The same reading of option$ as for the object grants. The hierarchy flag is not
            // selected, as the expected column rows have no value for it.
            const std::wstring grantable =
                code < 9 ? L"decode(oa.option$, 1,1, 0)" : L"decode(mod(oa.option$,2), 1,1, 0)";
            // The join to col$ takes both the object number and the column number, since col# is
            // unique just within its table. It turns the number stored with the grant into SAL or
            // ID.
            const Rows fromBase =
                readTyped(*scott,
                          L"SELECT /*+CHOOSE*/ oa.grantee# AS grantee, o.owner# AS owner, o.name AS table_name, c.name "
                          L"AS column_name, oa.grantor# AS grantor, tpm.name AS privilege, " +
                              grantable +
                              L" AS grantable FROM sys.objauth$ oa, sys.obj$ o, table_privilege_map tpm, sys.col$ c "
                              L"WHERE oa.obj# = o.obj# AND oa.obj# = c.obj# AND oa.col# = c.col# AND "
                              L"bitand(c.property,32) = 0 AND oa.col# IS NOT NULL AND oa.privilege# = tpm.privilege "
                              L"AND o.owner# IN (" +
                              owner + L") AND o.type# IN (2,4)",
                          columnKinds);
            // The grantor is at position 4 here, because column_name comes before it.
            EXPECT_EQ(named(*scott, fromBase, {0, 1, 4}), columns) << code;
        }
    }
}

TEST_F(DictionaryGrantsTest, theAllAndUserFormsShowWhatTheUserGrantedReceivedOrOwns)
{
    // One server type below 9 and two above it, so the views are read both without and with the
    // hierarchy column.
    for (const int code : {6, 13, 15}) {
        const std::wstring hierarchy = code < 9 ? L"" : L", hierarchy";
        // The ALL view calls the owner table_schema and the USER view calls it owner; the alias
        // gives both one heading. The 904 checks at the end hold the two names apart.
        const std::wstring all = L"SELECT grantee, table_schema AS owner, table_name, grantor, privilege, grantable" +
                                 hierarchy + L" FROM all_tab_privs";
        // Builds an expected row for the current type. The hierarchy value is appended from 9 on,
        // so a row has six values for type 6 and seven for 13 and 15.
        const auto row = [&](std::vector<std::wstring> values, const wchar_t* level) {
            if (code >= 9)
                values.emplace_back(level);
            return values;
        };
        // HR: received directly, through its role and through PUBLIC, and passed on.
        ConnectionPtr hr = as(code, L"hr", L"hr");
        EXPECT_EQ(sorted(run(*hr, all).rows),
                  sorted({row({L"APP_ROLE", L"SCOTT", L"EMP", L"SCOTT", L"SELECT", L"YES"}, L"NO"),
                          row({L"PUBLIC", L"SCOTT", L"EMP", L"SCOTT", L"UPDATE", L"NO"}, L"NO"),
                          row({L"HR", L"SCOTT", L"EMP_V", L"SCOTT", L"SELECT", L"YES"}, L"YES"),
                          row({L"BLAKE", L"SCOTT", L"EMP_V", L"HR", L"SELECT", L"NO"}, L"NO"),
                          row({L"HR", L"SYS", L"DATA_DIR", L"SYS", L"READ", L"YES"}, L"NO")}))
            << code;
        // The directory grants, as the capture reads them in its USER mode.
        EXPECT_EQ(run(*hr, L"SELECT grantee, table_schema AS owner, table_name, privilege FROM all_tab_privs WHERE "
                           L"table_schema = 'SYS'")
                      .rows,
                  (Rows{{L"HR", L"SYS", L"DATA_DIR", L"READ"}}))
            << code;
        // The USER form lists grants where the user is grantee, grantor or owner. HR therefore
        // sees the grant it passed to BLAKE, but not those it benefits from through APP_ROLE or
        // PUBLIC, which the ALL form above does show.
        EXPECT_EQ(sorted(run(*hr, L"SELECT grantee, owner, table_name, grantor FROM user_tab_privs").rows),
                  sorted({{L"HR", L"SCOTT", L"EMP_V", L"SCOTT"},
                          {L"BLAKE", L"SCOTT", L"EMP_V", L"HR"},
                          {L"HR", L"SYS", L"DATA_DIR", L"SYS"}}))
            << code;
        EXPECT_EQ(sorted(run(*hr, L"SELECT grantee, table_schema, table_name, column_name, privilege, grantable FROM "
                                  L"all_col_privs")
                             .rows),
                  sorted({{L"HR", L"SCOTT", L"EMP", L"SAL", L"UPDATE", L"YES"},
                          {L"APP_ROLE", L"SCOTT", L"EMP", L"ID", L"REFERENCES", L"NO"}}))
            << code;
        // The REFERENCES grant on ID belongs to the role, so it drops out here although
        // all_col_privs listed it for HR.
        EXPECT_EQ(run(*hr, L"SELECT grantee, owner, column_name FROM user_col_privs").rows,
                  (Rows{{L"HR", L"SCOTT", L"SAL"}}))
            << code;
        // KING sees the grants to PUBLIC only; the owner sees every grant on its objects.
        ConnectionPtr king = as(code, L"king", L"king");
        EXPECT_EQ(run(*king, L"SELECT grantee, table_name, privilege FROM all_tab_privs").rows,
                  (Rows{{L"PUBLIC", L"EMP", L"UPDATE"}}))
            << code;
        EXPECT_EQ(run(*king, L"SELECT count(*) FROM user_tab_privs").rows, (Rows{{L"0"}})) << code;
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        // The four are the grants on EMP to APP_ROLE and PUBLIC and those on EMP_V to HR and
        // BLAKE. The last counts although HR gave it, because SCOTT owns the view; column grants
        // and the directory of SYS do not count.
        EXPECT_EQ(run(*scott, L"SELECT count(*) FROM user_tab_privs").rows, (Rows{{L"4"}})) << code;
        EXPECT_EQ(run(*scott, L"SELECT count(*) FROM all_col_privs").rows, (Rows{{L"2"}})) << code;
        // 904 is Oracle's invalid identifier: the column exists under the other name in the sister
        // view, so a view that offered both names would fail here.
        EXPECT_EQ(run(*king, L"SELECT owner FROM all_tab_privs").code, 904) << code;
        EXPECT_EQ(run(*king, L"SELECT table_schema FROM user_tab_privs").code, 904) << code;
    }
}

TEST_F(DictionaryGrantsTest, theOtherAllViewsShowTheObjectsGrantedInObjauth)
{
    // The ALL forms of the other views read the same grants.
    for (const int code : {6, 13}) {
        ConnectionPtr hr = as(code, L"hr", L"hr");
        // HR reaches EMP through the role as well as through PUBLIC, and still the table must be
        // listed once.
        EXPECT_EQ(run(*hr, L"SELECT owner, table_name FROM all_tables").rows, (Rows{{L"SCOTT", L"EMP"}})) << code;
        EXPECT_EQ(run(*hr, L"SELECT owner, view_name FROM all_views").rows, (Rows{{L"SCOTT", L"EMP_V"}})) << code;
        ConnectionPtr blake = as(code, L"blake", L"blake");
        // BLAKE's access rests on the grant by HR alone, so this shows that a grant passed on
        // counts like one from the owner.
        EXPECT_EQ(run(*blake, L"SELECT owner, view_name FROM all_views").rows, (Rows{{L"SCOTT", L"EMP_V"}})) << code;
    }
    ConnectionPtr king = as(13, L"king", L"king");
    // PUBLIC holds UPDATE on EMP and not SELECT, which is enough for the table to be listed for
    // KING.
    EXPECT_EQ(run(*king, L"SELECT table_name FROM all_tables").rows, (Rows{{L"EMP"}}));
    EXPECT_EQ(run(*king, L"SELECT count(*) FROM all_views").rows, (Rows{{L"0"}}));
    // The privilege numbers and names as documented.
    EXPECT_EQ(run(*king, L"SELECT privilege, name FROM table_privilege_map WHERE privilege IN (0, 9, 10, 11, 12, 17, "
                         L"22, 23, 24) ORDER BY 1")
                  .rows,
              (Rows{{L"0", L"ALTER"},
                    {L"9", L"SELECT"},
                    {L"10", L"UPDATE"},
                    {L"11", L"REFERENCES"},
                    {L"12", L"EXECUTE"},
                    {L"17", L"READ"},
                    {L"22", L"UNDER"},
                    {L"23", L"ON COMMIT REFRESH"},
                    {L"24", L"QUERY REWRITE"}}));
}

TEST_F(DictionaryGrantsTest, theBuilderRefusesGrantsItCannotRecord)
{
    // A folder of its own keeps the half-built file apart from the fixtures the other tests
    // connect to.
    const std::filesystem::path folder = orvo::testsupport::DictionaryFixture::home() / "grants-own";
    std::filesystem::create_directories(folder);
    // Each grant has one thing wrong and is otherwise valid against the small schema below. The
    // missing object is paired with SAL, a column EMP does have, so the object name is what the
    // builder has to refuse.
    const struct {
        int code;
        B::ObjectGrant grant;
    } cases[] = {
        {13, {"HR", "SCOTT", "EMP", "FLY", {}, {}, false, false}},             // no such privilege
        {13, {"HR", "SCOTT", "EMP", "UPDATE", "BONUS", {}, false, false}},     // no such column
        {13, {"HR", "SCOTT", "NOT_THERE", "UPDATE", "SAL", {}, false, false}}, // no such object
        {8, {"HR", "SCOTT", "EMP", "SELECT", {}, {}, false, true}},            // no hierarchy option before 9.0
    };
    for (const auto& entry : cases) {
        // A new builder for each case, under the same file name. It is never committed, as the
        // grant under test is the last step.
        B builder(folder / "refused.db", ServerProfile::forServerType(entry.code));
        builder.addTablespace({"USERS", true, B::Allocation::System});
        builder.addUser({"SCOTT", "tiger", "USERS", {}, {}, {}});
        builder.addUser({"HR", "hr", "USERS", {}, {}, {}});
        B::Table emp;
        emp.owner = "SCOTT";
        emp.name = "EMP";
        emp.columns = {{"SAL", "NUMBER", true, {}, false}};
        builder.addTable(emp);
        // Just the grant is inside the check, so an exception from the set-up above fails the test
        // instead of counting as the expected refusal.
        EXPECT_THROW(builder.grantObject(entry.grant), std::invalid_argument)
            << entry.code << " " << entry.grant.privilege;
    }
}

TEST_F(DictionaryGrantsTest, theParseAllHarnessSelectsEveryColumnOfThePrivilegeViews)
{
    expectEveryColumnSelectable({"DBA_TAB_PRIVS", "DBA_COL_PRIVS"});
    // Each pair is a statement and the first server type that accepts it: the hierarchy column
    // must be refused below 9, in the ALL and in the DBA form.
    expectRefusedBefore({
        {L"SELECT hierarchy FROM all_tab_privs", 9},
        {L"SELECT hierarchy FROM sys.dba_tab_privs", 9},
    });
}

} // namespace
