// The bundled demo database as its users meet it: the logins, what each sees, and a dictionary whose catalog
// views agree with its base tables.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "dbi/Connection.h"
#include "dbi/SQLException.h"
#include "oraemu/demo/DemoDatabase.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

using namespace oraemu::test;
using oraemu::DemoDatabase;

namespace {

// Sets the library's home to the bundled databases before a test and again after it, so a test
// that works in another home does not leave its setting to the next one. The tests log on through
// as(), which keeps passwords out of their bodies.
class DictionaryDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness();
        OciLibrary::get().setHome(OciLibrary::databases().c_str());
    }
    void TearDown() override { OciLibrary::get().setHome(OciLibrary::databases().c_str()); }

    // Finds the password for user in the demo's own list of logins and connects with it. The
    // comparison is exact, so the name must be spelled as in that list. An unknown name throws
    // std::invalid_argument, which shows up as a mistake in the test and not as a failed logon.
    static ConnectionPtr as(const std::string& user, const std::string& database = "demo")
    {
        for (const DemoDatabase::Login& login : DemoDatabase::logins()) {
            if (login.user == user)
                return connect(database, widen(login.user), widen(login.password));
        }
        throw std::invalid_argument(user);
    }
};

TEST_F(DictionaryDemoTest, everyLoginLogsOnToTheDefaultDatabaseAndOnlyTheCaptureUserReadsTheDbaViews)
{
    for (const DemoDatabase::Login& login : DemoDatabase::logins()) {
        for (const std::string database : {"demo", ""}) {
            ConnectionPtr session = as(login.user, database);
            EXPECT_EQ(run(*session, L"SELECT user FROM dual").rows, (Rows{{widen(login.user)}})) << login.user;
            // The LIKE filter picks the database product out of the components listed, which
            // leaves a single row to compare with the version.
            EXPECT_EQ(run(*session, L"SELECT version FROM product_component_version WHERE product LIKE 'Oracle%'").rows,
                      (Rows{{L"10.2.0.4.0"}}));
            // The outcome carries the error code, so a refused query can be compared like a
            // result. Oracle answers 942, table or view does not exist, for an object the user may
            // not read; the DEMO login is the one expected to get 0.
            const Outcome dba = run(*session, L"SELECT count(*) FROM sys.dba_objects");
            EXPECT_EQ(dba.code, login.user == "DEMO" ? 0 : 942) << login.user;
        }
    }
    // Here the logon itself has to throw. Reaching the line after connect is a failure, and the
    // code must be 1017, Oracle's answer to an invalid user name or password, so that another
    // connection error does not pass for the refusal.
    try {
        connect("demo", L"HR", L"wrong");
        ADD_FAILURE() << "a wrong password logged on";
    } catch (const dbi::SQLException& error) {
        EXPECT_EQ(error.getErrorCode(), 1017);
    }
}

TEST_F(DictionaryDemoTest, eachLoginSeesItsOwnObjectsThroughTheUserViews)
{
    ConnectionPtr capture = as("DEMO");
    for (const DemoDatabase::Login& login : DemoDatabase::logins()) {
        ConnectionPtr session = as(login.user);
        const Rows own = run(*session, L"SELECT object_name, object_type, status FROM user_objects ORDER BY 1, 2").rows;
        // Compares two routes to the same objects: the login's own USER view, and the DBA view
        // read by the capture login and filtered by owner. Both queries sort by name and type
        // because Rows compare in order. No list of objects is fixed here, so the loop still holds
        // when the demo gains objects.
        EXPECT_EQ(own,
                  run(*capture, widen("SELECT object_name, object_type, status FROM sys.dba_objects WHERE owner = '" +
                                      login.user + "' ORDER BY 1, 2"))
                      .rows)
            << login.user;
        // Keeps the comparison above from passing on two empty results: the DEMO login must own
        // nothing, and the other logins must own at least one object.
        EXPECT_EQ(own.empty(), login.user == "DEMO") << login.user;
    }

    // The plain user owns synonyms and a view, and reads what it was granted: directly, through its role or
    // through PUBLIC.
    ConnectionPtr reports = as("REPORTS");
    // The order is by character code. DEPARTMENTS and DEPARTMENT_SALES part at the eleventh
    // character, and S comes before the underscore, so the synonym is first. The same rule puts
    // ORDERS before ORDER_LINES in the lists below.
    EXPECT_EQ(run(*reports, L"SELECT object_name, object_type FROM user_objects ORDER BY 1").rows,
              (Rows{{L"DEPARTMENTS", L"SYNONYM"},
                    {L"DEPARTMENT_SALES", L"VIEW"},
                    {L"EMPLOYEES", L"SYNONYM"},
                    {L"ORDERS", L"SYNONYM"}}));
    EXPECT_EQ(run(*reports, L"SELECT synonym_name, table_owner, table_name FROM user_synonyms ORDER BY 1").rows,
              (Rows{{L"DEPARTMENTS", L"HR", L"DEPARTMENTS"},
                    {L"EMPLOYEES", L"HR", L"EMPLOYEES"},
                    {L"ORDERS", L"SALES", L"ORDERS"}}));
    // A count returns one row even over an empty view, so "0" shows two things at once: the view
    // can be queried by the plain user, and it holds nothing of that user's.
    for (const wchar_t* view : {L"user_tables", L"user_indexes", L"user_constraints", L"user_sequences", L"user_source",
                                L"user_lobs", L"user_clusters", L"user_triggers"})
        EXPECT_EQ(run(*reports, std::wstring(L"SELECT count(*) FROM ") + view).rows, (Rows{{L"0"}})) << narrow(view);
    // The join needs no owner column, since both USER views are limited to the objects of the
    // session's user.
    EXPECT_EQ(run(*reports, L"SELECT v.view_name, c.comments FROM user_views v, user_tab_comments c WHERE "
                            L"c.table_name = v.view_name")
                  .rows,
              (Rows{{L"DEPARTMENT_SALES", L"Orders and their total per department of the sales rep."}}));
    // The six tables come from three kinds of grant, as the privileges below show: DEPARTMENTS,
    // EMPLOYEES and ORDERS are granted to REPORTS itself, CUSTOMERS and ORDER_LINES to the role
    // SALES_REPORTING, and PRODUCTS to PUBLIC. Tables without such a grant, such as JOB_HISTORY,
    // must not appear.
    EXPECT_EQ(run(*reports, L"SELECT owner, table_name FROM all_tables ORDER BY 1, 2").rows,
              (Rows{{L"HR", L"DEPARTMENTS"},
                    {L"HR", L"EMPLOYEES"},
                    {L"SALES", L"CUSTOMERS"},
                    {L"SALES", L"ORDERS"},
                    {L"SALES", L"ORDER_LINES"},
                    {L"SALES", L"PRODUCTS"}}));
    // Sorting by the third column, the table name, is enough for a fixed order because the eight
    // names differ. A second grant on one of these objects would need a further sort key.
    EXPECT_EQ(run(*reports, L"SELECT grantee, table_schema, table_name, privilege, grantable FROM all_tab_privs "
                            L"ORDER BY 3")
                  .rows,
              (Rows{{L"SALES_REPORTING", L"SALES", L"CUSTOMERS", L"SELECT", L"NO"},
                    {L"REPORTS", L"HR", L"DEPARTMENTS", L"SELECT", L"YES"},
                    {L"REPORTS", L"HR", L"EMPLOYEES", L"SELECT", L"YES"},
                    {L"SALES_REPORTING", L"HR", L"EMP_ADMIN", L"EXECUTE", L"NO"},
                    {L"SALES_REPORTING", L"HR", L"EMP_DETAILS_VIEW", L"SELECT", L"NO"},
                    {L"REPORTS", L"SALES", L"ORDERS", L"SELECT", L"YES"},
                    {L"SALES_REPORTING", L"SALES", L"ORDER_LINES", L"SELECT", L"NO"},
                    {L"PUBLIC", L"SALES", L"PRODUCTS", L"SELECT", L"NO"}}));
}

// Runs a table of queries as the capture login and compares the complete result of each, so an
// object added to the demo changes the expected rows of the spots that list its kind.
TEST_F(DictionaryDemoTest, theDemoHoldsEveryKindItPromises)
{
    // One fact about the demo: fact labels a failure, query proves it, and rows is the exact
    // expected result, with numbers as text and in the order in which the query returns them.
    struct Spot {
        const char* fact;
        const wchar_t* query;
        Rows rows;
    };
    // A database null reads as <null>, as for the iot_name of JOB_HISTORY. Some queries sort by a
    // column that is unique just for the present contents: the views are sorted by owner, which
    // fixes the order while an owner has one view. The constraint type C covers NOT NULL as well
    // as CHECK in Oracle, which matters when the six of EMPLOYEES are counted. The package counts
    // are source lines: 4 for the specification and 14 for the body.
    const Spot spots[] = {
        {"schemas and their default tablespaces",
         L"SELECT username, default_tablespace FROM sys.dba_users WHERE username <> 'SYS' ORDER BY 1",
         {{L"DEMO", L"USERS"}, {L"HR", L"USERS"}, {L"REPORTS", L"USERS"}, {L"SALES", L"SALES_DATA"}}},
        {"constraints of the employees",
         L"SELECT constraint_type, count(*) FROM sys.dba_constraints WHERE owner = 'HR' AND table_name = 'EMPLOYEES'"
         L" GROUP BY constraint_type ORDER BY 1",
         {{L"C", L"6"}, {L"P", L"1"}, {L"R", L"2"}, {L"U", L"1"}}},
        {"a check constraint",
         L"SELECT search_condition FROM sys.dba_constraints WHERE constraint_name = 'EMP_SALARY_MIN'",
         {{L"salary > 0"}}},
        {"foreign keys across the demo",
         L"SELECT c.table_name, c.constraint_name, r.table_name AS r_table, c.delete_rule FROM sys.dba_constraints c, "
         L"sys.dba_constraints r WHERE c.constraint_type = 'R' AND r.owner = c.r_owner AND r.constraint_name = "
         L"c.r_constraint_name ORDER BY 1, 2",
         {{L"DEPARTMENTS", L"DEPT_MGR_FK", L"EMPLOYEES", L"SET NULL"},
          {L"EMPLOYEES", L"EMP_DEPT_FK", L"DEPARTMENTS", L"NO ACTION"},
          {L"EMPLOYEES", L"EMP_MANAGER_FK", L"EMPLOYEES", L"NO ACTION"},
          {L"JOB_HISTORY", L"JHIST_DEPT_FK", L"DEPARTMENTS", L"NO ACTION"},
          {L"JOB_HISTORY", L"JHIST_EMP_FK", L"EMPLOYEES", L"NO ACTION"},
          {L"ORDERS", L"ORDERS_CUSTOMER_FK", L"CUSTOMERS", L"NO ACTION"},
          {L"ORDER_LINES", L"ORDER_LINES_ORDER_FK", L"ORDERS", L"CASCADE"},
          {L"ORDER_LINES", L"ORDER_LINES_PRODUCT_FK", L"PRODUCTS", L"NO ACTION"},
          {L"PRODUCT_PRICES", L"PRODUCT_PRICES_PRODUCT_FK", L"PRODUCTS", L"NO ACTION"}}},
        {"a function-based index",
         L"SELECT i.index_type, e.column_expression FROM sys.dba_indexes i, sys.dba_ind_expressions e WHERE "
         L"i.index_name = 'EMP_UPPER_NAME_IX' AND e.index_owner = i.owner AND e.index_name = i.index_name",
         {{L"FUNCTION-BASED NORMAL", L"UPPER(\"LAST_NAME\")"}}},
        {"an index-organised table with an overflow segment",
         L"SELECT table_name, iot_type, iot_name FROM sys.dba_tables WHERE owner = 'HR' AND iot_type IS NOT NULL "
         L"ORDER BY 2",
         {{L"JOB_HISTORY", L"IOT", L"<null>"}, {L"SYS_IOT_OVER_%", L"IOT_OVERFLOW", L"JOB_HISTORY"}}},
        {"a global temporary table",
         L"SELECT table_name, temporary, duration FROM sys.dba_tables WHERE temporary = 'Y'",
         {{L"CART_ITEMS", L"Y", L"SYS$TRANSACTION"}}},
        {"a hash cluster with two tables",
         L"SELECT c.cluster_name, c.cluster_type, t.table_name FROM sys.dba_clusters c, sys.dba_tables t WHERE "
         L"t.owner = c.owner AND t.cluster_name = c.cluster_name ORDER BY 3",
         {{L"PRODUCT_CLUSTER", L"HASH", L"PRODUCTS"}, {L"PRODUCT_CLUSTER", L"HASH", L"PRODUCT_PRICES"}}},
        {"a CLOB", L"SELECT owner, table_name, column_name FROM sys.dba_lobs", {{L"SALES", L"CUSTOMERS", L"NOTES"}}},
        {"a partitioned table and its local index",
         L"SELECT table_name, partitioned FROM sys.dba_tables WHERE partitioned = 'YES' UNION ALL SELECT index_name, "
         L"partitioned FROM sys.dba_indexes WHERE partitioned = 'YES'",
         {{L"ORDERS", L"YES"}, {L"ORDERS_DATE_IX", L"YES"}}},
        {"views",
         L"SELECT owner, view_name FROM sys.dba_views ORDER BY 1",
         {{L"HR", L"EMP_DETAILS_VIEW"}, {L"REPORTS", L"DEPARTMENT_SALES"}}},
        {"sequences",
         L"SELECT sequence_owner, sequence_name, last_number FROM sys.dba_sequences ORDER BY 1",
         {{L"HR", L"EMPLOYEES_SEQ", L"207"}, {L"SALES", L"ORDERS_SEQ", L"1041"}}},
        {"a package with its body",
         L"SELECT type, count(*) FROM sys.dba_source WHERE owner = 'HR' AND name = 'EMP_ADMIN' GROUP BY type "
         L"ORDER BY 1",
         {{L"PACKAGE", L"4"}, {L"PACKAGE BODY", L"14"}}},
        {"comments",
         L"SELECT table_name, comments FROM sys.dba_tab_comments WHERE owner = 'HR' AND comments IS NOT NULL "
         L"ORDER BY 1",
         {{L"DEPARTMENTS", L"Departments of the company, each with an optional manager."},
          {L"EMPLOYEES", L"Employees, their jobs and salaries."},
          {L"EMP_DETAILS_VIEW", L"Employees with their department."},
          {L"JOB_HISTORY", L"Jobs an employee held before the current one."}}},
        {"a public synonym and a private link",
         L"SELECT owner, synonym_name, table_owner, table_name FROM sys.dba_synonyms WHERE owner = 'PUBLIC' UNION ALL "
         L"SELECT owner, db_link, username, host FROM sys.dba_db_links",
         {{L"PUBLIC", L"PRODUCTS", L"SALES", L"PRODUCTS"},
          {L"SALES", L"WAREHOUSE.DEMO", L"WAREHOUSE", L"warehouse.demo:1521/stock"}}},
        {"a directory",
         L"SELECT directory_name, directory_path FROM sys.dba_directories",
         {{L"DEMO_EXPORT_DIR", L"/var/tmp/demo_export"}}},
        {"a role", L"SELECT role FROM sys.dba_roles WHERE role = 'SALES_REPORTING'", {{L"SALES_REPORTING"}}},
        {"a row trigger with UPDATE OF and WHEN",
         L"SELECT t.trigger_name, t.trigger_type, t.triggering_event, t.table_name, t.when_clause, t.status, "
         L"c.column_name FROM sys.dba_triggers t, sys.dba_trigger_cols c WHERE c.trigger_owner = t.owner AND "
         L"c.trigger_name = t.trigger_name",
         {{L"EMP_SALARY_CHECK", L"BEFORE EACH ROW", L"UPDATE", L"EMPLOYEES", L"new.salary > old.salary * 1.5",
           L"ENABLED", L"SALARY"}}},
        {"a materialized view",
         L"SELECT s.name, s.master_owner, s.master, s.type, s.refresh_method, c.comments FROM sys.dba_snapshots s, "
         L"sys.dba_tab_comments c WHERE c.owner = s.owner AND c.table_name = s.table_name",
         {{L"CUSTOMER_TOTALS", L"SALES", L"ORDERS", L"COMPLETE", L"AGGREGATE",
           L"Order count and total per customer."}}},
        {"the partitions of the orders",
         L"SELECT table_name, partition_name, partition_position, tablespace_name FROM sys.dba_tab_partitions "
         L"ORDER BY 3",
         {{L"ORDERS", L"ORDERS_2009", L"1", L"SALES_DATA"},
          {L"ORDERS", L"ORDERS_2010", L"2", L"SALES_DATA"},
          {L"ORDERS", L"ORDERS_LATER", L"3", L"SALES_DATA"}}},
        {"the local index",
         L"SELECT i.index_name, i.partitioning_type, i.locality, i.alignment, p.partition_name, p.status FROM "
         L"sys.dba_part_indexes i, sys.dba_ind_partitions p WHERE p.index_owner = i.owner AND p.index_name = "
         L"i.index_name ORDER BY p.partition_position",
         {{L"ORDERS_DATE_IX", L"RANGE", L"LOCAL", L"PREFIXED", L"ORDERS_2009", L"USABLE"},
          {L"ORDERS_DATE_IX", L"RANGE", L"LOCAL", L"PREFIXED", L"ORDERS_2010", L"USABLE"},
          {L"ORDERS_DATE_IX", L"RANGE", L"LOCAL", L"PREFIXED", L"ORDERS_LATER", L"USABLE"}}},
        {"dependencies of the plain user's view",
         L"SELECT name, type, referenced_owner, referenced_name, referenced_type, dependency_type FROM "
         L"sys.dba_dependencies WHERE owner = 'REPORTS' ORDER BY 4",
         {{L"DEPARTMENT_SALES", L"VIEW", L"HR", L"DEPARTMENTS", L"TABLE", L"HARD"},
          {L"DEPARTMENT_SALES", L"VIEW", L"HR", L"EMPLOYEES", L"TABLE", L"HARD"},
          {L"DEPARTMENT_SALES", L"VIEW", L"SALES", L"ORDERS", L"TABLE", L"HARD"}}},
        {"object grants, with the grant option, to a role and to PUBLIC",
         L"SELECT grantee, owner, table_name, privilege, grantable FROM sys.dba_tab_privs ORDER BY 1, 3",
         {{L"PUBLIC", L"SALES", L"PRODUCTS", L"SELECT", L"NO"},
          {L"REPORTS", L"HR", L"DEPARTMENTS", L"SELECT", L"YES"},
          {L"REPORTS", L"HR", L"EMPLOYEES", L"SELECT", L"YES"},
          {L"REPORTS", L"SALES", L"ORDERS", L"SELECT", L"YES"},
          {L"SALES_REPORTING", L"SALES", L"CUSTOMERS", L"SELECT", L"NO"},
          {L"SALES_REPORTING", L"HR", L"EMP_ADMIN", L"EXECUTE", L"NO"},
          {L"SALES_REPORTING", L"HR", L"EMP_DETAILS_VIEW", L"SELECT", L"NO"},
          {L"SALES_REPORTING", L"SALES", L"ORDER_LINES", L"SELECT", L"NO"}}},
    };
    ConnectionPtr capture = as("DEMO");
    for (const Spot& spot : spots) {
        // A query that fails comes back as a code with an offset, and the check does not stop the
        // loop, so one run reports all the spots that fail.
        Outcome outcome = run(*capture, spot.query);
        EXPECT_EQ(outcome.code, 0) << spot.fact << " at " << outcome.offset;
        // A reference, so that the names rewritten below are the ones compared with the expected
        // rows.
        Rows& rows = outcome.rows;
        // Generated names carry object numbers.
        for (auto& row : rows) {
            // rfind with position 0 matches at the start of the string alone, which makes it a
            // prefix test. A name such as SYS_IOT_OVER_5123 becomes SYS_IOT_OVER_%, the form used
            // in the expected rows. Just the first column is rewritten, so a spot that shows a
            // generated name must select it first. The query for it sorts by iot_type, so the
            // changing number does not affect the order.
            if (row[0].rfind(L"SYS_IOT_OVER_", 0) == 0)
                row[0] = L"SYS_IOT_OVER_%";
        }
        EXPECT_EQ(rows, spot.rows) << spot.fact;
    }
}

// Checks the object counts in both directions: a type reported by the catalog view must have an
// entry in the map and the same count, and an entry in the map must turn up among the reported
// types. Packages are counted by distinct object number because source$ has a row per line: the 4
// + 14 lines of EMP_ADMIN make one PACKAGE and one PACKAGE BODY, told apart by type# 9 and 11.
TEST_F(DictionaryDemoTest, theObjectCountsPerTypeAgreeWithTheBaseTables)
{
    // Every object type the demo holds, with the base-table rows that make one.
    const std::map<std::wstring, std::wstring> base = {
        {L"TABLE", L"SELECT count(*) FROM sys.tab$"},
        {L"INDEX", L"SELECT count(*) FROM sys.ind$"},
        {L"CLUSTER", L"SELECT count(*) FROM sys.clu$"},
        {L"LOB", L"SELECT count(*) FROM sys.lob$"},
        {L"VIEW", L"SELECT count(*) FROM sys.view$"},
        {L"SEQUENCE", L"SELECT count(*) FROM sys.seq$"},
        {L"SYNONYM", L"SELECT count(*) FROM sys.syn$"},
        {L"DIRECTORY", L"SELECT count(*) FROM sys.dir$"},
        {L"PACKAGE",
         L"SELECT count(DISTINCT s.obj#) FROM sys.source$ s, sys.obj$ o WHERE o.obj# = s.obj# AND o.type# = 9"},
        {L"PACKAGE BODY",
         L"SELECT count(DISTINCT s.obj#) FROM sys.source$ s, sys.obj$ o WHERE o.obj# = s.obj# AND o.type# = 11"},
        {L"TRIGGER", L"SELECT count(*) FROM sys.trigger$"},
        {L"MATERIALIZED VIEW", L"SELECT count(*) FROM sys.dba_snapshots"},
        {L"TABLE PARTITION", L"SELECT count(*) FROM sys.dba_tab_partitions"},
        {L"INDEX PARTITION", L"SELECT count(*) FROM sys.indpart$"},
    };
    ConnectionPtr capture = as("DEMO");
    const Rows counts = run(*capture, L"SELECT object_type, count(*) FROM sys.dba_objects GROUP BY object_type").rows;
    // Collects the types the view reports, for the last loop; a kind that is missing from the view
    // has no row here and would otherwise go unnoticed.
    std::set<std::wstring> types;
    for (const auto& row : counts) {
        types.insert(row[0]);
        const auto found = base.find(row[0]);
        // A new object type in the demo ends up here until it gets an entry in the map. The
        // continue is needed because found must not be dereferenced at the end of the map.
        if (found == base.end()) {
            ADD_FAILURE() << "no base table for " << narrow(row[0]);
            continue;
        }
        // row[1] is the count as text, and the base query returns its count as text too, so the
        // two compare without conversion.
        EXPECT_EQ(run(*capture, found->second).rows, (Rows{{row[1]}})) << narrow(row[0]);
    }
    // Each kind is there at least once.
    for (const auto& [type, query] : base)
        EXPECT_EQ(types.count(type), 1u) << narrow(type);
}

TEST_F(DictionaryDemoTest, theTablesAndViewsAnswerQueriesWithoutRows)
{
    // Each owner's tables (an overflow segment is no table to query) and views, the plain user's through its
    // synonyms and view, and the capture login's of every schema.
    struct Reader {
        // The login to use, with a query that yields in its first column the names to select from.
        const char* user;
        const wchar_t* objects;
    };
    // The first three readers get bare names, which resolve in their own schema; for REPORTS they
    // lead through its synonyms to tables of HR and SALES. DEMO owns no tables, so its query joins
    // owner and name, as in HR.EMPLOYEES. The iot_type condition is missing for SALES because the
    // overflow segment belongs to HR.
    const Reader readers[] = {
        {"HR", L"SELECT table_name FROM user_tables WHERE iot_type IS NULL OR iot_type = 'IOT' UNION ALL "
               L"SELECT view_name FROM user_views"},
        {"SALES", L"SELECT table_name FROM user_tables UNION ALL SELECT view_name FROM user_views"},
        {"REPORTS", L"SELECT synonym_name FROM user_synonyms UNION ALL SELECT view_name FROM user_views"},
        {"DEMO", L"SELECT owner || '.' || table_name FROM sys.dba_tables WHERE owner IN ('HR', 'SALES') AND "
                 L"(iot_type IS NULL OR iot_type = 'IOT')"},
    };
    for (const Reader& reader : readers) {
        ConnectionPtr session = as(reader.user);
        const Rows objects = run(*session, reader.objects).rows;
        // With no names the loop below would check nothing and still pass.
        EXPECT_FALSE(objects.empty()) << reader.user;
        for (const auto& object : objects) {
            // The name goes into the statement unquoted, which works while the demo's names are
            // plain upper-case identifiers.
            const Outcome outcome = run(*session, L"SELECT count(*) FROM " + object[0]);
            EXPECT_EQ(outcome.code, 0) << reader.user << " " << narrow(object[0]);
            // The demo has definitions but no rows, so a count of 0 is the right answer. The code
            // is checked separately to tell an empty table from a failed query.
            EXPECT_EQ(outcome.rows, (Rows{{L"0"}})) << reader.user << " " << narrow(object[0]);
        }
    }
    // Others' rows stay closed to a user without a grant, as on a server.
    EXPECT_EQ(run(*as("HR"), L"SELECT * FROM sales.customers").code, 942);
}

TEST_F(DictionaryDemoTest, theTablesCheckTheirRowsAndFillTheirDefaults)
{
    // The test above expects these tables to be empty, so the inserts need a home of their own. It
    // has to be in place before the logon, and being declared first it is also destroyed after the
    // session.
    const ScratchHome home("demo");
    ConnectionPtr hr = as("HR");
    // Department 10 has to come first: the employee below refers to it through the foreign key
    // EMP_DEPT_FK.
    EXPECT_EQ(exec(*hr, L"INSERT INTO departments (department_id, department_name) VALUES (10, 'Sales')"), 0);
    // Leaves out hire_date on purpose; the count that follows finds the row only if the column's
    // default has filled it.
    EXPECT_EQ(exec(*hr, L"INSERT INTO employees (employee_id, last_name, email, job_id, department_id) "
                        L"VALUES (1, 'King', 'SKING', 'AD_PRES', 10)"),
              0);
    EXPECT_EQ(run(*hr, L"SELECT count(*) FROM employees WHERE hire_date IS NOT NULL").rows, (Rows{{L"1"}}));
    // Three refusals, each with its own Oracle error: 1400 for the missing department_name, 1 for
    // the repeated key 10, and 2291 for an employee whose department 99 has no parent row.
    EXPECT_EQ(exec(*hr, L"INSERT INTO departments (department_id) VALUES (20)"), 1400);
    EXPECT_EQ(exec(*hr, L"INSERT INTO departments (department_id, department_name) VALUES (10, 'Again')"), 1);
    // The employee number and the email differ from those of the first employee, so no unique key
    // gets in the way and the foreign key is what refuses the row.
    EXPECT_EQ(exec(*hr, L"INSERT INTO employees (employee_id, last_name, email, job_id, department_id) "
                        L"VALUES (2, 'Kochhar', 'NKOCHHAR', 'AD_VP', 99)"),
              2291);
    // One row shows that the view joins the employee to department 10, and that the refused insert
    // left nothing behind.
    EXPECT_EQ(run(*hr, L"SELECT count(*) FROM emp_details_view").rows, (Rows{{L"1"}}));
}

} // namespace
