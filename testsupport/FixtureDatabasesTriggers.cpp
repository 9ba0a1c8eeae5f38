/*
 * Writes one emulator database whose dictionary surrounds the schema HR with triggers,
 * materialized views, program units, dependencies and object grants. Small helpers fill the
 * builder's structs with the common values, and buildTriggerGrantFixture changes single fields
 * before it hands them over. Local objects are added ahead of the dependencies and grants that
 * name them, and one commit ends the build. The server type of the profile decides the dictionary
 * privilege, the schema and database triggers and the prebuilt flag.
 */
#include "testsupport/FixtureDatabasesTriggers.h"

#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"

namespace orvo::testsupport {

namespace {

using Builder = oraemu::DictionaryBuilder;
using Base = Builder::TriggerBase;
using Timing = Builder::TriggerTiming;

// Returns the trigger by value without adding it, so a caller can still set the rarer fields, such
// as a WHEN condition or the disabled state.
Builder::Trigger trigger(const char* name, Base base, const char* baseName, Timing timing, bool eachRow,
                         std::vector<std::string> events)
{
    Builder::Trigger result;
    result.owner = "HR";
    result.name = name;
    result.base = base;
    result.baseName = baseName;
    result.timing = timing;
    result.eachRow = eachRow;
    result.events = std::move(events);
    // The trailing blanks belong to the stored text, so a test that compares bodies has to account
    // for them.
    result.body = "BEGIN NULL; END;   ";
    return result;
}

Builder::Table table(const char* owner, const char* name, std::vector<Builder::Column> columns)
{
    Builder::Table result;
    result.owner = owner;
    result.name = name;
    result.columns = std::move(columns);
    return result;
}

// With the defaults the grant covers the whole object and can't be passed on; a column name
// narrows it to that column.
Builder::ObjectGrant grant(const char* grantee, const char* owner, const char* name, const char* privilege,
                           const char* column = "", bool grantable = false)
{
    Builder::ObjectGrant result;
    result.grantee = grantee;
    result.owner = owner;
    result.name = name;
    result.privilege = privilege;
    result.column = column;
    result.grantable = grantable;
    return result;
}

} // namespace

void buildTriggerGrantFixture(const std::filesystem::path& file, const oraemu::ServerProfile& profile)
{
    const int code = profile.serverType();
    Builder builder(file, profile);
    builder.addTablespace({"SYSTEM", true, Builder::Allocation::System});
    // CONNECT carries CREATE SESSION, so the users below can log in through the role alone.
    builder.addRole("CONNECT", {"CREATE SESSION"});
    builder.addRole("APP_ROLE");
    // DICT reads the dictionary through one system privilege chosen by server type: 9 gives SELECT
    // ANY TABLE, 10 gives SELECT ANY DICTIONARY.
    const char* access = code < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY";
    builder.addUser({"DICT", "dict", "SYSTEM", "SYSTEM", {access, "ALTER SESSION"}, {"CONNECT"}});
    builder.addUser({"HR", "hr", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});
    builder.addUser({"SCOTT", "tiger", "SYSTEM", "SYSTEM", {}, {"CONNECT"}});

    // SECRET alone has the last flag set, which makes it the hidden column that two of the column
    // grants below refer to.
    builder.addTable(table("HR", "EMP",
                           {{"ID", "NUMBER(4)", false, {}, false},
                            {"NAME", "VARCHAR2(30)", true, {}, false},
                            {"SAL", "NUMBER(7,2)", true, {}, false},
                            {"SECRET", "NUMBER", true, {}, true}}));
    builder.addTable(table("HR", "DEPT", {{"ID", "NUMBER(2)", false, {}, false}}));
    builder.addTable(table("SCOTT", "BONUS", {{"AMOUNT", "NUMBER", true, {}, false}}));
    builder.addView("HR", "EMP_V", "SELECT e.id, d.id dept FROM emp e, dept d");
    builder.addObjectType("HR", "PHONE_T");
    builder.addTypeAttributes("HR", "PHONE_T", {"NUM", "KIND"});
    // The flag makes PHONES_T a collection type; its element type is set in the next call, so
    // PHONE_T is added first.
    builder.addObjectType("HR", "PHONES_T", true);
    builder.setCollectionElement("HR", "PHONES_T", "PHONE_T");
    builder.addView("HR", "DEPT_V", "SELECT id, phones FROM dept");
    // The explicit list gives PHONES the collection type PHONES_T; the trigger DEPT_V_PHONES below
    // is placed on this column.
    builder.addViewColumns("HR", "DEPT_V",
                           {{"ID", "NUMBER(2)", true, {}, false}, {"PHONES", "PHONES_T", true, {}, false}});

    // Combines the optional clauses in one trigger: an UPDATE column list, renamed correlation
    // names and a WHEN condition. The condition has to use N and O, the names set here, and keeps
    // its trailing blanks like the body.
    Builder::Trigger update = trigger("EMP_BU", Base::Table, "EMP", Timing::Before, true, {"UPDATE"});
    update.updateColumns = {"NAME", "SAL"};
    update.newName = "N";
    update.oldName = "O";
    update.when = "N.SAL > O.SAL  ";
    builder.addTrigger(update);
    // A statement trigger on two events that differs from the usual state only in being disabled.
    Builder::Trigger disabled = trigger("EMP_AD", Base::Table, "EMP", Timing::After, false, {"INSERT", "UPDATE"});
    disabled.enabled = false;
    builder.addTrigger(disabled);
    // Validity is separate from the enabled flag: this trigger is invalid, but its enabled field
    // is left as it was.
    Builder::Trigger invalid = trigger("EMP_AI", Base::Table, "EMP", Timing::After, true, {"INSERT"});
    invalid.valid = false;
    builder.addTrigger(invalid);
    Builder::Trigger nested = trigger("DEPT_V_PHONES", Base::View, "DEPT_V", Timing::InsteadOf, true, {"INSERT"});
    nested.nestedColumn = "PHONES";
    builder.addTrigger(nested);
    // Triggers on a schema or the database are added from server type 6 on; at type 5 the fixture
    // has table and view triggers only. Their base name is empty, as no table or view stands
    // behind them.
    if (code >= 6) {
        builder.addTrigger(trigger("HR_DDL", Base::Schema, "", Timing::Before, false, {"CREATE", "DROP"}));
        builder.addTrigger(trigger("HR_LOGON", Base::Database, "", Timing::After, false, {"LOGON", "STARTUP"}));
    }

    // A normal view over its own container and a prebuilt one; the first's master lies in SCOTT.
    builder.addTable(table("HR", "MV_EMP_TAB", {{"ID", "NUMBER(4)", true, {}, false}}));
    Builder::MaterializedView normal;
    normal.owner = "HR";
    normal.name = "MV_EMP";
    // The container's name differs from the view's, so the two can be told apart: MV_EMP keeps its
    // rows in MV_EMP_TAB.
    normal.container = "MV_EMP_TAB";
    normal.query = "SELECT id FROM scott.bonus  ";
    normal.masterOwner = "SCOTT";
    normal.master = "BONUS";
    normal.refreshType = "COMPLETE";
    builder.addMaterializedView(normal);
    builder.addTable(table("HR", "MV_PRE", {{"ID", "NUMBER(4)", true, {}, false}}));
    // Names no container: the table MV_PRE added just before has the view's own name.
    Builder::MaterializedView prebuilt;
    prebuilt.owner = "HR";
    prebuilt.name = "MV_PRE";
    prebuilt.query = "SELECT id FROM emp";
    // At server type 5 the flag stays false, so the same view is then written as one that isn't
    // prebuilt.
    prebuilt.prebuilt = code >= 6;
    builder.addMaterializedView(prebuilt);

    // Specification and body are two units of the same name; the dependencies below tell them
    // apart by type number, 9 for the specification and 11 for the body.
    builder.addProgramUnit("HR", "PAY", Builder::UnitKind::Package, {"PACKAGE pay IS\n", "END;\n"});
    builder.addProgramUnit("HR", "PAY", Builder::UnitKind::PackageBody, {"PACKAGE BODY pay IS\n", "END;\n"});
    builder.addProgramUnit("HR", "CALL_REMOTE", Builder::UnitKind::Procedure,
                           {"PROCEDURE call_remote IS\n", "BEGIN NULL; END;\n"});
    builder.addTable(table("HR", "ADDR_TAB", {{"ID", "NUMBER", true, {}, false}}));
    // The dependent object comes first and the object it refers to second, each followed by its
    // type number: 4 for a view, 2 for a table. EMP_V joins two tables and so needs two entries.
    builder.addDependency({"HR", "EMP_V", 4, "HR", "EMP", 2, false, {}});
    builder.addDependency({"HR", "EMP_V", 4, "HR", "DEPT", 2, false, {}});
    builder.addDependency({"HR", "ADDR_TAB", 2, "HR", "PHONE_T", 13, true, {}});
    builder.addDependency({"HR", "PAY", 9, "HR", "DEPT", 2, false, {}});
    builder.addDependency({"HR", "PAY", 11, "HR", "EMP", 2, false, {}});
    // A remote table and a remote function: their obj$ stubs belong to HR but are no objects of HR.
    builder.addDependency({"HR", "CALL_REMOTE", 7, "RHR", "RT", 2, false, "REMOTE.WORLD"});
    builder.addDependency({"HR", "CALL_REMOTE", 7, "RHR", "RFN", 8, false, "REMOTE.WORLD"});

    builder.addDirectory("DATA_DIR", "/data");
    builder.grantObject(grant("PUBLIC", "HR", "EMP", "SELECT"));
    builder.grantObject(grant("APP_ROLE", "HR", "EMP", "SELECT"));
    // SCOTT gets UPDATE on EMP three times: plain, with the grant option and for the column SAL
    // alone. The grants differ in a single field each, so a reader that ignores that field would
    // merge them.
    builder.grantObject(grant("SCOTT", "HR", "EMP", "UPDATE"));
    builder.grantObject(grant("SCOTT", "HR", "EMP", "UPDATE", "", true));
    builder.grantObject(grant("SCOTT", "HR", "EMP", "UPDATE", "SAL"));
    // The model has no hidden column: the catalog views' rows of these ask, the base tables leave them out.
    builder.grantObject(grant("SCOTT", "HR", "EMP", "SELECT", "SECRET"));
    builder.grantObject(grant("APP_ROLE", "HR", "EMP", "SELECT", "SECRET"));
    builder.grantObject(grant("APP_ROLE", "HR", "DEPT_V", "SELECT", "ID"));
    // The directory is addressed under the owner SYS, although it was added without one.
    builder.grantObject(grant("HR", "SYS", "DATA_DIR", "READ"));
    builder.grantObject(grant("SCOTT", "HR", "MV_EMP", "SELECT"));
    // Here HR receives a privilege on another schema's table, the master of MV_EMP.
    builder.grantObject(grant("HR", "SCOTT", "BONUS", "SELECT"));
    builder.commit();
}

} // namespace orvo::testsupport
