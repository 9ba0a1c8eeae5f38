/*
 * Fills an emulator database with a schema APP of any number of uniform tables, and views and
 * packages at a fixed interval. writeLargeSchema writes the dictionary entries through the builder
 * and commits them. buildLargeSchema stops there, while buildLargeStoredSchema opens the finished
 * file in a session and creates the stored tables behind the entries. Both steps take their
 * columns from tableOf, so dictionary and stored tables agree as long as they get the same
 * `widened`.
 */
#include "testsupport/LargeSchemaGenerator.h"

#include "oraemu/OraError.h"
#include "oraemu/Session.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace orvo::testsupport {

namespace {

using Builder = oraemu::DictionaryBuilder;

// The distance between tables that get a view and a package: 49 tables have none, 120 tables have
// two of each.
constexpr int kPerDependants = 50;

// Pads to five digits, so that names sort by number: prefix T and 7 give T00007. The buffer holds
// 15 characters and the terminator; snprintf would cut a longer name.
std::string numbered(const char* prefix, int number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%s%05d", prefix, number);
    return text;
}

Builder::Table tableOf(const std::string& name, bool widened = false)
{
    Builder::Table table;
    table.owner = "APP";
    table.name = name;
    // Defaults are SQL text, not values, so the string default carries its own quotes. The count
    // of ten is repeated in LargeSchemaCounts::kColumns and has to change with this list.
    table.columns = {{"ID", "NUMBER(10)", false, {}, false},
                     {"PARENT_ID", "NUMBER(10)", true, {}, false},
                     {"CODE", "CHAR(3)", true, {}, false},
                     {"NAME", "VARCHAR2(40)", false, {}, false},
                     {"DESCRIPTION", "VARCHAR2(400)", true, {}, false},
                     {"AMOUNT", "NUMBER(12,2)", true, "0", false},
                     {"RATE", "FLOAT", true, {}, false},
                     {"CREATED", "DATE", false, "SYSDATE", false},
                     {"FLAGS", "RAW(16)", true, {}, false},
                     {"STATUS", "VARCHAR2(10)", true, "'NEW'", false}};
    // Appended last, so the other columns keep their positions in the widened table.
    if (widened)
        table.columns.push_back({"NOTE", "VARCHAR2(20)", true, {}, false});
    return table;
}

// An index of APP on a table of APP. The column list is taken by value, so its strings can be
// moved into the index.
Builder::Index indexOf(const std::string& table, const std::string& name, std::vector<std::string> columns)
{
    Builder::Index index;
    index.owner = "APP";
    index.name = name;
    index.tableOwner = "APP";
    index.table = table;
    for (std::string& column : columns)
        index.columns.push_back({std::move(column), {}, false, {}});
    return index;
}

// Fills the fields common to all kinds; the caller adds the condition of a check or the referenced
// key of a foreign key.
Builder::Constraint constraintOf(const std::string& table, const std::string& name, Builder::ConstraintKind kind,
                                 std::vector<std::string> columns)
{
    Builder::Constraint constraint;
    constraint.owner = "APP";
    constraint.table = table;
    constraint.name = name;
    constraint.kind = kind;
    constraint.columns = std::move(columns);
    return constraint;
}

// Adds one table with its constraints, indexes, comment and grant. The named indexes here and the
// key's own make up LargeSchemaCounts::kIndexes, so an added index changes that count too.
void addTable(Builder& builder, int number, bool widened = false)
{
    using Kind = Builder::ConstraintKind;
    const std::string name = numbered("T", number);
    builder.addTable(tableOf(name, widened));
    builder.addConstraint(constraintOf(name, name + "_PK", Kind::Primary, {"ID"}));
    Builder::Constraint check = constraintOf(name, name + "_CK", Kind::Check, {"AMOUNT"});
    check.condition = "AMOUNT >= 0";
    builder.addConstraint(check);
    Builder::Constraint parent = constraintOf(name, name + "_FK", Kind::Foreign, {"PARENT_ID"});
    parent.refOwner = "APP";
    // Halving the number forms a tree: T00007 refers to T00003, which refers to T00001. Table 1
    // refers to itself, as halving would give 0 and there is no table 0. The parent's number is
    // never higher than the table's own, so its key is already in the builder.
    parent.refName = numbered("T", number == 1 ? 1 : number / 2) + "_PK";
    builder.addConstraint(parent);
    builder.addIndex(indexOf(name, name + "_NAME_I", {"NAME"}));
    builder.addIndex(indexOf(name, name + "_PARENT_I", {"PARENT_ID", "CREATED"}));
    builder.addComment("APP", name, {}, "Generated table " + name);
    Builder::ObjectGrant grant;
    grant.grantee = "APP_ROLE";
    grant.owner = "APP";
    grant.name = name;
    grant.privilege = "SELECT";
    builder.grantObject(grant);
}

// The view and the package take the number of the table they read: for 50 these are V00050, P00050
// and T00050.
void addDependants(Builder& builder, int number)
{
    const std::string table = numbered("T", number);
    builder.addView("APP", numbered("V", number), "SELECT id, name, amount FROM " + table);
    const std::string package = numbered("P", number);
    builder.addProgramUnit("APP", package, Builder::UnitKind::Package,
                           {"PACKAGE " + package + " IS\n", "  FUNCTION total RETURN NUMBER;\n", "END;\n"});
    builder.addProgramUnit("APP", package, Builder::UnitKind::PackageBody,
                           {"PACKAGE BODY " + package + " IS\n", "  FUNCTION total RETURN NUMBER IS\n",
                            "    result NUMBER;\n", "  BEGIN\n",
                            "    SELECT SUM(amount) INTO result FROM " + table + ";\n", "    RETURN result;\n",
                            "  END;\n", "END;\n"});
}

} // namespace

// The integer division has to match the modulo test in writeLargeSchema: for 120 tables both give
// two, written at tables 50 and 100.
LargeSchemaCounts largeSchemaCounts(int tables)
{
    LargeSchemaCounts counts;
    counts.tables = tables;
    counts.views = tables / kPerDependants;
    counts.packages = tables / kPerDependants;
    return counts;
}

namespace {

void writeLargeSchema(const std::filesystem::path& file, const oraemu::ServerProfile& profile, int tables, bool widened)
{
    Builder builder(file, profile);
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    builder.addTablespace({"APP_DATA", true, Builder::Allocation::System});
    builder.addRole("CONNECT", {"CREATE SESSION"});
    builder.addRole("APP_ROLE");
    // The system privilege for reading the dictionary depends on the server type, with 10 as the
    // first to get SELECT ANY DICTIONARY.
    const char* access = profile.serverType() < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY";
    builder.addUser({"DICT", "dict", "SYSTEM", "SYSTEM", {access, "ALTER SESSION"}, {"CONNECT"}});
    builder.addUser({"APP", "app", "APP_DATA", "SYSTEM", {}, {"CONNECT"}});
    // Counts upwards from 1, which the foreign keys need: a table's parent is added before the
    // table or is the table itself.
    for (int number = 1; number <= tables; ++number) {
        addTable(builder, number, widened);
        if (number % kPerDependants == 0)
            addDependants(builder, number);
    }
    builder.commit();
}

/// The CREATE TABLE of a generated table: its columns and defaults; keys and checks stay in the dictionary.
std::string createTableText(const Builder::Table& table)
{
    // Quoted names keep their exact case. The text for T00001 starts with CREATE TABLE
    // "APP"."T00001" ("ID" NUMBER(10), "PARENT_ID" NUMBER(10).
    std::string text = "CREATE TABLE \"" + table.owner + "\".\"" + table.name + "\" (";
    // Empty before the first column and a comma afterwards, so the list has no trailing comma.
    const char* separator = "";
    for (const Builder::Column& column : table.columns) {
        text += separator;
        text += "\"" + column.name + "\" " + column.type;
        if (!column.defaultText.empty())
            text += " DEFAULT " + column.defaultText;
        separator = ", ";
    }
    return text + ")";
}

} // namespace

void buildLargeSchema(const std::filesystem::path& file, const oraemu::ServerProfile& profile, int tables)
{
    writeLargeSchema(file, profile, tables, false);
}

void buildLargeStoredSchema(const std::filesystem::path& file, const oraemu::ServerProfile& profile, int tables,
                            bool widened)
{
    // The dictionary comes first and is committed, and its builder is gone, before the session
    // opens the same file.
    writeLargeSchema(file, profile, tables, widened);
    const std::unique_ptr<oraemu::Session> session = oraemu::Session::open(file, "SYS");
    try {
        // One transaction for all tables spares SQLite a commit for each statement, which counts
        // with many tables.
        oraemu::execSql(session->db(), "BEGIN");
        for (int number = 1; number <= tables; ++number) {
            // The translated statements alone: the dictionary already holds the table.
            const oraemu::Translation translation =
                session->translate(createTableText(tableOf(numbered("T", number), widened)));
            // The translation may consist of several statements; these have to run ahead of the
            // main one.
            for (const std::string& sql : translation.preStatements)
                oraemu::execSql(session->db(), sql);
            oraemu::execSql(session->db(), translation.sql);
        }
        oraemu::execSql(session->db(), "COMMIT");
    } catch (const oraemu::OraError& error) {
        // Callers get a standard exception that names the failed step and need not know the
        // emulator's error type.
        throw std::runtime_error("the generated stored tables: " + error.message());
    }
    session->close();
}

} // namespace orvo::testsupport
