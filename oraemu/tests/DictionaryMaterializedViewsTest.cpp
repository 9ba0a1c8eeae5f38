// The emulated dictionary of materialized views, rewrite equivalences and dependencies: the snapshots view
// reads as the capture reads it, object counts agree between obj$ and the objects view, and dependencies read
// the same through the base tables and the views.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"
#include "testsupport/DictionaryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace oraemu::test;
using oraemu::DictionaryBuilder;
using oraemu::ServerProfile;

namespace {

using B = DictionaryBuilder;

using DictionaryMaterializedViewsTest = DictionaryFixtureTest;

/// SCOTT owns EMP and DEPT, a view over both, a fast-refreshed materialized view EMP_MV with a comment, from
/// 8.1 a prebuilt one DEPT_MV over a remote master, from 10.1 a rewrite equivalence EQ1, a table PEOPLE with a
/// REF to ADDRESS_T (from 8.0) and a procedure that calls a remote function and names a missing object and
/// (from 9.0) an evaluation context.
void buildFixture(const std::filesystem::path& file, const ServerProfile& profile)
{
    // The type number gates each block below, because the builder throws std::invalid_argument for
    // a kind the server type lacks: REF dependencies need 5, a prebuilt view 6, a rewrite
    // equivalence 12.
    const int code = profile.serverType();
    B builder(file, profile);
    builder.addTablespace({"USERS", true, B::Allocation::System});
    // SCOTT reads sys tables and DBA views in the tests, so he holds a system privilege for that,
    // which differs below and from type 10. HR, added next, holds none and is the user for whom
    // the ALL views must come back empty.
    builder.addUser({"SCOTT", "tiger", "USERS", {}, {code < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY"}, {}});
    builder.addUser({"HR", "hr", "USERS", {}, {}, {}});
    // EMP_MV and DEPT_MV are the container tables of the materialized views of the same name. Each
    // such name therefore exists twice among SCOTT's objects, once as type 2 and once as type 42,
    // and the object counts rely on that.
    for (const char* name : {"EMP", "DEPT", "EMP_MV", "DEPT_MV"}) {
        // Below type 6 the DEPT_MV view is not added, so its container must be left out too.
        if (std::string(name) == "DEPT_MV" && code < 6)
            continue;
        B::Table table;
        table.owner = "SCOTT";
        table.name = name;
        table.columns = {column("ID", "NUMBER(6)"), column("NAME", "VARCHAR2(20)")};
        builder.addTable(table);
    }
    builder.addView("SCOTT", "EMP_V", "SELECT e.name, d.name dname FROM emp e, dept d WHERE e.id = d.id");

    // Fields left unset here are checked as well: the snapshots test expects refresh method 2
    // (PRIMARY KEY), valid 1 and prebuilt 0 for this view, all of which come from the defaults of
    // the struct.
    B::MaterializedView emp;
    emp.owner = "SCOTT";
    emp.name = "EMP_MV";
    emp.query = "SELECT id, name FROM emp";
    emp.refreshType = "FAST";
    emp.refreshMode = "COMMIT";
    emp.masterView = "MVIEW$_EMP";
    emp.masterOwner = "SCOTT";
    emp.master = "EMP";
    emp.canUseLog = true;
    // The snapshots test reads both dates back through to_char with the mask YYYY-MM-DD
    // HH24:MI:SS, so a change here must be repeated there.
    emp.lastRefresh = "2011-03-04 05:06:07";
    emp.next = "SYSDATE + 1";
    emp.startWith = "2011-03-05 05:06:07";
    emp.refreshGroup = 3;
    emp.updateLog = "MLOG$_EMP";
    emp.comment = "Employees by name";
    builder.addMaterializedView(emp);
    // The opposite case to EMP_MV: remote master, invalid, prebuilt, with errors. It has no dates,
    // refresh group, update log or comment, so those columns must read as NULL, and the comments
    // test must find EMP_MV alone in com$.
    if (code >= 6) {
        B::MaterializedView dept;
        dept.owner = "SCOTT";
        dept.name = "DEPT_MV";
        dept.query = "SELECT id, name FROM dept@remote.world";
        dept.refreshMethod = "COMPLEX";
        dept.refreshType = "COMPLETE";
        dept.masterOwner = "REMOTE_OWNER";
        dept.master = "DEPT";
        dept.masterLink = "REMOTE.WORLD";
        dept.errors = 2;
        dept.fastRefreshValid = false;
        dept.valid = false;
        dept.prebuilt = true;
        builder.addMaterializedView(dept);
    }
    // EQ1 is stored as object type 42 like a materialized view, but has no container table and no
    // row in the snapshots view. It adds one to the count of 128 and nothing to the others.
    if (code >= 12)
        builder.addRewriteEquivalence("SCOTT", "EQ1");

    // The fields are the dependent's owner, name and type number, the same three for the
    // referenced object, the REF flag and the database link. The numbers are those the queries
    // below decode: 2 table, 4 view, 7 procedure, 8 function, 10 non-existent, 13 type, 62
    // evaluation context.
    builder.addDependency({"SCOTT", "EMP_V", 4, "SCOTT", "EMP", 2, false, {}});
    builder.addDependency({"SCOTT", "EMP_V", 4, "SCOTT", "DEPT", 2, false, {}});
    builder.addProgramUnit("SCOTT", "CALL_REMOTE", B::UnitKind::Procedure,
                           {"PROCEDURE call_remote IS BEGIN NULL; END;"});
    // Neither referenced object is created in this fixture. FN may be absent because it has a
    // link, and LATER because its type is 10; any other local reference must name an object that
    // exists.
    builder.addDependency({"SCOTT", "CALL_REMOTE", 7, "REMOTE_OWNER", "FN", 8, false, "REMOTE.WORLD"});
    builder.addDependency({"SCOTT", "CALL_REMOTE", 7, "SCOTT", "LATER", 10, false, {}});
    // The type comes first, since both the REF column of PEOPLE and the dependency refer to it.
    // The flag true makes this the one dependency that reads as REF, dep_type 1.
    if (code >= 5) {
        builder.addObjectType("SCOTT", "ADDRESS_T");
        B::Table people;
        people.owner = "SCOTT";
        people.name = "PEOPLE";
        people.columns = {column("HOME", "REF ADDRESS_T")};
        builder.addTable(people);
        builder.addDependency({"SCOTT", "PEOPLE", 2, "SCOTT", "ADDRESS_T", 13, true, {}});
    }
    if (code >= 9) {
        // The object must be added before the dependency that names it, as it is a local reference
        // of an ordinary type.
        builder.addObject("SCOTT", "EVAL_CTX", 62);
        builder.addDependency({"SCOTT", "CALL_REMOTE", 7, "SCOTT", "EVAL_CTX", 62, false, {}});
    }
    builder.commit();
}

/// A folder for databases of a test's own.
std::filesystem::path mviewsFolder()
{
    // The fixture home is shared, so files a test builds by itself go to a subfolder. Creating a
    // folder that already exists is not an error, and tests may run in either order.
    const std::filesystem::path path = orvo::testsupport::DictionaryFixture::home() / "mviews-own";
    std::filesystem::create_directories(path);
    return path;
}

ConnectionPtr as(int code, const wchar_t* user, const wchar_t* password)
{
    // The tests that connect share the fixture name and build function, so an object added to
    // buildFixture can change the expected rows of several tests at once.
    return connectFixture("mviews", buildFixture, code, user, password);
}

const wchar_t* at(bool condition, const wchar_t* yes, const wchar_t* no)
{
    // Both alternatives are passed as string literals, so the returned pointer stays valid while
    // the SQL text is put together.
    return condition ? yes : no;
}

/// The materialized views query of the capture for the server type, over `from`.
std::wstring matViewQuery(int code, const std::wstring& owner, const std::wstring& from)
{
    // The query yields 25 columns, and their order is a contract: the kinds and the expected rows
    // of the snapshots test address them by position. `owner` is an SQL expression, either the
    // OWNER column or the keyword user, which gives the login's name, so both forms return SCOTT.
    std::wstring text = L"SELECT /*+CHOOSE*/ " + owner +
                        L" AS owner, name, table_name AS container_name, master_view, master_owner, master AS "
                        L"master_name, master_link, can_use_log, updatable, decode(";
    // Views below type 5 have no REFRESH_METHOD column. The literal takes its place inside the
    // same decode, so 'ROWID' gives 1 there, while the PRIMARY KEY of EMP_MV gives 2 from type 5
    // on.
    text += at(code < 5, L"'ROWID'", L"refresh_method");
    text += L", 'UNKNOWN',0,'ROWID',1,'PRIMARY KEY',2,'JOIN VIEW',3,'AGGREGATE',4,'COMPLEX',5,'OBJECT ID',6, 0) AS "
            L"refresh_method, last_refresh, error, ";
    // Where the operations columns do not exist the constant 1 stands in, so a view on type 4
    // reads as refreshed both ways.
    text += at(code < 5, L"1", L"decode(fr_operations, 'REGENERATE',0, 'VALID',1)");
    text += L" AS fast_refreshed, ";
    text += at(code < 5, L"1", L"decode(cr_operations, 'REGENERATE',0, 'VALID',1)");
    text += L" AS complete_refreshed, decode(type, 'NEVER',0,'COMPLETE',1,'FAST',2,'FORCE',3,'ERROR',4, 4) AS "
            L"refresh_type, next AS next_expression, start_with, refresh_group, update_trig, update_log, query, ";
    text += at(code < 5, L"NULL", L"master_rollback_seg");
    text += L" AS master_rollback_seg, ";
    // Below type 6 validity is unknown and selected as a typed NULL, which the boolean read of the
    // test turns into 0. A status other than INVALID or VALID gives NULL as well.
    text += at(code < 6, L"to_number(NULL)", L"decode(status, 'INVALID',0, 'VALID',1, to_number(NULL))");
    text += L" AS valid, decode(";
    // Without a REFRESH_MODE column the literal NEVER decodes to 0, which is why EMP_MV reads 0
    // below type 6 and 2 (COMMIT) from there on.
    text += at(code < 6, L"'NEVER'", L"refresh_mode");
    text += L", 'NEVER',0,'DEMAND',1,'COMMIT',2,'PERIODIC',3, 0) AS refresh_mode, ";
    text += at(code < 6, L"0", L"prebuilt");
    return text + L" AS prebuilt FROM " + from;
}

TEST_F(DictionaryMaterializedViewsTest, snapshotsReadAsTheCaptureReadsThem)
{
    // One kind for each selected column, counted from 0. The marked positions are can_use_log,
    // updatable, fast_refreshed, complete_refreshed, valid and prebuilt, which are read as
    // booleans; the rest are read as text.
    std::vector<char> kinds(25, 's');
    for (const int k : {7, 8, 12, 13, 22, 24})
        kinds[static_cast<std::size_t>(k)] = 'b';
    // The EMP_MV row as types 6 and later return it. <lr> and <sw> only hold the places of the two
    // dates and are overwritten for each server type.
    const std::vector<std::wstring> emp = {
        L"SCOTT",  L"EMP_MV",      L"EMP_MV", L"MVIEW$_EMP", L"SCOTT",  L"EMP",       L"<null>",
        L"1",      L"0",           L"2",      L"<lr>",       L"0",      L"1",         L"1",
        L"2",      L"SYSDATE + 1", L"<sw>",   L"3",          L"<null>", L"MLOG$_EMP", L"SELECT id, name FROM emp",
        L"<null>", L"1",           L"2",      L"0"};
    // Types 4, 5 and 6 lie on either side of the two points where columns appear; 13 and 15 cover
    // later servers.
    for (const int code : {4, 5, 6, 13, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        // The text form of a DATE is up to the client layer, so the expected text is fetched with
        // a plain query and put into the row. The actual moments are checked separately further
        // down with to_char.
        const std::wstring lastRefresh =
            run(*scott, L"SELECT last_refresh FROM user_snapshots WHERE name = 'EMP_MV'").rows.at(0).at(0);
        const std::wstring startWith =
            run(*scott, L"SELECT start_with FROM user_snapshots WHERE name = 'EMP_MV'").rows.at(0).at(0);
        std::vector<std::wstring> expected = emp;
        expected[10] = lastRefresh;
        expected[16] = startWith;
        if (code < 5)
            expected[9] = L"1"; // every view refreshes by ROWID
        // Position 22 is valid and 23 is refresh_mode, the two columns whose substitutes below
        // type 6 differ from what EMP_MV holds.
        if (code < 6) {
            expected[22] = L"0";
            expected[23] = L"0";
        }
        Rows rows =
            readTyped(*scott, matViewQuery(code, L"owner", L"sys.dba_snapshots WHERE owner IN ('SCOTT')"), kinds);
        // The query has no ORDER BY. After sorting, DEPT_MV comes before EMP_MV, so EMP_MV is the
        // last row on every type and DEPT_MV the first from type 6.
        std::sort(rows.begin(), rows.end());
        // This has to stop the test: a failed query returns no rows, and front() or back() of an
        // empty vector is undefined.
        ASSERT_EQ(rows.size(), code < 6 ? 1u : 2u) << code;
        EXPECT_EQ(rows.back(), expected) << code;
        if (code >= 6) {
            EXPECT_EQ(rows.front(), (std::vector<std::wstring>{L"SCOTT",
                                                               L"DEPT_MV",
                                                               L"DEPT_MV",
                                                               L"<null>",
                                                               L"REMOTE_OWNER",
                                                               L"DEPT",
                                                               L"REMOTE.WORLD",
                                                               L"0",
                                                               L"0",
                                                               L"5",
                                                               L"<null>",
                                                               L"2",
                                                               L"0",
                                                               L"1",
                                                               L"1",
                                                               L"<null>",
                                                               L"<null>",
                                                               L"<null>",
                                                               L"<null>",
                                                               L"<null>",
                                                               L"SELECT id, name FROM dept@remote.world",
                                                               L"<null>",
                                                               L"0",
                                                               L"1",
                                                               L"1"}))
                << code;
        }
        // The USER form, as the capture reads it in its USER mode.
        Rows own = readTyped(*scott, matViewQuery(code, L"user", L"user_snapshots"), kinds);
        // `rows` is already sorted, so sorting the USER form too makes the comparison independent
        // of row order.
        std::sort(own.begin(), own.end());
        EXPECT_EQ(own, rows) << code;
        EXPECT_EQ(run(*scott, L"SELECT to_char(last_refresh, 'YYYY-MM-DD HH24:MI:SS') AS l, to_char(start_with, "
                              L"'YYYY-MM-DD HH24:MI:SS') AS s FROM user_snapshots WHERE name = 'EMP_MV'")
                      .rows,
                  (Rows{{L"2011-03-04 05:06:07", L"2011-03-05 05:06:07"}}))
            << code;
        // QUERY is a LONG, LAST_REFRESH and START_WITH are DATEs.
        dbi::auto_statement statement(scott->createStatement());
        dbi::ResultSet* described =
            statement->executeQuery(L"SELECT query, last_refresh, start_with FROM all_snapshots");
        EXPECT_EQ(described->getColumnOracleType(1), 8) << code;
        EXPECT_EQ(described->getColumnOracleType(2), 12) << code;
        EXPECT_EQ(described->getColumnOracleType(3), 12) << code;
    }
    // Another user sees none of them.
    ConnectionPtr hr = as(15, L"hr", L"hr");
    EXPECT_EQ(run(*hr, L"SELECT count(*) FROM all_snapshots").rows, (Rows{{L"0"}}));
}

TEST_F(DictionaryMaterializedViewsTest, commentsOfMaterializedViewsAreThoseOfTheirContainers)
{
    // Type 13 reads objects from obj$ and has no comments view, while 14 and 15 read the edition
    // view and have one, so both paths are covered.
    for (const int code : {13, 14, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        // The name begins with an underscore, which Oracle accepts only in a quoted identifier.
        const std::wstring objects = code < 14 ? L"obj$" : L"\"_CURRENT_EDITION_OBJ\"";
        // The comment hangs on the container table, hence type# 2, and a NULL col# picks comments
        // on the table itself rather than on a column. DEPT_MV has no comment and so no row.
        EXPECT_EQ(run(*scott, L"SELECT /*+ALL_ROWS*/ o.name AS table_name, o.type# AS table_type, co.comment$ AS "
                              L"comments FROM sys." +
                                  objects +
                                  L" o, sys.com$ co WHERE o.type# IN (2) AND o.obj# = co.obj# AND co.col# "
                                  L"IS NULL")
                      .rows,
                  (Rows{{L"EMP_MV", L"2", L"Employees by name"}}))
            << code;
        if (code < 14) {
            // 942 is Oracle's error for a table or view that does not exist, so below type 14 the
            // base tables are the only way to the comments.
            EXPECT_EQ(run(*scott, L"SELECT count(*) FROM sys.dba_mview_comments").code, 942);
            continue;
        }
        EXPECT_EQ(run(*scott, L"SELECT /*+ALL_ROWS*/ owner AS owner, mview_name AS table_name, 2 AS table_type, "
                              L"comments FROM sys.dba_mview_comments WHERE comments IS NOT NULL AND owner IN "
                              L"('SCOTT')")
                      .rows,
                  (Rows{{L"SCOTT", L"EMP_MV", L"2", L"Employees by name"}}))
            << code;
        // The view lists a materialized view without a comment too, with NULL. That is why the DBA
        // query above needs its IS NOT NULL condition.
        EXPECT_EQ(run(*scott, L"SELECT mview_name, comments FROM user_mview_comments ORDER BY 1").rows,
                  (Rows{{L"DEPT_MV", L"<null>"}, {L"EMP_MV", L"Employees by name"}}))
            << code;
    }
}

TEST_F(DictionaryMaterializedViewsTest, objectCountsAgreeBetweenObjAndTheObjectsView)
{
    const std::wstring decode = L"'TABLE',2,'VIEW',4,'PROCEDURE',7,'TYPE',13,'MATERIALIZED VIEW',42";
    for (const int code : {6, 11, 12, 13, 14, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        // The base tables know owners by number. The number is kept as text because it is spliced
        // into the SQL.
        const std::wstring owner = run(*scott, L"SELECT user# FROM sys.user$ WHERE name = 'SCOTT'").rows.at(0).at(0);
        const std::wstring objects = code < 14 ? L"obj$" : L"\"_CURRENT_EDITION_OBJ\"";
        const bool equivalences = code >= 12;
        // Five tables are EMP, DEPT, PEOPLE and the two containers; then one view, one procedure,
        // one type and two materialized views. The rows are in ascending type order, as ORDER BY 1
        // returns them, so 128 can be appended at the end.
        Rows expected = {{L"2", L"5"}, {L"4", L"1"}, {L"7", L"1"}, {L"13", L"1"}, {L"42", L"2"}};
        if (equivalences)
            expected.push_back({L"128", L"1"});
        // The base-table form is compared up to type 14; type 15 is checked through the view
        // alone.
        if (code <= 14) {
            std::wstring base;
            if (equivalences) {
                // Equivalences and materialized views share type 42 in obj$ and differ by the bit
                // 8388608 (2 to the power 23) in sum$.xpflags. For EQ1 the subquery finds the bit
                // and gives 128; for EMP_MV it finds no row, gives NULL, and nvl puts back 42.
                base = L"SELECT /*+CHOOSE*/ s.object_type, count(*) AS object_count FROM ( SELECT /*+CHOOSE*/ "
                       L"decode(o.type#, 42, nvl((SELECT DISTINCT 128 FROM sys.sum$ s WHERE s.obj# = o.obj# AND "
                       L"bitand(s.xpflags, 8388608) = 8388608),42), o.type#) AS object_type FROM sys." +
                       objects + L" o WHERE o.type# IN (2,4,7,13,42) AND o.owner# IN (" + owner +
                       L") ) s GROUP BY s.object_type ORDER BY 1";
            } else {
                base = L"SELECT /*+CHOOSE*/ o.type# AS object_type, count(*) AS object_count FROM sys.obj$ o WHERE "
                       L"o.type# IN (2,4,7,13,42) AND o.owner# IN (" +
                       owner + L") GROUP BY o.type# ORDER BY 1";
            }
            EXPECT_EQ(run(*scott, base).rows, expected) << code;
        }
        const std::wstring names = L"'TABLE','VIEW','PROCEDURE','TYPE','MATERIALIZED VIEW'";
        // The decode turns names back into the numbers of the base query, so one expected result
        // serves both. The names in the filter and in the decode must match: one missing from the
        // decode would be counted under -1.
        const std::wstring view =
            L"SELECT /*+CHOOSE*/ decode(object_type," + decode + at(equivalences, L",'REWRITE EQUIVALENCE',128", L"") +
            L",-1) AS object_type, count(*) AS object_count FROM sys.dba_objects WHERE object_type IN (" + names +
            at(equivalences, L",'REWRITE EQUIVALENCE'", L"") +
            L") AND owner IN ('SCOTT') GROUP BY object_type "
            L"ORDER BY 1";
        EXPECT_EQ(run(*scott, view).rows, expected) << code;
    }
    // The snapshots view has a row for each materialized view that is not a rewrite equivalence.
    ConnectionPtr scott = as(13, L"scott", L"tiger");
    EXPECT_EQ(run(*scott, L"SELECT count(*) FROM sys.dba_snapshots WHERE owner = 'SCOTT'").rows, (Rows{{L"2"}}));
}

/// The dependencies query of the capture over the base tables for the server type (4 to 14).
std::wstring baseDependencyQuery(int code, const std::wstring& owner)
{
    // These types restrict the dependent object only. The referenced type is unfiltered, which
    // lets the evaluation context, type 62, appear in the result.
    const std::wstring types = L"2,4,7,8,10,13";
    // A property of 2 marks a REF dependency. From type 12 only the two lowest bits are compared,
    // so a property of 6 still gives 1 (6 and 3 is 2), whereas the plain comparison would give 0.
    // Type 4 has no property column.
    const std::wstring depType = code < 5    ? L"0"
                                 : code < 12 ? L"decode(d.property, 2,1, 0)"
                                             : L"decode(bitand(d.property,3), 2,1, 0)";
    // Up to type 8 obj$ is joined directly and filtered afterwards; later types filter the
    // dependents in an inline view first. The column TYPE is called TYPE# from type 5 on.
    if (code <= 8) {
        const std::wstring type = code < 5 ? L"type" : L"type#";
        // decode treats two NULLs as equal, so a local object returns its owner number, while one
        // with a link returns NULL and is identified by ref_remote_owner instead.
        return L"SELECT /*+ALL_ROWS */ o.owner# AS owner, o.name AS name, o." + type +
               L" AS type, decode(po.linkname, NULL,po.owner#, to_number(NULL)) AS ref_owner, po.remoteowner AS "
               L"ref_remote_owner, po.name AS ref_name, po." +
               type + L" AS ref_type, po.linkname AS ref_link_name, " + depType +
               L" AS dep_type FROM sys.obj$ o, sys.disk_and_fixed_objects po, sys.dependency$ d WHERE o.obj# = "
               L"d.d_obj# AND po.obj# = d.p_obj# AND ( o.owner# IN (" +
               owner + L") ) AND o." + type + L" IN (" + types + L")";
    }
    const std::wstring objects = code < 14 ? L"obj$" : L"\"_CURRENT_EDITION_OBJ\"";
    return L"SELECT /*+ALL_ROWS */ o.owner# AS owner, o.name AS name, o.type# AS type, decode(po.linkname, "
           L"NULL,po.owner#, to_number(NULL)) AS ref_owner, po.remoteowner AS ref_remote_owner, po.name AS ref_name, "
           L"po.type# AS ref_type, po.linkname AS ref_link_name, " +
           depType + L" AS dep_type FROM ( SELECT obj#, owner#, name, type# FROM sys." + objects +
           L" WHERE owner# IN (" + owner + L") AND type# IN (" + types +
           L") ) o , sys.disk_and_fixed_objects po , sys.dependency$ d WHERE o.obj# = d.d_obj# AND po.obj# = "
           L"d.p_obj#";
}

std::wstring viewDependencyQuery(int code)
{
    // Types 9 to 14 spell the name CONTXT. The decode needs that exact spelling, otherwise the
    // type would read -1 instead of 62.
    const std::wstring context = code >= 9 && code <= 14 ? L"'EVALUATION CONTXT'" : L"'EVALUATION CONTEXT'";
    const std::wstring types = L"'TABLE',2,'VIEW',4,'PROCEDURE',7,'FUNCTION',8,'NON-EXISTENT',10,'TYPE',13";
    // The view returns owner names rather than numbers and a single referenced owner for local and
    // remote objects, so it has eight columns against the nine of the base query.
    return L"SELECT /*+ALL_ROWS */ owner, name, decode(type," + types +
           L",-1) AS type, referenced_owner AS ref_owner, referenced_name AS ref_name, decode(referenced_type," +
           types + L",'MATERIALIZED VIEW',42," + context +
           L",62,-1) AS ref_type, referenced_link_name AS ref_link_name, " +
           at(code < 5, L"0", L"decode(dependency_type, 'REF',1, 0)") +
           L" AS dep_type FROM sys.dba_dependencies WHERE owner IN ('SCOTT') AND type IN "
           L"('TABLE','VIEW','PROCEDURE','FUNCTION','NON-EXISTENT','TYPE')";
}

TEST_F(DictionaryMaterializedViewsTest, dependenciesReadTheSameThroughTheBaseTablesAndTheViews)
{
    for (int code = ServerProfile::kFirstServerType; code <= ServerProfile::kLastServerType; ++code) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        // Remote: no local owner but the remote owner and the link; REF: dep_type 1.
        Rows expected = {{L"SCOTT", L"CALL_REMOTE", L"7", L"REMOTE_OWNER", L"FN", L"8", L"REMOTE.WORLD", L"0"},
                         {L"SCOTT", L"CALL_REMOTE", L"7", L"SCOTT", L"LATER", L"10", L"<null>", L"0"},
                         {L"SCOTT", L"EMP_V", L"4", L"SCOTT", L"DEPT", L"2", L"<null>", L"0"},
                         {L"SCOTT", L"EMP_V", L"4", L"SCOTT", L"EMP", L"2", L"<null>", L"0"}};
        if (code >= 5)
            expected.push_back({L"SCOTT", L"PEOPLE", L"2", L"SCOTT", L"ADDRESS_T", L"13", L"<null>", L"1"});
        if (code >= 9)
            expected.push_back({L"SCOTT", L"CALL_REMOTE", L"7", L"SCOTT", L"EVAL_CTX", L"62", L"<null>", L"0"});
        // Neither query orders its rows, so the expected and the fetched rows are all sorted
        // before they are compared.
        std::sort(expected.begin(), expected.end());

        Rows fromView = run(*scott, viewDependencyQuery(code)).rows;
        std::sort(fromView.begin(), fromView.end());
        EXPECT_EQ(fromView, expected) << code;
        if (code > 14)
            continue;
        const std::wstring owner = run(*scott, L"SELECT user# FROM sys.user$ WHERE name = 'SCOTT'").rows.at(0).at(0);
        Rows fromBase = run(*scott, baseDependencyQuery(code, owner)).rows;
        // Brings base rows into the shape of the view. The FN row starts with a NULL ref_owner and
        // REMOTE_OWNER in the next column; the remote owner is copied over the NULL, and the owner
        // numbers become SCOTT.
        for (auto& row : fromBase) {
            row[0] = row[0] == owner ? L"SCOTT" : row[0];
            // The capture takes the remote owner where REF_OWNER is NULL.
            row[3] = row[3] == owner ? L"SCOTT" : row[3] == L"<null>" ? row[4] : row[3];
            // Dropping the remote owner must come last, as the line before reads it. It leaves the
            // eight columns of the view query.
            row.erase(row.begin() + 4);
        }
        std::sort(fromBase.begin(), fromBase.end());
        EXPECT_EQ(fromBase, expected) << code;
        // The remote object is in obj$ but not among the objects; the missing one is NON-EXISTENT.
        EXPECT_EQ(run(*scott, L"SELECT count(*) FROM sys.dba_objects WHERE object_name IN ('FN', 'LATER')").rows,
                  (Rows{{L"0"}}))
            << code;
    }
    // The USER and ALL forms: the user's own dependencies.
    ConnectionPtr scott = as(13, L"scott", L"tiger");
    // Read without a decode, so the names themselves are checked: the CONTXT spelling on type 13,
    // and HARD against REF. The last query of the test expects the full spelling on type 15.
    EXPECT_EQ(run(*scott, L"SELECT name, referenced_owner, referenced_type, referenced_link_name, dependency_type FROM "
                          L"user_dependencies WHERE referenced_name IN ('FN', 'EVAL_CTX', 'ADDRESS_T') ORDER BY 1, 2")
                  .rows,
              (Rows{{L"CALL_REMOTE", L"REMOTE_OWNER", L"FUNCTION", L"REMOTE.WORLD", L"HARD"},
                    {L"CALL_REMOTE", L"SCOTT", L"EVALUATION CONTXT", L"<null>", L"HARD"},
                    {L"PEOPLE", L"SCOTT", L"TYPE", L"<null>", L"REF"}}));
    ConnectionPtr hr = as(13, L"hr", L"hr");
    EXPECT_EQ(run(*hr, L"SELECT count(*) FROM all_dependencies").rows, (Rows{{L"0"}}));
    ConnectionPtr latest = as(15, L"scott", L"tiger");
    EXPECT_EQ(run(*latest, L"SELECT referenced_type FROM all_dependencies WHERE referenced_name = 'EVAL_CTX'").rows,
              (Rows{{L"EVALUATION CONTEXT"}}));
}

TEST_F(DictionaryMaterializedViewsTest, theBuilderRefusesKindsTheServerTypeLacks)
{
    const std::filesystem::path folder = mviewsFolder();
    // Only the call under test runs inside EXPECT_THROW. An exception from the setup steps, which
    // suit every type used here, would escape and fail the test instead of passing as the expected
    // refusal.
    const auto refused = [&](int code, const std::function<void(B&)>& add) {
        B builder(folder / "refused.db", ServerProfile::forServerType(code));
        builder.addTablespace({"USERS", true, B::Allocation::System});
        builder.addUser({"SCOTT", "tiger", "USERS", {}, {}, {}});
        builder.addView("SCOTT", "V", "SELECT 1 FROM dual");
        EXPECT_THROW(add(builder), std::invalid_argument) << code;
    };
    B::MaterializedView prebuilt;
    prebuilt.owner = "SCOTT";
    prebuilt.name = "MV";
    prebuilt.prebuilt = true;
    // This and the next two cases use the last type before the kind appears: 5 against 6, 11
    // against 12 and 4 against 5.
    refused(5, [&](B& b) { b.addMaterializedView(prebuilt); });
    refused(11, [](B& b) { b.addRewriteEquivalence("SCOTT", "EQ"); });
    // V refers to itself, so both ends exist and the REF flag is the one thing left to refuse.
    refused(4, [](B& b) { b.addDependency({"SCOTT", "V", 4, "SCOTT", "V", 4, true, {}}); });
    // A local referenced object must exist.
    refused(13, [](B& b) { b.addDependency({"SCOTT", "V", 4, "SCOTT", "NOT_THERE", 2, false, {}}); });
}

TEST_F(DictionaryMaterializedViewsTest, theParseAllHarnessSelectsEveryColumnOfTheViewsWhereTheyExist)
{
    // The DBA names stand for the whole family: the helper also tries the USER and ALL forms where
    // a view has them.
    expectEveryColumnSelectable({"DBA_SNAPSHOTS", "DBA_MVIEW_COMMENTS", "DBA_DEPENDENCIES"});
    // An entry gives the statement, the first type that accepts it and, where needed, the error
    // code and the first type that has the view. The sum$ entry must fail with 942 below type 6,
    // with 904 (invalid identifier) from 6 to 11, and pass from 12.
    expectRefusedBefore({
        {L"SELECT refresh_method, fr_operations, cr_operations, master_rollback_seg FROM all_snapshots", 5},
        {L"SELECT status, refresh_mode, prebuilt FROM user_snapshots", 6},
        {L"SELECT mview_name, comments FROM all_mview_comments", 14, 942},
        {L"SELECT dependency_type FROM user_dependencies", 5},
        {L"SELECT d.property FROM sys.dependency$ d", 5},
        {L"SELECT po.type# FROM sys.disk_and_fixed_objects po", 5},
        {L"SELECT s.xpflags FROM sys.sum$ s", 12, 904, 6},
    });
}

} // namespace
