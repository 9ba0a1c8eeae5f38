/*
 * Builds a demo database file with the schemas HR, SALES and REPORTS and a capture login. The add
 * functions describe objects to a DictionaryBuilder and also collect tables, views and synonyms in
 * a Stored list. Once the dictionary is committed, writeStoredObjects() opens the same file as a
 * session and makes the SQLite tables, triggers and views from that list. All of this happens in a
 * side file, which write() renames to the output at the end. Later steps refer to objects of
 * earlier ones, so the order of the calls in write() matters.
 */
#include "oraemu/demo/DemoDatabase.h"

#include "oraemu/ConstraintTriggers.h"
#include "oraemu/OraError.h"
#include "oraemu/Session.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace oraemu {

namespace {

using B = DictionaryBuilder;

constexpr const char* kCapture = "DEMO";
constexpr const char* kHr = "HR";
constexpr const char* kSales = "SALES";
constexpr const char* kReports = "REPORTS";

/// The yearly partitions of the orders and their bounds, as the server writes them.
const std::pair<const char*, const char*> kOrderPartitions[] = {
    {"ORDERS_2009", "TO_DATE(' 2010-01-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS', 'NLS_CALENDAR=GREGORIAN')"},
    {"ORDERS_2010", "TO_DATE(' 2011-01-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS', 'NLS_CALENDAR=GREGORIAN')"},
    {"ORDERS_LATER", "MAXVALUE"},
};

// The reference points into the static list of logins() and stays valid. An account that
// addAccounts() creates must be in that list, or building the demo stops with this exception.
const std::string& passwordOf(const std::string& user)
{
    for (const DemoDatabase::Login& login : DemoDatabase::logins()) {
        if (login.user == user)
            return login.password;
    }
    throw std::invalid_argument("no demo login " + user);
}

// type and defaultText are Oracle text that createTableText() copies unchanged, so a string
// default brings its own quotes: "'NEW'" for the status of an order. An empty default means that
// there is none.
B::Column column(const char* name, const char* type, bool nullable = true, const char* defaultText = "")
{
    return {name, type, nullable, defaultText, false};
}

// Gives a plain table; callers set kind, partitioning or cluster on the result before they pass it
// to addTable().
B::Table table(const char* owner, const char* name, std::vector<B::Column> columns)
{
    B::Table result;
    result.owner = owner;
    result.name = name;
    result.columns = std::move(columns);
    return result;
}

// Fills what all kinds of constraint share. foreignKey() and check() add their own fields to the
// result; key() uses it as it is.
B::Constraint constraintOf(const char* owner, const char* table, const char* name, B::ConstraintKind kind,
                           std::vector<std::string> columns)
{
    B::Constraint constraint;
    constraint.owner = owner;
    constraint.table = table;
    constraint.name = name;
    constraint.kind = kind;
    constraint.columns = std::move(columns);
    return constraint;
}

void key(B& builder, const char* owner, const char* table, const char* name, B::ConstraintKind kind,
         std::vector<std::string> columns)
{
    builder.addConstraint(constraintOf(owner, table, name, kind, std::move(columns)));
}

// refName is the name of the parent's key constraint, not of its table: "DEPT_ID_PK" stands for
// DEPARTMENTS. The parent is taken to be in the same schema, as refOwner is set to owner.
void foreignKey(B& builder, const char* owner, const char* table, const char* name, std::vector<std::string> columns,
                const char* refName, B::DeleteRule rule = B::DeleteRule::NoAction)
{
    B::Constraint constraint = constraintOf(owner, table, name, B::ConstraintKind::Foreign, std::move(columns));
    constraint.refOwner = owner;
    constraint.refName = refName;
    constraint.deleteRule = rule;
    builder.addConstraint(constraint);
}

// The columns are listed by hand beside the condition, which is not parsed here; a change to one
// must be carried into the other.
void check(B& builder, const char* owner, const char* table, const char* name, const char* condition,
           std::vector<std::string> columns)
{
    B::Constraint constraint = constraintOf(owner, table, name, B::ConstraintKind::Check, std::move(columns));
    constraint.condition = condition;
    builder.addConstraint(constraint);
}

// The index and its table get the same owner; an index on another schema's table would need
// tableOwner set afterwards.
B::Index index(const char* owner, const char* name, const char* table, std::vector<B::IndexColumn> columns)
{
    B::Index result;
    result.owner = owner;
    result.name = name;
    result.tableOwner = owner;
    result.table = table;
    result.columns = std::move(columns);
    return result;
}

// Creates the tablespaces and roles first, then the accounts that name them. SALES_REPORTING is
// not among these roles: addGrants() makes it together with its grants.
void addAccounts(B& builder)
{
    builder.addTablespace({"SYSTEM", true, B::Allocation::System});
    builder.addTablespace({"USERS", true, B::Allocation::System, true});
    builder.addTablespace({"SALES_DATA", true, B::Allocation::Uniform, true});
    builder.addTablespace({"TEMP", true, B::Allocation::Uniform, false, 8192, B::Contents::Temporary});
    builder.addRole("CONNECT", {"CREATE SESSION"});
    builder.addRole("RESOURCE", {"CREATE TABLE", "CREATE CLUSTER", "CREATE SEQUENCE", "CREATE PROCEDURE",
                                 "CREATE TRIGGER", "CREATE TYPE"});
    builder.addRole("SELECT_CATALOG_ROLE");
    // The capture login reads every schema's rows too, as the unload queries of an archive do.
    builder.addUser(
        {kCapture, passwordOf(kCapture), "USERS", "TEMP", {"SELECT ANY DICTIONARY", "SELECT ANY TABLE"}, {"CONNECT"}});
    builder.addUser({kHr, passwordOf(kHr), "USERS", "TEMP", {"CREATE VIEW"}, {"CONNECT", "RESOURCE"}});
    builder.addUser({kSales,
                     passwordOf(kSales),
                     "SALES_DATA",
                     "TEMP",
                     {"CREATE VIEW", "CREATE MATERIALIZED VIEW", "CREATE DATABASE LINK"},
                     {"CONNECT", "RESOURCE"}});
    builder.addUser({kReports, passwordOf(kReports), "USERS", "TEMP", {"CREATE VIEW", "CREATE SYNONYM"}, {"CONNECT"}});
}

/// The tables, views and synonyms of the demo as they were described, whose stored forms are made once the
/// dictionary holds them all.
struct Stored {
    struct View {
        std::string owner;
        std::string name;
        std::string text;
    };
    struct Synonym {
        std::string owner;
        std::string name;
        std::string tableOwner;
        std::string tableName;
    };
    // Kept in the order of description, which is also the order in which the stored tables are
    // made.
    std::vector<B::Table> tables;
    std::vector<View> views;
    std::vector<Synonym> synonyms;
};

// Describes the table in the dictionary and keeps a copy for the stored form. Calling
// builder.addTable() alone would leave a table that the dictionary lists but no query can read.
// The copy is taken now, so the description must be complete, though constraints may follow
// because they are read from the dictionary later.
void addTable(B& builder, Stored& stored, const B::Table& table)
{
    builder.addTable(table);
    stored.tables.push_back(table);
}

// The synonym goes to two places, the dictionary's rows and the list from which
// writeStoredObjects() fills the emulator's own table of synonyms; name resolution uses the
// latter.
void addSynonym(B& builder, Stored& stored, const char* owner, const char* name, const char* tableOwner,
                const char* tableName)
{
    builder.addSynonym(owner, name, tableOwner, tableName);
    stored.synonyms.push_back({owner, name, tableOwner, tableName});
}

// The text is the bare query; writeStoredObjects() puts CREATE VIEW in front of it. Unqualified
// names in it are resolved in the schema of the view's owner.
void addView(B& builder, Stored& stored, const char* owner, const char* name, const char* text)
{
    builder.addView(owner, name, text);
    stored.views.push_back({owner, name, text});
}

// Describes the HR schema. Tables and their keys come before the foreign keys that name those
// keys, and the view, package and trigger follow the tables they use.
void addHr(B& builder, Stored& stored)
{
    addTable(builder, stored,
             table(kHr, "DEPARTMENTS",
                   {column("DEPARTMENT_ID", "NUMBER(4)", false), column("DEPARTMENT_NAME", "VARCHAR2(30)", false),
                    column("MANAGER_ID", "NUMBER(6)"), column("LOCATION", "VARCHAR2(30)")}));
    key(builder, kHr, "DEPARTMENTS", "DEPT_ID_PK", B::ConstraintKind::Primary, {"DEPARTMENT_ID"});
    key(builder, kHr, "DEPARTMENTS", "DEPT_NAME_UK", B::ConstraintKind::Unique, {"DEPARTMENT_NAME"});

    addTable(builder, stored,
             table(kHr, "EMPLOYEES",
                   {column("EMPLOYEE_ID", "NUMBER(6)", false), column("FIRST_NAME", "VARCHAR2(20)"),
                    column("LAST_NAME", "VARCHAR2(25)", false), column("EMAIL", "VARCHAR2(25)", false),
                    column("HIRE_DATE", "DATE", false, "SYSDATE"), column("JOB_ID", "VARCHAR2(10)", false),
                    column("SALARY", "NUMBER(8,2)"), column("COMMISSION_PCT", "NUMBER(2,2)"),
                    column("MANAGER_ID", "NUMBER(6)"), column("DEPARTMENT_ID", "NUMBER(4)")}));
    key(builder, kHr, "EMPLOYEES", "EMP_EMP_ID_PK", B::ConstraintKind::Primary, {"EMPLOYEE_ID"});
    key(builder, kHr, "EMPLOYEES", "EMP_EMAIL_UK", B::ConstraintKind::Unique, {"EMAIL"});
    check(builder, kHr, "EMPLOYEES", "EMP_SALARY_MIN", "salary > 0", {"SALARY"});
    foreignKey(builder, kHr, "EMPLOYEES", "EMP_DEPT_FK", {"DEPARTMENT_ID"}, "DEPT_ID_PK");
    foreignKey(builder, kHr, "EMPLOYEES", "EMP_MANAGER_FK", {"MANAGER_ID"}, "EMP_EMP_ID_PK");
    // DEPARTMENTS and EMPLOYEES refer to each other, so this one waits until the key of EMPLOYEES
    // has been described. Deleting a manager empties MANAGER_ID in the department instead of being
    // refused.
    foreignKey(builder, kHr, "DEPARTMENTS", "DEPT_MGR_FK", {"MANAGER_ID"}, "EMP_EMP_ID_PK", B::DeleteRule::SetNull);
    builder.addIndex(index(kHr, "EMP_DEPARTMENT_IX", "EMPLOYEES", {{"DEPARTMENT_ID", {}, false, {}}}));
    // An index column is given either by name, as in the index above, or with an empty name and an
    // expression, as here.
    builder.addIndex(index(kHr, "EMP_UPPER_NAME_IX", "EMPLOYEES", {{{}, "UPPER(\"LAST_NAME\")", false, {}}}));

    // Index-organised: the key and the job stay in the index, the rest overflows.
    B::Table history = table(kHr, "JOB_HISTORY",
                             {column("EMPLOYEE_ID", "NUMBER(6)", false), column("START_DATE", "DATE", false),
                              column("JOB_ID", "VARCHAR2(10)", false), column("END_DATE", "DATE", false),
                              column("DEPARTMENT_ID", "NUMBER(4)")});
    history.kind = B::TableKind::IndexOrganized;
    history.overflow = B::Segment{};
    addTable(builder, stored, history);
    // The index has the name of the primary key constraint below; the two describe one structure,
    // so a rename must change both.
    B::Index top = index(kHr, "JHIST_EMP_ID_ST_DATE_PK", "JOB_HISTORY",
                         {{"EMPLOYEE_ID", {}, false, {}}, {"START_DATE", {}, false, {}}});
    top.kind = B::IndexKind::IotTop;
    top.unique = true;
    // Counted from one, the third column is JOB_ID, the last that stays in the index; END_DATE and
    // DEPARTMENT_ID go to the overflow segment.
    top.includeColumn = 3;
    builder.addIndex(top);
    key(builder, kHr, "JOB_HISTORY", "JHIST_EMP_ID_ST_DATE_PK", B::ConstraintKind::Primary,
        {"EMPLOYEE_ID", "START_DATE"});
    // The comparison is strict, so a job that ends at the very moment it starts is refused.
    check(builder, kHr, "JOB_HISTORY", "JHIST_DATE_INTERVAL", "end_date > start_date", {"START_DATE", "END_DATE"});
    foreignKey(builder, kHr, "JOB_HISTORY", "JHIST_EMP_FK", {"EMPLOYEE_ID"}, "EMP_EMP_ID_PK");
    foreignKey(builder, kHr, "JOB_HISTORY", "JHIST_DEPT_FK", {"DEPARTMENT_ID"}, "DEPT_ID_PK");

    // The join is an inner one: an employee without a department does not appear in the view.
    addView(builder, stored, kHr, "EMP_DETAILS_VIEW",
            "SELECT e.employee_id, e.first_name, e.last_name, e.job_id, e.salary, d.department_id, "
            "d.department_name, d.location FROM employees e, departments d "
            "WHERE e.department_id = d.department_id");
    B::Sequence sequence;
    sequence.owner = kHr;
    sequence.name = "EMPLOYEES_SEQ";
    sequence.minValue = "1";
    // Sequence numbers are passed as text because this limit has 28 digits, while a 64-bit integer
    // holds at most 19.
    sequence.maxValue = "9999999999999999999999999999";
    sequence.incrementBy = "1";
    sequence.cache = 0;
    sequence.lastNumber = "207";
    builder.addSequence(sequence);

    // The source is a list of lines in which all but the last keep their newline. It starts at
    // PACKAGE, without the CREATE OR REPLACE of a script.
    builder.addProgramUnit(
        kHr, "EMP_ADMIN", B::UnitKind::Package,
        {"PACKAGE emp_admin AS\n", "  PROCEDURE raise_salary(p_employee_id IN NUMBER, p_percent IN NUMBER);\n",
         "  FUNCTION department_size(p_department_id IN NUMBER) RETURN NUMBER;\n", "END emp_admin;"});
    // The body has the same owner and name as the specification above; the unit kind is what
    // separates them. Its procedure and function headings must agree with those declared there.
    builder.addProgramUnit(
        kHr, "EMP_ADMIN", B::UnitKind::PackageBody,
        {"PACKAGE BODY emp_admin AS\n", "  PROCEDURE raise_salary(p_employee_id IN NUMBER, p_percent IN NUMBER) IS\n",
         "  BEGIN\n", "    UPDATE employees SET salary = salary * (1 + p_percent / 100)\n",
         "     WHERE employee_id = p_employee_id;\n", "  END raise_salary;\n", "\n",
         "  FUNCTION department_size(p_department_id IN NUMBER) RETURN NUMBER IS\n", "    v_count NUMBER;\n",
         "  BEGIN\n", "    SELECT count(*) INTO v_count FROM employees WHERE department_id = p_department_id;\n",
         "    RETURN v_count;\n", "  END department_size;\n", "END emp_admin;"});

    B::Trigger raise;
    raise.owner = kHr;
    raise.name = "EMP_SALARY_CHECK";
    raise.baseName = "EMPLOYEES";
    raise.timing = B::TriggerTiming::Before;
    raise.eachRow = true;
    raise.events = {"UPDATE"};
    raise.updateColumns = {"SALARY"};
    // A raise from 4000 to 6000 is exactly one and a half times and passes; 6001 raises the error.
    // If the old or new salary is NULL the condition is not true, and the body does not run.
    raise.when = "new.salary > old.salary * 1.5";
    raise.body = "BEGIN\n"
                 "  raise_application_error(-20001, 'A raise above half the salary needs approval');\n"
                 "END;";
    builder.addTrigger(raise);

    // An empty column name makes it a comment on the table or view itself.
    builder.addComment(kHr, "DEPARTMENTS", {}, "Departments of the company, each with an optional manager.");
    builder.addComment(kHr, "EMPLOYEES", {}, "Employees, their jobs and salaries.");
    builder.addComment(kHr, "EMPLOYEES", "SALARY", "Monthly salary; must be greater than zero.");
    builder.addComment(kHr, "EMPLOYEES", "MANAGER_ID", "The employee's manager, an employee too.");
    builder.addComment(kHr, "JOB_HISTORY", {}, "Jobs an employee held before the current one.");
    builder.addComment(kHr, "EMP_DETAILS_VIEW", {}, "Employees with their department.");
}

// Describes the SALES schema. PRODUCTS comes after ORDER_LINES, which is why one foreign key of
// ORDER_LINES is added further down than the rest.
void addSales(B& builder, Stored& stored)
{
    addTable(builder, stored,
             table(kSales, "CUSTOMERS",
                   {column("CUSTOMER_ID", "NUMBER(8)", false), column("NAME", "VARCHAR2(60)", false),
                    column("EMAIL", "VARCHAR2(80)"), column("CREDIT_LIMIT", "NUMBER(9,2)"), column("NOTES", "CLOB")}));
    key(builder, kSales, "CUSTOMERS", "CUSTOMERS_PK", B::ConstraintKind::Primary, {"CUSTOMER_ID"});
    // The CLOB column gets a storage description of its own beside the column entry, and both must
    // name the same column.
    B::Lob notes;
    notes.owner = kSales;
    notes.table = "CUSTOMERS";
    notes.column = "NOTES";
    notes.cache = B::LobCache::CacheReads;
    builder.addLob(notes);

    B::Table orders = table(kSales, "ORDERS",
                            {column("ORDER_ID", "NUMBER(10)", false), column("CUSTOMER_ID", "NUMBER(8)", false),
                             column("ORDER_DATE", "DATE", false), column("STATUS", "VARCHAR2(10)", true, "'NEW'"),
                             column("SALES_REP_ID", "NUMBER(6)"), column("TOTAL", "NUMBER(12,2)")});
    // Set before addTable(), which takes its copy there; the partitions themselves follow in a
    // separate call once the table is known.
    orders.partitioned = true;
    addTable(builder, stored, orders);
    const auto yearly = [](const std::string& name, const std::string& bound) {
        B::TablePartition partition;
        partition.name = name;
        partition.highValue = bound;
        return partition;
    };
    B::TablePartitioning byYear;
    byYear.object.method = B::PartitionMethod::Range;
    byYear.object.keyColumns = {"ORDER_DATE"};
    byYear.object.defaults.tablespace = "SALES_DATA";
    // The bounds are exclusive and must rise, with MAXVALUE last. An order of 2010-12-31 falls
    // into ORDERS_2010, one of 2011-01-01 00:00:00 into ORDERS_LATER, and ORDERS_2009 takes
    // everything before 2010, earlier years included.
    for (const auto& [name, bound] : kOrderPartitions)
        byYear.partitions.push_back(yearly(name, bound));
    builder.addTablePartitioning(kSales, "ORDERS", byYear);
    key(builder, kSales, "ORDERS", "ORDERS_PK", B::ConstraintKind::Primary, {"ORDER_ID"});
    // The default 'NEW' must stay in this list, or an order inserted without a status would be
    // refused. A NULL status passes, since a check rejects a row only when its condition is false.
    check(builder, kSales, "ORDERS", "ORDERS_STATUS_CK", "status IN ('NEW', 'SHIPPED', 'CANCELLED')", {"STATUS"});
    foreignKey(builder, kSales, "ORDERS", "ORDERS_CUSTOMER_FK", {"CUSTOMER_ID"}, "CUSTOMERS_PK");
    B::Index byDate = index(kSales, "ORDERS_DATE_IX", "ORDERS", {{"ORDER_DATE", {}, false, {}}});
    byDate.partitioned = true;
    builder.addIndex(byDate);
    B::PartitioningObject local;
    local.method = B::PartitionMethod::Range;
    local.keyColumns = {"ORDER_DATE"};
    // A local index is divided as its table is. It counts as prefixed because its leading column,
    // ORDER_DATE, is also the partition key.
    local.local = true;
    local.prefixed = true;
    local.defaults.tablespace = "SALES_DATA";
    std::vector<B::IndexPartition> localPartitions;
    // The same array as for the table, so names and bounds of both stay in step when a year is
    // added.
    for (const auto& [name, bound] : kOrderPartitions) {
        B::IndexPartition partition;
        partition.name = name;
        partition.highValue = bound;
        localPartitions.push_back(partition);
    }
    builder.addIndexPartitioning(kSales, "ORDERS_DATE_IX", local, localPartitions);

    addTable(builder, stored,
             table(kSales, "ORDER_LINES",
                   {column("ORDER_ID", "NUMBER(10)", false), column("LINE_NO", "NUMBER(4)", false),
                    column("PRODUCT_ID", "NUMBER(8)", false), column("QUANTITY", "NUMBER(6)", false, "1"),
                    column("UNIT_PRICE", "NUMBER(10,2)", false)}));
    key(builder, kSales, "ORDER_LINES", "ORDER_LINES_PK", B::ConstraintKind::Primary, {"ORDER_ID", "LINE_NO"});
    // Deleting an order deletes its lines with it, unlike the other foreign keys of this schema,
    // which keep the default rule.
    foreignKey(builder, kSales, "ORDER_LINES", "ORDER_LINES_ORDER_FK", {"ORDER_ID"}, "ORDERS_PK",
               B::DeleteRule::Cascade);
    check(builder, kSales, "ORDER_LINES", "ORDER_LINES_QUANTITY_CK", "quantity > 0", {"QUANTITY"});

    B::Table cart = table(kSales, "CART_ITEMS",
                          {column("SESSION_ID", "NUMBER", false), column("PRODUCT_ID", "NUMBER(8)", false),
                           column("QUANTITY", "NUMBER(6)")});
    cart.kind = B::TableKind::Temporary;
    addTable(builder, stored, cart);

    // Products and their prices, stored together by product.
    B::Cluster cluster;
    // The cluster is described before the two tables that name it. Its key column must agree in
    // type with the column that each table lists in clusterColumns, here PRODUCT_ID as NUMBER(8).
    cluster.owner = kSales;
    cluster.name = "PRODUCT_CLUSTER";
    cluster.kind = B::ClusterKind::Hash;
    cluster.columns = {column("PRODUCT_ID", "NUMBER(8)")};
    cluster.keySize = 512;
    cluster.hashKeys = 1000;
    builder.addCluster(cluster);
    B::Table products = table(kSales, "PRODUCTS",
                              {column("PRODUCT_ID", "NUMBER(8)", false), column("NAME", "VARCHAR2(60)", false),
                               column("CATEGORY", "VARCHAR2(20)")});
    products.cluster = "PRODUCT_CLUSTER";
    products.clusterColumns = {"PRODUCT_ID"};
    addTable(builder, stored, products);
    key(builder, kSales, "PRODUCTS", "PRODUCTS_PK", B::ConstraintKind::Primary, {"PRODUCT_ID"});
    B::Table prices = table(kSales, "PRODUCT_PRICES",
                            {column("PRODUCT_ID", "NUMBER(8)", false), column("VALID_FROM", "DATE", false),
                             column("LIST_PRICE", "NUMBER(10,2)", false)});
    prices.cluster = "PRODUCT_CLUSTER";
    prices.clusterColumns = {"PRODUCT_ID"};
    addTable(builder, stored, prices);
    key(builder, kSales, "PRODUCT_PRICES", "PRODUCT_PRICES_PK", B::ConstraintKind::Primary,
        {"PRODUCT_ID", "VALID_FROM"});
    foreignKey(builder, kSales, "PRODUCT_PRICES", "PRODUCT_PRICES_PRODUCT_FK", {"PRODUCT_ID"}, "PRODUCTS_PK");
    // Added only here because PRODUCTS_PK, which it names, did not exist yet when ORDER_LINES was
    // described.
    foreignKey(builder, kSales, "ORDER_LINES", "ORDER_LINES_PRODUCT_FK", {"PRODUCT_ID"}, "PRODUCTS_PK");

    // Order totals per customer, refreshed every night.
    addTable(builder, stored,
             table(kSales, "CUSTOMER_TOTALS",
                   {column("CUSTOMER_ID", "NUMBER(8)", false), column("ORDERS", "NUMBER"), column("TOTAL", "NUMBER")}));
    // Has the owner and name of the table just added, which is the place for its rows. Only that
    // table reaches the Stored list, so the query is described in the dictionary but not run, and
    // the columns above must be kept in line with it by hand.
    B::MaterializedView totals;
    totals.owner = kSales;
    totals.name = "CUSTOMER_TOTALS";
    totals.query = "SELECT customer_id, count(*) AS orders, sum(total) AS total FROM orders GROUP BY customer_id";
    totals.refreshMethod = "AGGREGATE";
    totals.refreshType = "COMPLETE";
    totals.refreshMode = "PERIODIC";
    totals.masterOwner = kSales;
    totals.master = "ORDERS";
    totals.lastRefresh = "2010-06-30 22:00:00";
    totals.startWith = "2010-07-01 22:00:00";
    // This gives 22:00 on the following day: evaluated on 2010-06-30 it yields 2010-07-01 22:00,
    // the same time as startWith.
    totals.next = "TRUNC(SYSDATE) + 1 + 22/24";
    totals.comment = "Order count and total per customer.";
    builder.addMaterializedView(totals);

    // Bounds and increment are left at the builder's defaults, whereas the sequence in HR spells
    // them out.
    B::Sequence sequence;
    sequence.owner = kSales;
    sequence.name = "ORDERS_SEQ";
    sequence.cache = 20;
    sequence.lastNumber = "1041";
    builder.addSequence(sequence);

    // The link's password is not kept in the dictionary.
    builder.addDatabaseLink({kSales, "WAREHOUSE.DEMO", "WAREHOUSE", {}, "warehouse.demo:1521/stock", false, {}, {}});

    builder.addComment(kSales, "CUSTOMERS", {}, "Customers and what the sales team noted about them.");
    builder.addComment(kSales, "ORDERS", {}, "Orders, partitioned by the year they were placed in.");
    builder.addComment(kSales, "ORDERS", "SALES_REP_ID", "The employee (HR.EMPLOYEES) who took the order.");
}

// Describes a schema without tables of its own. Its synonyms and its view point at HR and SALES,
// so it runs after addHr() and addSales().
void addReports(B& builder, Stored& stored)
{
    addSynonym(builder, stored, kReports, "EMPLOYEES", kHr, "EMPLOYEES");
    addSynonym(builder, stored, kReports, "DEPARTMENTS", kHr, "DEPARTMENTS");
    addSynonym(builder, stored, kReports, "ORDERS", kSales, "ORDERS");
    // Owners are written out because unqualified names would be looked up in REPORTS. The joins
    // are inner ones: an order without a sales representative, or whose representative has no
    // department, is counted nowhere.
    addView(builder, stored, kReports, "DEPARTMENT_SALES",
            "SELECT d.department_name, count(o.order_id) AS orders, sum(o.total) AS total "
            "FROM hr.departments d, hr.employees e, sales.orders o "
            "WHERE e.department_id = d.department_id AND o.sales_rep_id = e.employee_id "
            "GROUP BY d.department_name");
    builder.addComment(kReports, "DEPARTMENT_SALES", {}, "Orders and their total per department of the sales rep.");
}

void addDependencies(B& builder)
{
    struct Use {
        const char* owner;
        const char* name;
        int type;
        const char* refOwner;
        const char* refName;
        int refType;
    };
    // Written by hand and not derived from the sources: a view, package or trigger that starts to
    // use another table needs a new row here. Both EMP_ADMIN units share owner and name, so in
    // their row the type numbers tell the two ends apart.
    const Use uses[] = {
        {kHr, "EMP_DETAILS_VIEW", 4, kHr, "EMPLOYEES", 2},
        {kHr, "EMP_DETAILS_VIEW", 4, kHr, "DEPARTMENTS", 2},
        {kHr, "EMP_ADMIN", 11, kHr, "EMP_ADMIN", 9},
        {kHr, "EMP_ADMIN", 11, kHr, "EMPLOYEES", 2},
        {kHr, "EMP_SALARY_CHECK", 12, kHr, "EMPLOYEES", 2},
        {kSales, "CUSTOMER_TOTALS", 42, kSales, "ORDERS", 2},
        {kReports, "DEPARTMENT_SALES", 4, kHr, "DEPARTMENTS", 2},
        {kReports, "DEPARTMENT_SALES", 4, kHr, "EMPLOYEES", 2},
        {kReports, "DEPARTMENT_SALES", 4, kSales, "ORDERS", 2},
    };
    for (const Use& use : uses)
        builder.addDependency({use.owner, use.name, use.type, use.refOwner, use.refName, use.refType, false, {}});
}

void addGrants(B& builder)
{
    // A view over other schemas needs its grants directly, with the grant option to pass it on; the role
    // carries the rest.
    for (const auto& [owner, name] :
         {std::pair{kHr, "EMPLOYEES"}, std::pair{kHr, "DEPARTMENTS"}, std::pair{kSales, "ORDERS"}})
        builder.grantObject(B::ObjectGrant{kReports, owner, name, "SELECT", {}, {}, true, false});
    // The role must exist before objects are granted to it; REPORTS then receives all of these
    // grants through the role.
    builder.addRole("SALES_REPORTING");
    for (const auto& [owner, name] :
         {std::pair{kSales, "CUSTOMERS"}, std::pair{kSales, "ORDER_LINES"}, std::pair{kHr, "EMP_DETAILS_VIEW"}})
        builder.grantObject("SALES_REPORTING", owner, name, "SELECT");
    builder.grantObject("SALES_REPORTING", kHr, "EMP_ADMIN", "EXECUTE");
    builder.grantRole(kReports, "SALES_REPORTING");
    // Goes with the public synonym PRODUCTS that addPublicObjects() makes: the synonym lends the
    // name, while this grant gives the right to read.
    builder.grantObject("PUBLIC", kSales, "PRODUCTS", "SELECT");
}

void addPublicObjects(B& builder, Stored& stored)
{
    addSynonym(builder, stored, "PUBLIC", "PRODUCTS", kSales, "PRODUCTS");
    builder.addDirectory("DEMO_EXPORT_DIR", "/var/tmp/demo_export");
}

/// The Oracle text of a described table: its columns and defaults. Keys, checks and NOT NULL are checked on rows
/// from the dictionary, as for a table that DDL makes.
std::string createTableText(const B::Table& table)
{
    std::string text = "CREATE TABLE \"" + table.owner + "\".\"" + table.name + "\" (";
    // Empty for the first column and a comma from then on. QUANTITY of ORDER_LINES comes out as
    // "QUANTITY" NUMBER(6) DEFAULT 1. Names are quoted to keep their spelling; kind, partitions
    // and cluster do not appear in the text.
    const char* separator = "";
    for (const B::Column& column : table.columns) {
        text += separator;
        text += "\"" + column.name + "\" " + column.type;
        if (!column.defaultText.empty())
            text += " DEFAULT " + column.defaultText;
        separator = ", ";
    }
    return text + ")";
}

/// Runs the SQLite statements of a translated Oracle DDL text, leaving the dictionary as it is: the demo's
/// dictionary already holds the object.
void runStored(Session& session, const std::string& oracleText)
{
    const Translation translation = session.translate(oracleText);
    // The statements that prepare the main one run first, in the order the translation lists them;
    // an error in one of them stops the rest.
    for (const std::string& sql : translation.preStatements)
        execSql(session.db(), sql);
    execSql(session.db(), translation.sql);
}

/// Gives every table of the demo its stored table, with the row checks of its constraints, every view its stored
/// view and every synonym its entry, so that they answer queries (without rows) as those that DDL makes.
void writeStoredObjects(const std::filesystem::path& file, const Stored& stored)
{
    const std::unique_ptr<Session> session = Session::open(file, "SYS");
    try {
        // One transaction covers all stored objects. If something throws, COMMIT is not reached,
        // and write() removes the file.
        execSql(session->db(), "BEGIN");
        for (const B::Table& table : stored.tables)
            runStored(*session, createTableText(table));
        // The tables were made behind the catalog's back, so what it has cached is dropped before
        // the constraints are worked on.
        session->catalog().invalidate();
        // The pointer is borrowed from the session and must not be used after it closes. Without a
        // dictionary there are no constraints to read, so the build stops.
        DictionaryBuilder* dictionary = session->dictionary();
        if (dictionary == nullptr)
            throw std::runtime_error("the demo database holds no dictionary");
        // Foreign keys check their parents' stored tables: every table is there before the first check is made.
        for (const B::Table& table : stored.tables)
            ConstraintTriggers::refresh(*dictionary, table.owner, table.name);
        // Names resolve through the emulator's own list of synonyms, which the dictionary's rows do not fill.
        for (const Stored::Synonym& synonym : stored.synonyms) {
            SqliteStatement insert(session->db(), "INSERT INTO sys.oraemu_synonyms (owner, synonym_name, table_owner, "
                                                  "table_name) VALUES (?1, ?2, ?3, ?4)");
            insert.bind(1, synonym.owner).bind(2, synonym.name).bind(3, synonym.tableOwner).bind(4, synonym.tableName);
            insert.step();
        }
        // Again after the synonyms were inserted directly, so that the views below are translated
        // with the catalog's current content.
        session->catalog().invalidate();
        for (const Stored::View& view : stored.views) {
            // Lets unqualified names in the view's text find their tables: "employees" in
            // EMP_DETAILS_VIEW must mean the one in HR, though the session was opened as SYS.
            session->catalog().setCurrentSchema(view.owner);
            runStored(*session, "CREATE VIEW \"" + view.owner + "\".\"" + view.name + "\" AS " + view.text);
        }
        execSql(session->db(), "COMMIT");
    } catch (const OraError& error) {
        // Gives the caller a standard exception that says which stage failed. The missing
        // dictionary error above is no OraError and passes through unchanged.
        throw std::runtime_error("the demo's stored objects: " + error.message());
    }
    session->close();
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep
// references into it. addAccounts() takes the passwords from here, which keeps the list and the
// accounts in the file in agreement.
const std::vector<DemoDatabase::Login>& DemoDatabase::logins()
{
    // The demo's known logins: kept here only, never logged.
    static const std::vector<Login> list = {
        {kCapture, "demo", "captures and reads every schema (SELECT ANY DICTIONARY, SELECT ANY TABLE)"},
        {kHr, "hr", "owner of the HR schema"},
        {kSales, "sales", "owner of the SALES schema"},
        {kReports, "reports", "a plain user of HR and SALES; captures only its own schema"},
    };
    return list;
}

void DemoDatabase::write(const std::filesystem::path& output)
{
    // The dictionary first, then the stored tables and views over it; the file takes the output's name when whole.
    std::filesystem::path dictionaryOnly = output;
    // Appended to the whole name, so "demo.db" becomes "demo.db.part" in the same folder, where a
    // rename need not copy the file.
    dictionaryOnly += ".part";
    // Clears what an interrupted run may have left; a file that is not there is no error.
    std::filesystem::remove(dictionaryOnly);
    {
        // The inner block ends the builder's life before the rename, so the file is not renamed
        // under an object still working on it.
        DictionaryBuilder builder(dictionaryOnly, ServerProfile::forServerType(kServerType));
        addAccounts(builder);
        Stored stored;
        addHr(builder, stored);
        addSales(builder, stored);
        addReports(builder, stored);
        addDependencies(builder);
        addGrants(builder);
        addPublicObjects(builder, stored);
        // Must come before writeStoredObjects(), which opens the file through a session of its own
        // and can see only committed rows.
        builder.commit();
        try {
            writeStoredObjects(dictionaryOnly, stored);
        } catch (...) {
            // A half-made file is removed, and the original exception goes on to the caller.
            std::filesystem::remove(dictionaryOnly);
            throw;
        }
    }
    // The output path is first touched here, so a build that fails earlier leaves an existing file
    // there as it was.
    std::filesystem::rename(dictionaryOnly, output);
}

} // namespace oraemu
