// The emulated dictionary of clustered, external and XMLType tables: base tables and catalog views agree on
// clusters, their hash expressions and key columns, external tables with their locations, and XMLType tables.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/SQLException.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/DictionaryObjects.h"
#include "oraemu/dictionary/ServerProfile.h"

#include <gtest/gtest.h>

#include <set>

using namespace oraemu::test;
using oraemu::DictionaryBuilder;
using oraemu::ServerProfile;
using orvo::testsupport::DictionaryFixture;
using orvo::testsupport::Login;

namespace {

using B = DictionaryBuilder;

using DictionaryTableKindsTest = DictionaryFixtureTest;

/// SCOTT (with dictionary access) owns a hash cluster of two tables with a hash expression, an index cluster
/// with its cluster index, external tables (from 9.0) and XMLType tables (from 9.2); HR (without) owns a
/// single-table hash cluster.
void buildFixture(const std::filesystem::path& file, const ServerProfile& profile)
{
    // The server type decides what this database holds, and the tests below repeat the same
    // limits: the domain index exists from 6, the bitmap join index and external tables from 9,
    // the XMLType tables from 10. These are server types, not release numbers; type 4, for
    // example, is an Oracle 7. Moving a limit here means moving it in the loops and conditions of
    // the tests too.
    const int code = profile.serverType();
    B builder(file, profile);
    // SCOTT's clusters lie in this tablespace, and the tests expect real numbers for it: pct_used
    // 40, next_extent 1048576 and freelists 3. The clusters queries turn such columns into NULL
    // for certain tablespace flags, so a change to these settings changes the expected rows.
    builder.addTablespace({"DICT_TS", false, B::Allocation::User, false, 8192});
    builder.addTablespace({"AUTO_TS", true, B::Allocation::System, true, 8192});
    // SCOTT reads the SYS base tables and the DBA views in nearly every test, so he needs a
    // privilege that reaches them, and its name depends on the server type.
    builder.addUser({"SCOTT", "tiger", "DICT_TS", {}, {code < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY"}, {}});
    // HR holds no privilege that opens the dictionary. The test of the USER and ALL views relies
    // on this: it expects ORA-00942 for sys.dba_clusters and no cluster but HR's own in
    // ALL_CLUSTERS.
    builder.addUser({"HR", "hr", "AUTO_TS", {}, {}, {}});

    // The hash cluster sets many properties to values that differ from those of the index cluster
    // below, so that a mixed-up or dropped column shows in the comparison. What is not set here,
    // such as pct_used 40 or max_trans 255 in the expected row, comes from the builder.
    B::Cluster orders;
    orders.owner = "SCOTT";
    orders.name = "ORDERS_C";
    orders.kind = B::ClusterKind::Hash;
    orders.columns = {column("ORDER_ID", "NUMBER(6)"), column("REGION", "NUMBER(2)")};
    orders.segment.tablespace = "DICT_TS";
    orders.segment.pctFree = 15;
    orders.segment.initial = 131072;
    orders.segment.freeLists = 3;
    orders.segment.bufferPool = B::BufferPool::Recycle;
    orders.keySize = 512;
    orders.hashKeys = 101;
    orders.hashExpression = "MOD(ORDER_ID + REGION, 101)";
    orders.cache = true;
    // No value means the default degree: the views spell it "DEFAULT" and both clusters queries
    // turn it into NULL. The instances stay a plain number, so one cluster covers both spellings.
    orders.degree = std::nullopt;
    orders.instances = 2;
    builder.addCluster(orders);
    B::Table header;
    header.owner = "SCOTT";
    header.name = "ORDERS";
    header.columns = {column("ID", "NUMBER(6)"), column("REGION", "NUMBER(2)"), column("NOTE", "VARCHAR2(20)")};
    header.cluster = "ORDERS_C";
    // The names pair with the cluster's columns by position: ID is stored as ORDER_ID and REGION
    // as REGION.
    header.clusterColumns = {"ID", "REGION"};
    builder.addTable(header);
    // The key columns need not come first, nor in the key's order.
    B::Table lines;
    lines.owner = "SCOTT";
    lines.name = "ORDER_LINES";
    lines.columns = {column("LINE", "NUMBER(3)"), column("REGION_NO", "NUMBER(2)"), column("ORDER_NO", "NUMBER(6)")};
    lines.cluster = "ORDERS_C";
    // Listed in the order of the cluster key, not of the table: ORDER_NO pairs with ORDER_ID and
    // REGION_NO with REGION, although the table declares them last and second. This proves that
    // the pairing goes by segment column and not by column position.
    lines.clusterColumns = {"ORDER_NO", "REGION_NO"};
    builder.addTable(lines);

    // No kind is set, and the tests expect this one to read as an index cluster: type INDEX, 0
    // hash keys, degree 1 and no cache.
    B::Cluster depts;
    depts.owner = "SCOTT";
    depts.name = "DEPT_C";
    depts.columns = {column("DEPTNO", "NUMBER(2)")};
    depts.segment.tablespace = "DICT_TS";
    builder.addCluster(depts);
    B::Table dept;
    dept.owner = "SCOTT";
    dept.name = "DEPTS";
    dept.columns = {column("DEPTNO", "NUMBER(2)"), column("DNAME", "VARCHAR2(14)")};
    dept.cluster = "DEPT_C";
    dept.clusterColumns = {"DEPTNO"};
    builder.addTable(dept);
    // A cluster index is built on the cluster itself, so the table named here is DEPT_C and not
    // the clustered table DEPTS. The test finds it in dba_indexes by its table type CLUSTER.
    B::Index index;
    index.owner = "SCOTT";
    index.name = "DEPT_C_IDX";
    index.tableOwner = "SCOTT";
    index.table = "DEPT_C";
    index.kind = B::IndexKind::Cluster;
    index.columns = {{"DEPTNO", {}, false, {}}};
    builder.addIndex(index);

    // This cluster has hash keys but no hash expression, and no table is put into it. HR therefore
    // sees FUNCTION as DEFAULT and finds no rows in the views of hash expressions and of cluster
    // columns.
    B::Cluster single;
    single.owner = "HR";
    single.name = "HR_C";
    single.kind = B::ClusterKind::Hash;
    single.columns = {column("ID", "NUMBER")};
    single.hashKeys = 7;
    single.singleTable = true;
    builder.addCluster(single);

    if (code >= 6) {
        // A domain index of an indextype of another schema, with its parameters.
        builder.addUser({"CTXSYS", "ctx", "AUTO_TS", {}, {}, {}});
        builder.addObject("CTXSYS", "CONTEXT", 32);
        B::Table docs;
        docs.owner = "SCOTT";
        docs.name = "DOCS";
        docs.columns = {column("TEXT", "VARCHAR2(100)")};
        builder.addTable(docs);
        B::Index text;
        text.owner = "SCOTT";
        text.name = "DOCS_IDX";
        text.tableOwner = "SCOTT";
        text.table = "DOCS";
        text.kind = B::IndexKind::Domain;
        text.columns = {{"TEXT", {}, false, {}}};
        // The indextype is named by owner and name, both of which user_indexes must give back as
        // ityp_owner and ityp_name. They match the user and the object added at the start of this
        // block.
        text.indextypeOwner = "CTXSYS";
        text.indextype = "CONTEXT";
        text.parameters = "LEXER my_lexer";
        builder.addIndex(text);
    }
    if (code >= 9) {
        // A bitmap-join index of a fact table on a column of the joined dimension table.
        B::Table sales;
        sales.owner = "SCOTT";
        sales.name = "SALES";
        sales.columns = {column("AMOUNT", "NUMBER"), column("PROD_ID", "NUMBER(6)")};
        builder.addTable(sales);
        B::Table products;
        products.owner = "SCOTT";
        products.name = "PRODUCTS";
        products.columns = {column("ID", "NUMBER(6)"), column("CATEGORY", "VARCHAR2(10)")};
        builder.addTable(products);
        B::Index join;
        join.owner = "SCOTT";
        join.name = "SALES_CAT_BJX";
        join.tableOwner = "SCOTT";
        join.table = "SALES";
        join.kind = B::IndexKind::Bitmap;
        // The key column belongs to PRODUCTS while the index is on SALES, so the last field names
        // the column's table. user_ind_columns must then report PRODUCTS and CATEGORY.
        join.columns = {{"CATEGORY", {}, false, "PRODUCTS"}};
        // Reads as SALES.PROD_ID = SCOTT.PRODUCTS.ID: first the column of the indexed fact table,
        // then owner, table and column of the dimension. The columns have different names, so a
        // swap of the two sides would show.
        join.joins = {{"PROD_ID", "SCOTT", "PRODUCTS", "ID"}};
        builder.addIndex(join);

        builder.addDirectory("DATA_DIR", "/data");
        builder.addDirectory("LOG_DIR", "/logs");
        B::Table emp;
        emp.owner = "SCOTT";
        emp.name = "EMP_EXT";
        emp.columns = {column("EMPNO", "NUMBER(4)"), column("ENAME", "VARCHAR2(10)")};
        // The reject limit is left out, which the view spells "UNLIMITED" and the base table holds
        // as 2147483647. Of the two files, emp2.csv names a directory of its own and emp1.csv
        // relies on the default DATA_DIR.
        emp.external = B::Table::External{"ORACLE_LOADER",
                                          "DATA_DIR",
                                          "RECORDS DELIMITED BY NEWLINE FIELDS TERMINATED BY ','",
                                          std::nullopt,
                                          {{"", "emp1.csv"}, {"LOG_DIR", "emp2.csv"}}};
        builder.addTable(emp);
        // A copy of EMP_EXT that keeps its owner and columns; inside this block the name hides the
        // clustered table above. It takes the opposite cases: a numeric reject limit, no access
        // parameters and no locations, so the location queries return rows of EMP_EXT alone.
        B::Table dept = emp;
        dept.name = "DEPT_EXT";
        dept.external = B::Table::External{"ORACLE_DATAPUMP", "LOG_DIR", {}, 10, {}};
        builder.addTable(dept);
    }
    if (code >= 10) {
        B::Table order;
        order.owner = "SCOTT";
        order.name = "PO_OR";
        // Object-relational storage, registered with a schema URL, the schema's owner and the root
        // element. dba_xml_tables must return these three for PO_OR and NULL for PO_CLOB.
        order.xml = B::Table::Xml{true, "http://example.com/po.xsd", "SCOTT", "PurchaseOrder"};
        builder.addTable(order);
        // The same description serves again with a new name and default XML settings, which the
        // tests expect to read as CLOB storage without a schema.
        order.name = "PO_CLOB";
        order.xml = B::Table::Xml{};
        builder.addTable(order);
    }
    builder.commit();
}

// The fixture name and build function must match those in describedType, which opens the same
// databases by their names, "clusters" followed by the server type. The connection closes when the
// caller drops the result, so keep it for as long as its statements are in use.
ConnectionPtr as(int code, const wchar_t* user, const wchar_t* password)
{
    return connectFixture("clusters", buildFixture, code, user, password);
}

/// The Oracle type of a query's first column, as the describe call of the client library gives it.
int describedType(int code, const std::string& sql)
{
    // The connect string is resolved in the library's current home folder, so the folder is set
    // before connecting. The fixture's TearDown puts the usual one back.
    OciLibrary::get().setHome(fixtureHome("clusters", buildFixture).c_str());
    Connection connection("scott@clusters" + std::to_string(code), "tiger");
    OciLibrary& oci = OciLibrary::get();
    // The checks run in order and stop at the first failure, so nothing is parsed on a failed
    // logon. The fourth argument of oparse asks for a deferred parse, so an error in the statement
    // may come up only in odescr, which is why that result is checked as well. Each failure gives
    // -1, which equals neither type code the test expects.
    if (connection.code() != 0 ||
        oci.oparse(&connection.cursor(), reinterpret_cast<text*>(const_cast<char*>(sql.c_str())),
                   static_cast<sb4>(sql.size()), 1, 1) != 0)
        return -1;
    sb4 size = 0;
    sb2 type = 0;
    sb1 name[64];
    // Passed in as the size of the name buffer and overwritten by odescr with the length of the
    // name, so it must be set before the call.
    sb4 length = sizeof name;
    // Positions count from 1. The outputs nobody needs, display size, precision, scale and
    // nullability, are passed as null pointers.
    if (oci.odescr(&connection.cursor(), 1, &size, &type, name, &length, nullptr, nullptr, nullptr, nullptr) != 0)
        return -1;
    return type;
}

// Picks the part of a statement that fits the server type. It returns a bare pointer, so one side
// of a + next to it must already be a std::wstring; two pointers cannot be added.
const wchar_t* at(bool condition, const wchar_t* yes, const wchar_t* no)
{
    return condition ? yes : no;
}

/// The clusters query of the capture over the base tables, its columns in the order of the view query.
std::wstring baseClustersQuery(int code, const std::wstring& owner)
{
    // Builds 22 columns whose order and meaning must stay in step with viewClustersQuery and with
    // the kinds list of the test, because the rows are compared position by position. The owner
    // comes out as a user number, which the test replaces by the name.
    std::wstring text = L"SELECT /*+CHOOSE*/ o.owner# AS owner, o.name AS cluster_name, decode(c.hashkeys, 0,0, 1) AS "
                        L"cluster_type, c.size$ AS key_size, c.hashkeys AS hashkeys, ";
    text += at(code < 6, L"0", L"decode(bitand(c.flags,65536), 65536,1, 0)");
    text += L" AS single_table, ";
    // NULL and 0 both mean a degree of 1. The mark for the default degree is 1 in spare5 before
    // server type 5 and 32767 in the degree column from then on; both become NULL, as "DEFAULT"
    // does in the view query.
    text += at(code < 5, L"decode(c.spare5, NULL,1, 0,1, 1,to_number(NULL), c.spare5)",
               L"decode(c.degree, NULL,1, 0,1, 32767,to_number(NULL), c.degree)");
    text += L" AS degree, ";
    // Before server type 5, spare6 packs two values: the instances in the low 16 bits and the
    // cache flag above them. For example, 65538 gives mod 65536 = 2 instances and floor(65538 /
    // 65536) = 1 for the cache.
    text += at(code < 5, L"decode(mod(c.spare6,65536), NULL,1, 0,1, 1,to_number(NULL), mod(c.spare6,65536))",
               L"decode(c.instances, NULL,1, 0,1, 32767,to_number(NULL), c.instances)");
    text += L" AS instances, ";
    text += at(code < 5, L"floor(c.spare6/65536)", L"decode(bitand(c.flags,8), 8,1, 0)");
    text += L" AS cache, mod(c.pctfree$,100) AS pct_free, ";
    // From server type 9, a tablespace with bit 32 in its flags gives NULL for pct_used, and below
    // also for freelists and freelist groups. The view must leave the same columns empty, or the
    // rows differ.
    text += at(code < 9, L"c.pctused$", L"decode(bitand(ts.flags,32), 32,to_number(NULL), c.pctused$)");
    // Extents are stored in blocks and reported in bytes: with blocks of 8192 bytes, 16 blocks
    // give the expected 131072.
    text += L" AS pct_used, c.initrans AS ini_trans, c.maxtrans AS max_trans, s.iniexts*ts.blocksize AS "
            L"initial_extent, ";
    // From server type 6, next_extent is NULL when the low two bits of the tablespace flags equal
    // 1. The same rule applies to pct_increase below.
    text += at(code < 6, L"s.extsize * ts.blocksize",
               L"decode(bitand(ts.flags,3), 1,to_number(NULL), s.extsize * ts.blocksize)");
    text += L" AS next_extent, s.minexts AS min_extents, s.maxexts AS max_extents, ";
    text += at(code < 6, L"s.extpct", L"decode(bitand(ts.flags,3), 1,to_number(NULL), s.extpct)");
    text += L" AS pct_increase, ";
    // A stored 0 counts as one free list, and the groups follow the same rule.
    text += at(code < 9, L"decode(s.lists, 0,1, s.lists)",
               L"decode(bitand(ts.flags,32), 32,to_number(NULL), decode(s.lists, 0,1, s.lists))");
    text += L" AS freelists, ";
    text += at(code < 9, L"decode(s.groups, 0,1, s.groups)",
               L"decode(bitand(ts.flags,32), 32,to_number(NULL), decode(s.groups, 0,1, s.groups))");
    text += L" AS freelist_groups, ";
    // The result is a number: -1 where there is no setting or no such column, else the stored
    // code. The view query maps the names DEFAULT, KEEP and RECYCLE to 0, 1 and 2 to match, so
    // ORDERS_C gives 2 from server type 5.
    text += at(code < 5, L"-1", L"nvl(s.cachehint,-1)");
    // The segment is found by tablespace, file and block together. These are inner joins, so a
    // cluster without a matching segment row would drop out of the result. Sorting by the second
    // column, the cluster name, puts DEPT_C first and ORDERS_C second, which the test's indexes
    // rely on.
    text += L" AS buffer_pool, ts.name AS tablespace_name FROM sys.ts$ ts, sys.seg$ s, sys.clu$ c, sys.obj$ o WHERE "
            L"o.owner# IN (" +
            owner +
            L") AND o.obj# = c.obj# AND c.ts# = ts.ts# AND c.ts# = s.ts# AND c.file# = s.file# AND c.block# = "
            L"s.block# ORDER BY 2";
    return text;
}

// The second parameter is more than a view name: it may carry a WHERE clause, since the text goes
// between FROM and ORDER BY.
std::wstring viewClustersQuery(int code, const std::wstring& from)
{
    std::wstring text = L"SELECT /*+CHOOSE*/ owner, cluster_name, decode(cluster_type, 'INDEX',0, 'HASH',1) AS "
                        L"cluster_type, key_size, hashkeys, ";
    text += at(code < 6, L"0", L"single_table");
    // The views pad these values on the left, as in "         2" or "   DEFAULT", hence the ltrim
    // before the comparison. decode evaluates to_number only when the text is not DEFAULT, so the
    // word itself never reaches the conversion.
    text += L" AS single_table, decode(ltrim(degree), 'DEFAULT',to_number(NULL), to_number(degree)) AS degree, "
            L"decode(ltrim(instances), 'DEFAULT',to_number(NULL), to_number(instances)) AS instances, ";
    text += at(code < 5, L"decode(cache,'Y',1,0)", L"cache");
    text += L" AS cache, pct_free, pct_used, ini_trans, max_trans, initial_extent, next_extent, min_extents, "
            L"max_extents, pct_increase, freelists, freelist_groups, ";
    // Turns the pool's name back into the number the base table holds; a name outside the list
    // gives -1, as an unset hint does there.
    text += at(code < 5, L"-1", L"decode(buffer_pool,'DEFAULT',0,'KEEP',1,'RECYCLE',2,-1)");
    return text + L" AS buffer_pool, tablespace_name FROM " + from + L" ORDER BY 2";
}

TEST_F(DictionaryTableKindsTest, clustersReadTheSameThroughTheBaseTablesAndTheViews)
{
    for (int code = ServerProfile::kFirstServerType; code <= ServerProfile::kLastServerType; ++code) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        // Base tables know the owner by number. If the query fails or finds no user, at() throws
        // and the test ends here instead of building statements with an empty owner.
        const std::wstring owner = run(*scott, L"SELECT user# FROM sys.user$ WHERE name = 'SCOTT'").rows.at(0).at(0);
        // One letter per column of the clusters queries. Columns 5 and 8, single_table and cache,
        // are read as booleans because the base query gives 1 or 0 where the view may give a
        // padded "    Y" or "    N"; as text they would not compare equal.
        std::vector<char> kinds(22, 's');
        kinds[5] = 'b';
        kinds[8] = 'b';
        Rows fromBase = readTyped(*scott, baseClustersQuery(code, owner), kinds);
        // Swaps the owner's number for the name, as the view shows it. Another number stays as it
        // is and so fails the comparison below.
        for (auto& row : fromBase)
            row[0] = row[0] == owner ? L"SCOTT" : row[0];
        const Rows fromView =
            readTyped(*scott, viewClustersQuery(code, L"sys.dba_clusters WHERE owner IN ('SCOTT')"), kinds);
        EXPECT_EQ(fromBase, fromView) << code;
        // Stops the test before the rows are indexed; an EXPECT here would go on and read past the
        // end.
        ASSERT_EQ(fromView.size(), 2u) << code;
        // Comparing both queries with each other would not notice an error they share, so the row
        // of ORDERS_C is also checked against fixed values. The buffer pool is -1 below server
        // type 5, where both queries select that constant.
        EXPECT_EQ(fromView[1],
                  (std::vector<std::wstring>{
                      L"SCOTT",   L"ORDERS_C", L"1",          L"512", L"101", L"0",   L"<null>",
                      L"2",       L"1",        L"15",         L"40",  L"1",   L"255", L"131072",
                      L"1048576", L"1",        L"2147483645", L"0",   L"3",   L"1",   code < 5 ? L"-1" : L"2",
                      L"DICT_TS"}))
            << code;
        // DEPT_C sorts first: index cluster, no hash keys, degree 1 and not cached.
        EXPECT_EQ(fromView[0][2], L"0");
        EXPECT_EQ(fromView[0][4], L"0");
        EXPECT_EQ(fromView[0][6], L"1");
        EXPECT_EQ(fromView[0][8], L"0");

        // The hash expression, a LONG.
        std::wstring base = L"SELECT /*+FIRST_ROWS*/ o.owner# AS owner, o.name AS cluster_name, c.condition AS "
                            L"hash_expression FROM sys.cdef$ c, sys.obj$ o WHERE o.owner# IN (" +
                            owner + L") AND c." + at(code < 5, L"type", L"type#") + L" = 8 AND c.obj# = o.obj#";
        // The constraint rows of type 8 carry the expression, and the column that holds the type
        // is named type before server type 5 and type# after. The single row also shows that the
        // index cluster DEPT_C has none.
        EXPECT_EQ(run(*scott, base).rows, (Rows{{owner, L"ORDERS_C", L"MOD(ORDER_ID + REGION, 101)"}})) << code;
        EXPECT_EQ(run(*scott, L"SELECT /*+FIRST_ROWS*/ owner, cluster_name, hash_expression FROM "
                              L"sys.dba_cluster_hash_expressions WHERE owner IN ('SCOTT')")
                      .rows,
                  (Rows{{L"SCOTT", L"ORDERS_C", L"MOD(ORDER_ID + REGION, 101)"}}))
            << code;

        // The key columns of the clustered tables, matched by segment column number.
        base = L"SELECT /*+CHOOSE*/ oc.owner# AS cluster_owner, oc.name AS cluster_name, cc.name AS clu_column_name, "
               L"ot.owner# AS table_owner, ot.name AS table_name, ";
        // Before server type 5, a table points to its cluster through clu#; from then on through
        // bobj#. The newer form also takes the name from attrcol$ for columns with property bit 1,
        // and the outer join keeps ordinary columns, which need no row there.
        if (code < 5) {
            base += L"tc.name AS tab_column_name FROM sys.obj$ oc, sys.col$ cc, sys.obj$ ot, sys.col$ tc, sys.tab$ t "
                    L"WHERE oc.owner# IN (" +
                    owner +
                    L") AND oc.obj#    = cc.obj# AND t.clu#     = oc.obj# AND t.obj#     = tc.obj# AND tc.segcol# = "
                    L"cc.segcol# AND t.obj#     = ot.obj# AND oc.type    = 3";
        } else {
            base += L"decode(bitand(tc.property,1), 1,ac.name, tc.name) AS tab_column_name FROM sys.obj$ oc, sys.col$ "
                    L"cc, sys.obj$ ot, sys.col$ tc, sys.tab$ t, sys.attrcol$ ac WHERE oc.owner# IN (" +
                    owner +
                    L") AND oc.obj#    = cc.obj# AND t.bobj#    = oc.obj# AND t.obj#     = tc.obj# AND tc.segcol# = "
                    L"cc.segcol# AND t.obj#     = ot.obj# AND oc.type#   = 3 AND tc.obj#    = ac.obj#(+) AND "
                    L"tc.intcol# = ac.intcol#(+)";
        }
        // Sorts by cluster, table and cluster column. The view query below sorts by the same
        // three, at positions 2, 4 and 3, because it has no table owner column.
        Rows columns = run(*scott, base + L" ORDER BY 2, 5, 3").rows;
        for (auto& row : columns) {
            row[0] = row[0] == owner ? L"SCOTT" : row[0];
            // Drops the table owner, which the view does not offer, to leave the five columns of
            // the expected rows. Position 3 is correct only while the select list keeps its order.
            row.erase(row.begin() + 3);
        }
        // ORDERS comes before ORDER_LINES because the sort compares character codes, and 'S' lies
        // before '_'.
        const Rows expected{{L"SCOTT", L"DEPT_C", L"DEPTNO", L"DEPTS", L"DEPTNO"},
                            {L"SCOTT", L"ORDERS_C", L"ORDER_ID", L"ORDERS", L"ID"},
                            {L"SCOTT", L"ORDERS_C", L"REGION", L"ORDERS", L"REGION"},
                            {L"SCOTT", L"ORDERS_C", L"ORDER_ID", L"ORDER_LINES", L"ORDER_NO"},
                            {L"SCOTT", L"ORDERS_C", L"REGION", L"ORDER_LINES", L"REGION_NO"}};
        EXPECT_EQ(columns, expected) << code;
        EXPECT_EQ(run(*scott, L"SELECT /*+CHOOSE*/ owner AS cluster_owner, CLUSTER_NAME, CLU_COLUMN_NAME, TABLE_NAME, "
                              L"TAB_COLUMN_NAME FROM sys.DBA_CLU_COLUMNS WHERE owner IN ('SCOTT') ORDER BY 2, 4, 3")
                      .rows,
                  expected)
            << code;

        // The tables know their cluster, and live in its segment; the cluster index is of type CLUSTER.
        EXPECT_EQ(run(*scott, L"SELECT table_name, cluster_name, tablespace_name, pct_free FROM sys.dba_tables WHERE "
                              L"owner = 'SCOTT' AND cluster_name IS NOT NULL ORDER BY 1")
                      .rows,
                  (Rows{{L"DEPTS", L"DEPT_C", L"DICT_TS", L"10"},
                        {L"ORDERS", L"ORDERS_C", L"DICT_TS", L"15"},
                        {L"ORDER_LINES", L"ORDERS_C", L"DICT_TS", L"15"}}))
            << code;
        if (code >= 9) {
            EXPECT_EQ(run(*scott, L"SELECT DISTINCT cluster_owner FROM sys.dba_tables WHERE owner = 'SCOTT' AND "
                                  L"cluster_name IS NOT NULL")
                          .rows,
                      (Rows{{L"SCOTT"}}));
        }
        if (code >= 5) {
            EXPECT_EQ(run(*scott, L"SELECT index_name AS i, index_type AS k, table_name AS t, table_type AS y FROM "
                                  L"sys.dba_indexes WHERE owner = 'SCOTT' AND table_type = 'CLUSTER'")
                          .rows,
                      (Rows{{L"DEPT_C_IDX", L"CLUSTER", L"DEPT_C", L"CLUSTER"}}));
        }
        // A cluster's key columns are listed among the table columns under the cluster's own name.
        EXPECT_EQ(
            run(*scott, L"SELECT column_name FROM sys.dba_tab_columns WHERE table_name = 'ORDERS_C' ORDER BY 1").rows,
            (Rows{{L"ORDER_ID"}, {L"REGION"}}));
    }
}

TEST_F(DictionaryTableKindsTest, viewsSpellTheirFlagsAndTypesAsTheCaptureReadsThem)
{
    // Checks the raw spelling that viewClustersQuery has to undo: degree and instances are
    // right-aligned to 10 characters, the two flags to 5.
    ConnectionPtr scott = as(15, L"scott", L"tiger");
    EXPECT_EQ(run(*scott, L"SELECT cluster_type AS t, function AS f, degree AS d, instances AS i, cache AS c, "
                          L"single_table AS s, buffer_pool AS b FROM user_clusters ORDER BY cluster_name")
                  .rows,
              (Rows{{L"INDEX", L"<null>", L"         1", L"         1", L"    N", L"    N", L"DEFAULT"},
                    {L"HASH", L"HASH EXPRESSION", L"   DEFAULT", L"         2", L"    Y", L"    N", L"RECYCLE"}}));
    // run returns text alone, so the column's type needs a result set of its own. Columns count
    // from 1, and type 8 is LONG. The statement is declared after the connection and is therefore
    // released before it.
    dbi::auto_statement statement(scott->createStatement());
    dbi::ResultSet* rows =
        statement->executeQuery(L"SELECT cluster_name, hash_expression FROM user_cluster_hash_expressions");
    EXPECT_EQ(rows->getColumnOracleType(2), 8);
    // Oracle 7 keeps degree, instances and the cache flag in spare columns.
    ConnectionPtr old = as(4, L"scott", L"tiger");
    // The cluster is the same as above, but here the cache flag comes without padding.
    EXPECT_EQ(run(*old, L"SELECT degree AS d, instances AS i, cache AS c FROM user_clusters WHERE cluster_name = "
                        L"'ORDERS_C'")
                  .rows,
              (Rows{{L"   DEFAULT", L"         2", L"Y"}}));
}

TEST_F(DictionaryTableKindsTest, userAndAllViewsShowTheUsersOwnClusters)
{
    // A sample of old, middle and recent server types; the checks that need newer columns are
    // guarded by the type inside.
    for (const int code : {4, 9, 15}) {
        ConnectionPtr hr = as(code, L"hr", L"hr");
        EXPECT_EQ(run(*hr, L"SELECT cluster_name, cluster_type, hashkeys FROM user_clusters").rows,
                  (Rows{{L"HR_C", L"HASH", L"7"}}))
            << code;
        EXPECT_EQ(run(*hr, L"SELECT owner, cluster_name FROM all_clusters").rows, (Rows{{L"HR", L"HR_C"}})) << code;
        if (code >= 6) {
            EXPECT_EQ(run(*hr, L"SELECT function, single_table FROM user_clusters").rows,
                      (Rows{{L"DEFAULT", L"    Y"}}));
        }
        // Both counts must be 0 and not an error: the views exist for HR, but his cluster has no
        // hash expression and holds no table.
        EXPECT_EQ(run(*hr, L"SELECT count(*) FROM user_cluster_hash_expressions").rows, (Rows{{L"0"}}));
        EXPECT_EQ(run(*hr, L"SELECT count(*) FROM user_clu_columns").rows, (Rows{{L"0"}}));
        // ORA-00942 is how Oracle answers for an object the user may not see. The two queries
        // after it fail differently, with ORA-00904: those views are open to HR, but a USER view
        // has no OWNER column.
        EXPECT_EQ(run(*hr, L"SELECT count(*) FROM sys.dba_clusters").code, 942);
        EXPECT_EQ(run(*hr, L"SELECT owner FROM user_clusters").code, 904);
        EXPECT_EQ(run(*hr, L"SELECT owner FROM user_clu_columns").code, 904);
    }
}

TEST_F(DictionaryTableKindsTest, externalTablesReadTheSameThroughTheBaseTablesAndTheViews)
{
    for (int code = 9; code <= ServerProfile::kLastServerType; ++code) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const std::wstring owner = run(*scott, L"SELECT user# FROM sys.user$ WHERE name = 'SCOTT'").rows.at(0).at(0);
        // An unlimited reject limit becomes NULL here as in the view query. decode returns
        // VARCHAR2 when its first result is NULL, so the parameters arrive as text although
        // param_clob is a CLOB. They are read for par_type 2 and are NULL otherwise.
        Rows fromBase =
            run(*scott,
                L"SELECT /*+CHOOSE*/ o.owner# AS table_owner, o.name AS table_name, xt.type$ AS type_name, "
                L"xt.default_dir AS default_directory_name, decode(xt.reject_limit, 2147483647,to_number(NULL), "
                L"xt.reject_limit) AS reject_limit, decode(xt.par_type, 1,NULL, 2,xt.param_clob, NULL) AS "
                L"access_parameters from sys.external_tab$ xt, sys.obj$ o where o.obj# = xt.obj# AND o.owner# "
                L"IN (" +
                    owner + L") ORDER BY 2")
                .rows;
        for (auto& row : fromBase)
            row[0] = row[0] == owner ? L"SCOTT" : row[0];
        const Rows expected{{L"SCOTT", L"DEPT_EXT", L"ORACLE_DATAPUMP", L"LOG_DIR", L"10", L"<null>"},
                            {L"SCOTT", L"EMP_EXT", L"ORACLE_LOADER", L"DATA_DIR", L"<null>",
                             L"RECORDS DELIMITED BY NEWLINE FIELDS TERMINATED BY ','"}};
        EXPECT_EQ(fromBase, expected) << code;
        // From server type 10 the column is a CLOB, which the driver does not fetch, so to_char
        // turns it into text. The first literal is wrapped in std::wstring so that the pointer
        // from at() can be appended.
        EXPECT_EQ(run(*scott, std::wstring(L"SELECT /*+CHOOSE*/ owner AS table_owner, table_name, type_name, "
                                           L"default_directory_name, decode(reject_limit,'UNLIMITED',to_number(NULL),"
                                           L"to_number(reject_limit)) AS reject_limit, ") +
                                  at(code < 10, L"access_parameters", L"to_char(access_parameters)") +
                                  L" AS access_parameters FROM sys.dba_external_tables WHERE owner IN ('SCOTT') ORDER "
                                  L"BY 2")
                      .rows,
                  expected)
            << code;
        // The access parameters describe as a CLOB from 10.1.
        EXPECT_EQ(describedType(code, "SELECT access_parameters FROM user_external_tables"), code < 10 ? 1 : 112)
            << code;
        // Sorted by name, DEPT_EXT comes first with its limit of 10, then EMP_EXT with none.
        EXPECT_EQ(run(*scott, L"SELECT reject_limit, access_type FROM user_external_tables ORDER BY table_name").rows,
                  (Rows{{L"10", L"CLOB"}, {L"UNLIMITED", L"CLOB"}}));

        // A location in the default directory has none of its own in the base table; the view names it.
        Rows locations = run(*scott, L"SELECT /*+CHOOSE*/ o.owner# AS table_owner, o.name AS table_name, xl.name AS "
                                     L"location, xl.dir AS directory_name from sys.external_location$ xl, sys.obj$ o "
                                     L"where o.obj# = xl.obj# AND o.owner# IN (" +
                                         owner + L") ORDER BY 3")
                             .rows;
        for (auto& row : locations)
            row[0] = row[0] == owner ? L"SCOTT" : row[0];
        EXPECT_EQ(locations, (Rows{{L"SCOTT", L"EMP_EXT", L"emp1.csv", L"<null>"},
                                   {L"SCOTT", L"EMP_EXT", L"emp2.csv", L"LOG_DIR"}}))
            << code;
        EXPECT_EQ(
            run(*scott, L"SELECT /*+CHOOSE*/ owner AS table_owner, table_name, location, directory_name FROM "
                        L"sys.dba_external_locations WHERE owner IN ('SCOTT') ORDER BY 3")
                .rows,
            (Rows{{L"SCOTT", L"EMP_EXT", L"emp1.csv", L"DATA_DIR"}, {L"SCOTT", L"EMP_EXT", L"emp2.csv", L"LOG_DIR"}}))
            << code;
        // An external table has no segment.
        EXPECT_EQ(run(*scott, L"SELECT table_name, tablespace_name FROM user_tables WHERE table_name LIKE '%EXT' "
                              L"ORDER BY 1")
                      .rows,
                  (Rows{{L"DEPT_EXT", L"<null>"}, {L"EMP_EXT", L"<null>"}}));

        // The fixture creates the XMLType tables from server type 10, so 9 ends here.
        if (code < 10)
            continue;
        // XMLType tables: object tables of SYS.XMLTYPE, with their schema when stored object-relationally.
        EXPECT_EQ(run(*scott, L"SELECT /*+CHOOSE*/ owner AS table_owner, table_name, xmlschema AS xml_schema_url, "
                              L"schema_owner AS xml_schema_owner, element_name AS xml_element_name, "
                              L"decode(storage_type, 'OBJECT-RELATIONAL',1, 0) AS object_relational FROM "
                              L"sys.dba_xml_tables WHERE owner IN ('SCOTT') ORDER BY 2")
                      .rows,
                  (Rows{{L"SCOTT", L"PO_CLOB", L"<null>", L"<null>", L"<null>", L"0"},
                        {L"SCOTT", L"PO_OR", L"http://example.com/po.xsd", L"SCOTT", L"PurchaseOrder", L"1"}}))
            << code;
        EXPECT_EQ(run(*scott, L"SELECT table_name, storage_type FROM user_xml_tables ORDER BY 1").rows,
                  (Rows{{L"PO_CLOB", L"CLOB"}, {L"PO_OR", L"OBJECT-RELATIONAL"}}));
        // The same tables must also appear as object tables, both of the type SYS.XMLTYPE.
        EXPECT_EQ(run(*scott, L"SELECT table_name, table_type_owner, table_type FROM sys.dba_object_tables WHERE owner "
                              L"= 'SCOTT' ORDER BY 1")
                      .rows,
                  (Rows{{L"PO_CLOB", L"SYS", L"XMLTYPE"}, {L"PO_OR", L"SYS", L"XMLTYPE"}}));
    }
    // Before 9.0 the dictionary has no external tables.
    ConnectionPtr old = as(6, L"scott", L"tiger");
    // SCOTT may read the dictionary, so the error here means that the view does not exist, unlike
    // HR's ORA-00942 on an existing one.
    EXPECT_EQ(run(*old, L"SELECT count(*) FROM sys.dba_external_tables").code, 942);
}

TEST_F(DictionaryTableKindsTest, bitmapJoinAndDomainIndexesReadTheSameThroughTheBaseTablesAndTheViews)
{
    for (int code = 6; code <= ServerProfile::kLastServerType; ++code) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        // The indextype's owner, its name and the parameters must come back as the fixture set
        // them, while the tablespace is NULL for a domain index.
        EXPECT_EQ(run(*scott,
                      L"SELECT index_type AS t, ityp_owner AS o, ityp_name AS n, parameters AS p, tablespace_name "
                      L"AS s FROM user_indexes WHERE index_name = 'DOCS_IDX'")
                      .rows,
                  (Rows{{L"DOMAIN", L"CTXSYS", L"CONTEXT", L"LEXER my_lexer", L"<null>"}}))
            << code;
        if (code < 9)
            continue;
        const std::wstring owner = run(*scott, L"SELECT user# FROM sys.user$ WHERE name = 'SCOTT'").rows.at(0).at(0);
        // In jijoin$, tab1 is the indexed fact table and tab2 the joined dimension, with columns
        // given by internal number: here SALES.PROD_ID and PRODUCTS.ID. There is no ORDER BY,
        // which is fine for one join; a second one in the fixture would need a fixed order.
        std::wstring base =
            L"SELECT /*+CHOOSE*/ oi.owner# AS index_owner, oi.name AS index_name, ci.name AS "
            L"fact_column_name, oto.owner# AS join_table_owner, oto.name AS join_table_name, co.name AS "
            L"join_column_name FROM sys.obj$ oi, sys.obj$ oti, sys.obj$ oto, sys.col$ ci, sys.col$ co, "
            L"sys.jijoin$ ji WHERE ji.obj# = oi.obj# AND ji.tab1obj# = oti.obj# AND ci.obj# = oti.obj# "
            L"AND ji.tab1col# = ci.intcol# AND ji.tab2obj# = oto.obj# AND co.obj# = oto.obj# AND "
            L"ji.tab2col# = co.intcol# AND oti.owner# IN (" +
            owner + L")";
        // From server type 12 the query passes over fact tables that have bit 128 in their object
        // flags; SALES must still be returned.
        if (code >= 12)
            base += L" AND bitand(oti.flags,128) != 128";
        Rows fromBase = run(*scott, base).rows;
        for (auto& row : fromBase) {
            // Two columns hold user numbers here, the owner of the index and the owner of the
            // joined table, and the view gives names for both.
            row[0] = row[0] == owner ? L"SCOTT" : row[0];
            row[3] = row[3] == owner ? L"SCOTT" : row[3];
        }
        const Rows expected{{L"SCOTT", L"SALES_CAT_BJX", L"PROD_ID", L"SCOTT", L"PRODUCTS", L"ID"}};
        EXPECT_EQ(fromBase, expected) << code;
        // The view's inner table is the fact table and its outer table the dimension, so the
        // aliases map them onto the columns of the base query.
        EXPECT_EQ(run(*scott, L"SELECT /*+FIRST_ROWS*/ index_owner, index_name, inner_table_column AS "
                              L"fact_column_name, outer_table_owner AS join_table_owner, outer_table_name AS "
                              L"join_table_name, outer_table_column AS join_column_name FROM sys.dba_join_ind_columns "
                              L"WHERE inner_table_owner IN ('SCOTT')")
                      .rows,
                  expected)
            << code;
        EXPECT_EQ(run(*scott, L"SELECT index_type AS t, join_index AS j FROM user_indexes WHERE index_name = "
                              L"'SALES_CAT_BJX'")
                      .rows,
                  (Rows{{L"BITMAP", L"YES"}}));
        // The key column is a column of the joined table.
        EXPECT_EQ(run(*scott, L"SELECT table_name, column_name FROM user_ind_columns WHERE index_name = "
                              L"'SALES_CAT_BJX'")
                      .rows,
                  (Rows{{L"PRODUCTS", L"CATEGORY"}}));
    }
}

TEST_F(DictionaryTableKindsTest, theParseAllHarnessSelectsEveryColumnOfTheClusterViewsWhereItExists)
{
    expectEveryColumnSelectable({"DBA_CLUSTERS", "DBA_CLUSTER_HASH_EXPRESSIONS", "DBA_CLU_COLUMNS",
                                 "DBA_EXTERNAL_TABLES", "DBA_EXTERNAL_LOCATIONS", "DBA_XML_TABLES",
                                 "DBA_JOIN_IND_COLUMNS"});
    // The number is the first server type on which the statement prepares. Below it, ORA-00904,
    // the default, is expected where the table or view exists without the column, and ORA-00942
    // where the whole object is absent. For example, buffer_pool fails with 904 on type 4 and
    // prepares from 5, while a query on sys.ntab$ fails with 942 on type 4.
    expectRefusedBefore({
        {L"SELECT buffer_pool FROM sys.dba_clusters", 5},
        {L"SELECT single_table FROM user_clusters", 6},
        {L"SELECT c.degree, c.instances, c.flags FROM sys.clu$ c", 5},
        {L"SELECT access_parameters FROM all_external_tables", 9, 942},
        {L"SELECT directory_name FROM user_external_locations", 9, 942},
        {L"SELECT xt.param_clob FROM sys.external_tab$ xt", 9, 942},
        {L"SELECT storage_type FROM sys.dba_xml_tables", 10, 942},
        {L"SELECT parameters FROM user_indexes", 6},
        {L"SELECT outer_table_column FROM all_join_ind_columns", 9, 942},
        {L"SELECT ji.tab2col# FROM sys.jijoin$ ji", 9, 942},
        {L"SELECT n.ntab# FROM sys.ntab$ n", 5, 942},
    });
}

} // namespace
