// The emulated dictionary of triggers: base tables and catalog views agree on triggers of every kind, their
// events, referencing names and UPDATE OF columns, also for INSTEAD OF triggers on nested-table columns.
#include "DictionaryQueries.h"
#include "OciLibrary.h"

#include "dbi/Connection.h"
#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "dbi/auto_statement.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/dictionary/ServerProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace oraemu::test;
using oraemu::DictionaryBuilder;
using oraemu::ServerProfile;
using orvo::testsupport::DictionaryFixture;

namespace {

using B = DictionaryBuilder;

using DictionaryTriggersTest = DictionaryFixtureTest;

// Sets what every trigger needs and leaves the rest at the builder's defaults. The expected rows
// rely on those defaults: enabled, valid, NEW and OLD as referencing names, and the trigger's
// owner as the base's owner unless baseOwner is set.
B::Trigger trigger(const char* owner, const char* name, B::TriggerBase base, const char* baseName,
                   B::TriggerTiming timing, bool eachRow, std::vector<std::string> events)
{
    B::Trigger result;
    result.owner = owner;
    result.name = name;
    result.base = base;
    result.baseName = baseName;
    result.timing = timing;
    result.eachRow = eachRow;
    result.events = std::move(events);
    result.body = "BEGIN NULL; END;";
    return result;
}

/// SCOTT (with dictionary access) owns triggers of every kind the profile has: on its table EMP, on HR's table
/// JOBS, on a view and a view's nested-table column (from 8.0), call, schema and database triggers (from 8.1).
/// HR (without) owns one trigger on its table.
void buildFixture(const std::filesystem::path& file, const ServerProfile& profile)
{
    const int code = profile.serverType();
    B builder(file, profile);
    builder.addTablespace({"USERS", true, B::Allocation::System, false, 8192});
    // SCOTT must read the sys tables and DBA views. Below code 10 SELECT ANY TABLE gives him that,
    // from 10 on SELECT ANY DICTIONARY. HR gets neither, which the 942 check on dba_triggers
    // depends on.
    builder.addUser({"SCOTT", "tiger", "USERS", {}, {code < 10 ? "SELECT ANY TABLE" : "SELECT ANY DICTIONARY"}, {}});
    builder.addUser({"HR", "hr", "USERS", {}, {}, {}});
    B::Table emp;
    emp.owner = "SCOTT";
    emp.name = "EMP";
    emp.columns = {{"EMPNO", "NUMBER(4)", false, {}, false},
                   {"SAL", "NUMBER(7,2)", true, {}, false},
                   {"COMM", "NUMBER(7,2)", true, {}, false}};
    builder.addTable(emp);
    B::Table jobs;
    jobs.owner = "HR";
    jobs.name = "JOBS";
    jobs.columns = {{"JOB_ID", "VARCHAR2(10)", false, {}, false}, {"MAX_SALARY", "NUMBER(6)", true, {}, false}};
    builder.addTable(jobs);

    using Base = B::TriggerBase;
    using Timing = B::TriggerTiming;
    // EMP_BIU carries the optional parts at once: an UPDATE OF list, renamed NEW and OLD, and a
    // WHEN clause. Its events make the mask 1 + 2 = 3.
    B::Trigger biu = trigger("SCOTT", "EMP_BIU", Base::Table, "EMP", Timing::Before, true, {"INSERT", "UPDATE"});
    biu.updateColumns = {"SAL", "COMM"};
    biu.newName = "N";
    biu.oldName = "O";
    biu.when = "N.SAL > 0";
    builder.addTrigger(biu);
    B::Trigger as = trigger("SCOTT", "EMP_AS", Base::Table, "EMP", Timing::After, false, {"DELETE"});
    // Disabled but still valid, so status and validity are seen to be read from different places:
    // t.enabled here, the object's status for EMP_AUD.
    as.enabled = false;
    builder.addTrigger(as);
    B::Trigger aud =
        trigger("SCOTT", "EMP_AUD", Base::Table, "EMP", Timing::After, true, {"INSERT", "UPDATE", "DELETE"});
    // The one invalid trigger of the fixture. The last check of the object test expects exactly
    // this name, so a second invalid trigger of SCOTT would break it.
    aud.valid = false;
    builder.addTrigger(aud);
    B::Trigger au = trigger("SCOTT", "JOBS_AU", Base::Table, "JOBS", Timing::After, false, {"UPDATE"});
    // The trigger's owner and the table's owner differ here. That lets the tests tell views that
    // go by trigger owner (user_triggers) from those that go by table owner (user_trigger_cols).
    au.baseOwner = "HR";
    au.updateColumns = {"MAX_SALARY"};
    builder.addTrigger(au);
    builder.addTrigger(trigger("HR", "JOBS_BI", Base::Table, "JOBS", Timing::Before, true, {"INSERT"}));

    if (code >= 5) {
        builder.addView("SCOTT", "EMP_V", "SELECT EMPNO, SAL FROM EMP");
        builder.addTrigger(
            trigger("SCOTT", "EMP_V_IO", Base::View, "EMP_V", Timing::InsteadOf, true, {"INSERT", "DELETE"}));
        builder.addObjectType("SCOTT", "PHONE_T");
        builder.addTypeAttributes("SCOTT", "PHONE_T", {"NUM", "KIND"});
        // PHONES_T is the collection and PHONE_T its element type. The attribute names NUM and
        // KIND belong to the element, so an UPDATE OF on the nested column is resolved through
        // both types.
        builder.addObjectType("SCOTT", "PHONES_T", true);
        builder.setCollectionElement("SCOTT", "PHONES_T", "PHONE_T");
        builder.addView("SCOTT", "DEPT_V", "SELECT DEPTNO, PHONES FROM DEPT");
        // Typing PHONES as PHONES_T makes it a nested-table column, which is what nestedColumn
        // below may name and what leads the column query from coltype$ to collection$ to
        // attribute$.
        builder.addViewColumns("SCOTT", "DEPT_V",
                               {{"DEPTNO", "NUMBER(2)", true, {}, false}, {"PHONES", "PHONES_T", true, {}, false}});
        B::Trigger nested =
            trigger("SCOTT", "DEPT_V_PHONES", Base::View, "DEPT_V", Timing::InsteadOf, true, {"INSERT", "UPDATE"});
        nested.nestedColumn = "PHONES";
        // KIND is an attribute of the element type PHONE_T, not a column of DEPT_V. In the base
        // tables triggercol$ therefore holds an attribute number for this trigger.
        nested.updateColumns = {"KIND"};
        builder.addTrigger(nested);
    }
    if (code >= 6) {
        B::Trigger call = trigger("SCOTT", "EMP_CALL", Base::Table, "EMP", Timing::Before, true, {"INSERT"});
        call.call = true;
        // A call trigger's text replaces the default block. The closing newline is part of the
        // stored body and comes back in the expected row.
        call.body = "CALL SCOTT.LOG_EMP(:NEW.EMPNO)\n";
        builder.addTrigger(call);
        B::Trigger create = trigger("SCOTT", "HR_DDL", Base::Schema, "", Timing::Before, false, {"CREATE", "DROP"});
        // For a schema trigger baseOwner chooses the schema watched: SCOTT owns HR_DDL, but it
        // reports HR as table owner and is visible to HR in all_triggers. SCOTT_DDL leaves it
        // unset and so watches SCOTT's own schema.
        create.baseOwner = "HR";
        builder.addTrigger(create);
        builder.addTrigger(trigger("SCOTT", "SCOTT_DDL", Base::Schema, "", Timing::After, false, {"DDL"}));
        // Four events from different parts of the event list: bits 3, 5, 6 and 22 of the model's
        // mask, 8 + 32 + 64 + 4194304 = 4194408.
        builder.addTrigger(trigger("SCOTT", "DB_EVENTS", Base::Database, "", Timing::After, false,
                                   {"STARTUP", "ERROR", "LOGON", "SUSPEND"}));
    }
    builder.commit();
}

ConnectionPtr as(int code, const wchar_t* user, const wchar_t* password)
{
    // All tests that connect here use the same fixture name and builder, so a trigger added to
    // buildFixture also changes the expected rows and counts of the other tests.
    return connectFixture("triggers", buildFixture, code, user, password);
}

// Picks one of two literals as a single operand. Written inline, a conditional would bind looser
// than the + around it and swallow the rest of the concatenation.
const wchar_t* at(bool condition, const wchar_t* yes, const wchar_t* no)
{
    return condition ? yes : no;
}

/// The user names by number, for the numeric owners of the base-table queries.
std::map<std::wstring, std::wstring> userNames(dbi::Connection& connection)
{
    std::map<std::wstring, std::wstring> names;
    // Keys stay text, as run returns them, so the owner columns of other queries can be looked up
    // without conversion.
    for (const auto& row : run(connection, L"SELECT user#, name FROM sys.user$").rows)
        names[row[0]] = row[1];
    return names;
}

/// The user numbers of SCOTT and HR, as the owner predicate lists them.
std::wstring ownerNumbers(const std::map<std::wstring, std::wstring>& names)
{
    std::wstring owners;
    // The whole conditional is what gets appended: users other than SCOTT and HR add an empty
    // string, and the comma comes only once something is in the list. Numbers 5 and 6 give "5, 6".
    // Both users must exist, since an empty list would leave IN () in the queries.
    for (const auto& [number, name] : names)
        owners += name == L"SCOTT" || name == L"HR" ? (owners.empty() ? L"" : L", ") + number : L"";
    return owners;
}

/// The triggers query of the capture over the base tables (every kind selected), its columns in the order of
/// the view query, with an event trigger's trigger$.sys_evts as it stands in place of the capture's sum of its
/// event bits.
std::wstring baseTriggersQuery(int code, const std::wstring& owners)
{
    // From code 14 objects are read through the editioned view. Its name begins with an
    // underscore, so Oracle accepts it only in double quotes.
    const std::wstring objects = at(code < 14, L"obj$", L"\"_CURRENT_EDITION_OBJ\"");
    const std::wstring extra = at(code < 14, L"", L" AND bitand(trigobj.flags, 128) = 0");
    // The first eleven columns, shared by all four branches of the UNION ALL. The test addresses
    // the result by position (0 owner to 10 trigger body, then 11 to 17), so a column added or
    // moved here shifts the indices there.
    const std::wstring common =
        L"SELECT /*+CHOOSE*/ trigobj.owner# AS owner, trigobj.name AS trigger_name, t.refnewname AS ref_new, "
        L"t.refoldname AS ref_old, t.refprtname AS ref_parent, t.whenclause AS when_clause, decode(t.enabled, 1,1, 0) "
        L"AS enabled, decode(trigobj.status, 0,1, 1,1, 0) AS valid, decode(bitand(t.property,2), 2,1, 0) AS "
        L"action_type, t.definition AS description, t.action# AS trigger_body";
    // Below code 14 the column is a typed NULL, which keeps it numeric across the UNION ALL. At 14
    // it is 0, 1 or 2, and the fixture's triggers give 0.
    const std::wstring crossEdition =
        at(code < 14, L"to_number(NULL)",
           L"decode(bitand(t.property,8192), 8192,decode(bitand(t.property,131072), 131072,2, 1), 0)");
    // The weights 1, 2 and 4 match the first three bits of eventMask, so table and view triggers
    // compare directly: EMP_AUD has all three events and gives 1 + 2 + 4 = 7.
    const std::wstring tabVw =
        L", decode(bitand(t.property,1), 1,1, 0,0, -1) AS base_object_type, tabobj.owner# AS table_owner, "
        L"tabobj.name AS table_name, decode(t.type#, 0,0, 1,1, 2,2, 3,3, 4,4, -1) AS trigger_type, t.insert$ + "
        L"t.update$*2 + t.delete$*4 AS firing_events";
    const std::wstring tables = L" FROM sys." + objects + L" trigobj, sys." + objects + L" tabobj, sys.trigger$ t";
    const std::wstring join =
        L" WHERE trigobj.obj# = t.obj# AND tabobj.obj#  = t.baseobject AND tabobj.owner# IN (" + owners + L")";
    // The low six bits of property split the triggers into four ranges: below 8 tables and views,
    // 8 to 15 database, 16 to 31 schema, 32 and up nested-table columns. The ranges do not
    // overlap, which matters because UNION ALL would keep a trigger that matched twice. The nested
    // branch finds the column's name in viewtrcol$ by object, column and attribute number.
    std::wstring text = common + L", NULL AS column_name, " + crossEdition + L" AS crossedition" + tabVw + tables +
                        join + L" AND bitand(t.property,63) < 8" + extra + L" UNION ALL " + common +
                        L", ntcol.name AS column_name, " + crossEdition + L" AS crossedition" + tabVw + tables +
                        L", sys.viewtrcol$ ntcol" + join +
                        L" AND t.nttrigcol  = ntcol.intcol# AND t.nttrigatt  = ntcol.attribute# AND t.baseobject = "
                        L"ntcol.obj# AND bitand(t.property,63) >= 32" +
                        extra;
    // The event triggers' events as trigger$ holds them; the test turns them into the model's set.
    const std::wstring events = L", NULL AS table_name, decode(t.type#, 0,5, 2,6, -1) AS trigger_type, t.sys_evts";
    const std::wstring eventsFrom = L" AS firing_events FROM sys." + objects +
                                    L" trigobj, sys.trigger$ t WHERE "
                                    L"trigobj.obj# = t.obj#";
    const std::wstring eventHead = L" UNION ALL " + common + L", NULL AS column_name, " +
                                   at(code < 14, L"to_number(NULL)", L"0") + L" AS crossedition";
    // For a schema trigger baseobject holds a user number, not an object number. It is therefore
    // selected as the table owner and filtered by the owner list directly, without joining a
    // second object.
    text += eventHead + L", 2 AS base_object_type, t.baseobject AS table_owner" + events + eventsFrom +
            L" AND bitand(t.property, 63) >= 16 AND bitand(t.property, 63) < 32" + extra + L" AND t.baseobject IN (" +
            owners + L")";
    // A database trigger has no base to filter by, so the owner list is left out. Its table owner
    // is the constant 0, which the test looks up in user$ and expects to be SYS, as in the view.
    text += eventHead + L", 3 AS base_object_type, 0 AS table_owner" + events + eventsFrom +
            L" AND bitand(t.property, 63) >= 8 AND bitand(t.property, 63) < 16" + extra;
    return text;
}

/// The view query of the capture (every kind the server has), the padded base object type compared after rtrim.
std::wstring viewTriggersQuery(int code, const std::wstring& prefix)
{
    // Search and result pairs for the decode below. The results 0 to 4 equal trigger$.type# for
    // tables and views, 5 and 6 are the event kinds.
    const std::wstring decode = L"'BEFORE STATEMENT',0,'BEFORE EACH ROW',1,'AFTER STATEMENT',2,'AFTER EACH ROW',3,"
                                L"'INSTEAD OF',4,'BEFORE EVENT',5,'AFTER EVENT',6";
    std::wstring text = L"SELECT /*+ALL_ROWS */ t.owner, t.trigger_name, t.table_owner, t.table_name, ";
    // The view has base_object_type only from code 6. Before that a constant stands in: 0 below 5,
    // where the fixture has table triggers only, and -1 at 5, where views exist but the view
    // cannot tell them apart.
    text += code < 5    ? L"0"
            : code == 5 ? L"-1"
                        : L"decode(rtrim(t.base_object_type), 'TABLE',0, 'VIEW',1, 'SCHEMA',2, "
                          L"'DATABASE',3, -1)";
    // Cuts the names out of referencing_names. "REFERENCING NEW AS " is 19 characters long, so
    // NEW's name starts at 20; " OLD AS " is 8 and " PARENT AS " 11. For "REFERENCING NEW AS N OLD
    // AS O" the OLD part is found at 21: NEW's name has length 21 - 20 = 1, OLD's starts at 21 + 8
    // = 29. A PARENT part ends OLD's name, and without one ref_parent is NULL. The rtrim on the
    // events drops the blank that would spoil the last name of an event trigger.
    text += L" AS base_object_type, decode(t.trigger_type, " + decode +
            L", -1) AS trigger_type, replace(rtrim(t.triggering_event),' OR ',',') AS firing_events, "
            L"substr(t.referencing_names,20,instr(t.referencing_names,' OLD AS ')-20) AS ref_new, "
            L"decode(instr(t.referencing_names,' PARENT AS '),0,substr(t.referencing_names,instr(t.referencing_names,"
            L"' OLD AS ')+8), substr(t.referencing_names,instr(t.referencing_names,' OLD AS ')+8,instr(t.referencing_"
            L"names,' PARENT AS ')-instr(t.referencing_names,' OLD AS ')-8)) AS ref_old, "
            L"decode(instr(t.referencing_names,' PARENT AS '),0,NULL,substr(t.referencing_names,instr(t.referencing_"
            L"names,' PARENT AS ')+11)) AS ref_parent, t.when_clause, decode(t.status, 'ENABLED',1, 0) AS enabled, "
            L"decode(o.status, 'INVALID',0, 1) AS valid, ";
    text += at(code < 6, L"0", L"decode(t.action_type,'CALL',1,0)");
    text += L" AS action_type, t.description, t.trigger_body, ";
    // Below code 6 the view does not name the nested-table column, so DEPT_V_PHONES shows NULL
    // there at code 5.
    text += at(code < 6, L"NULL", L"t.column_name");
    text += L" AS column_name FROM " + prefix + L"_triggers t, " + prefix + L"_objects o WHERE ( ";
    // Database triggers report SYS as table owner and would fail the owner filter, hence the OR.
    // The parentheses opened before it and closed in the return keep that OR from bypassing the
    // join conditions.
    text += code < 6 ? L"t.table_owner IN ('SCOTT','HR')"
                     : L"( t.table_owner IN ('SCOTT','HR') AND rtrim(t.base_object_type) IN ('TABLE','VIEW',"
                       L"'SCHEMA') ) OR rtrim(t.base_object_type) = 'DATABASE'";
    // The join to the objects view supplies validity. The object type is needed because Oracle
    // keeps triggers in a namespace of their own, so a table may have the same name.
    return text + L" ) AND o.owner = t.owner AND o.object_name = t.trigger_name AND o.object_type = 'TRIGGER'";
}

/// The firing events text of the view query as the model's bit mask.
std::wstring eventMask(const std::wstring& names)
{
    // A name's position is its bit, so the order is fixed: INSERT, UPDATE and DELETE must stay
    // bits 0 to 2 to match the base query's weights. CREATE is bit 8 and DROP bit 10, giving 256 +
    // 1024 = 1280 for HR_DDL.
    static const std::vector<std::wstring> kNames = {L"INSERT",   L"UPDATE",
                                                     L"DELETE",   L"STARTUP",
                                                     L"SHUTDOWN", L"ERROR",
                                                     L"LOGON",    L"LOGOFF",
                                                     L"CREATE",   L"ALTER",
                                                     L"DROP",     L"ANALYZE",
                                                     L"COMMENT",  L"GRANT",
                                                     L"REVOKE",   L"TRUNCATE",
                                                     L"RENAME",   L"ASSOCIATE STATISTICS",
                                                     L"AUDIT",    L"DISASSOCIATE STATISTICS",
                                                     L"NOAUDIT",  L"DDL",
                                                     L"SUSPEND"};
    std::int64_t mask = 0;
    std::size_t start = 0;
    while (start <= names.size()) {
        // Without a further comma find returns npos, which min cuts to the text's length; start
        // then moves past the end and the loop stops. An empty text takes one pass with an empty
        // name and yields "0".
        const std::size_t end = std::min(names.find(L',', start), names.size());
        const auto found = std::find(kNames.begin(), kNames.end(), names.substr(start, end - start));
        // A name outside the list sets no bit and raises no error; it shows up only as a mask that
        // differs from the expected one.
        if (found != kNames.end())
            mask |= std::int64_t{1} << (found - kNames.begin());
        start = end + 1;
    }
    return std::to_wstring(mask);
}

/// The fixture's event triggers: trigger$.sys_evts from the dictionary's event bits (STARTUP 1, ERROR 4, LOGON 8,
/// CREATE 0x20, DROP 0x80, SUSPEND 0x800000; ON DDL sets the DDL bit 0x40000 and the bits of all fourteen DDL
/// events, 0x20 to 0x20000), and the model's event set that the view's names give.
struct EventTriggerFact {
    // What the base-table query must return in its last column for this trigger.
    const wchar_t* sysEvents;
    // What eventMask must yield from the view's event names; it replaces sysEvents before base and
    // view rows are compared, because the two number the events differently.
    const wchar_t* modelEvents;
};
// Keyed by trigger name. A new event trigger in the fixture needs an entry here, or the comparison
// stops at its lookup. HR_DDL shows the two numberings: CREATE and DROP are 0x20 + 0x80 = 160 in
// the dictionary, 1280 in the model.
const std::map<std::wstring, EventTriggerFact> kEventTriggerFacts = {
    {L"HR_DDL", {L"160", L"1280"}},
    {L"SCOTT_DDL", {L"524256", L"2097152"}},
    {L"DB_EVENTS", {L"8388621", L"4194408"}},
};

Rows sortedByName(Rows rows)
{
    // Orders by the second column, the trigger name, in C++ so that the server's sort order plays
    // no part. Names are unique across both owners of the fixture; two equal ones could come out
    // in either order.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
    return rows;
}

/// Rows of the view query without the description (owner, trigger, table owner and name, base type, timing,
/// events, new, old, parent, when, enabled, valid, action type, body, nested-table column).
Rows expectedTriggers(int code)
{
    // Follows the constants of viewTriggersQuery: at code 5 tables and views both read -1.
    const std::wstring tableType = code == 5 ? L"-1" : L"0";
    const std::wstring viewType = code == 5 ? L"-1" : L"1";
    const std::wstring nestedColumn = code < 6 ? L"<null>" : L"PHONES";
    const std::wstring body = L"BEGIN NULL; END;";
    const std::wstring n = L"<null>";
    Rows rows = {
        {L"SCOTT", L"EMP_AS", L"SCOTT", L"EMP", tableType, L"2", L"4", L"NEW", L"OLD", n, n, L"0", L"1", L"0", body, n},
        {L"SCOTT", L"EMP_AUD", L"SCOTT", L"EMP", tableType, L"3", L"7", L"NEW", L"OLD", n, n, L"1", L"0", L"0", body,
         n},
        {L"SCOTT", L"EMP_BIU", L"SCOTT", L"EMP", tableType, L"1", L"3", L"N", L"O", n, L"N.SAL > 0", L"1", L"1", L"0",
         body, n},
        {L"HR", L"JOBS_BI", L"HR", L"JOBS", tableType, L"1", L"1", L"NEW", L"OLD", n, n, L"1", L"1", L"0", body, n},
        {L"SCOTT", L"JOBS_AU", L"HR", L"JOBS", tableType, L"2", L"2", L"NEW", L"OLD", n, n, L"1", L"1", L"0", body, n},
    };
    if (code >= 5) {
        rows.push_back({L"SCOTT", L"EMP_V_IO", L"SCOTT", L"EMP_V", viewType, L"4", L"5", L"NEW", L"OLD", n, n, L"1",
                        L"1", L"0", body, n});
        // The only row with a PARENT name, which INSTEAD OF triggers on a nested-table column
        // have. INSERT and UPDATE make 3; the UPDATE OF attribute does not appear in this query.
        rows.push_back({L"SCOTT", L"DEPT_V_PHONES", L"SCOTT", L"DEPT_V", viewType, L"4", L"3", L"NEW", L"OLD",
                        L"PARENT", n, L"1", L"1", L"0", body, nestedColumn});
    }
    if (code >= 6) {
        // The base type can be a plain "0" from here on, since code 5 with its -1 never gets into
        // this block.
        rows.push_back({L"SCOTT", L"EMP_CALL", L"SCOTT", L"EMP", L"0", L"1", L"1", L"NEW", L"OLD", n, n, L"1", L"1",
                        L"1", L"CALL SCOTT.LOG_EMP(:NEW.EMPNO)\n", n});
        rows.push_back(
            {L"SCOTT", L"HR_DDL", L"HR", n, L"2", L"5", L"1280", L"NEW", L"OLD", n, n, L"1", L"1", L"0", body, n});
        rows.push_back({L"SCOTT", L"SCOTT_DDL", L"SCOTT", n, L"2", L"6", L"2097152", L"NEW", L"OLD", n, n, L"1", L"1",
                        L"0", body, n});
        // A database trigger shows SYS as table owner although SCOTT owns the trigger, and no
        // table name.
        rows.push_back({L"SCOTT", L"DB_EVENTS", L"SYS", n, L"3", L"6", L"4194408", L"NEW", L"OLD", n, n, L"1", L"1",
                        L"0", body, n});
    }
    return sortedByName(rows);
}

TEST_F(DictionaryTriggersTest, triggersReadTheSameThroughTheBaseTablesAndTheViews)
{
    for (int code = ServerProfile::kFirstServerType; code <= ServerProfile::kLastServerType; ++code) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const auto names = userNames(*scott);
        const std::wstring owners = ownerNumbers(names);
        // One kind per column of the view query, counted from zero: 11 to 13 are enabled, valid
        // and action type.
        std::vector<char> kinds(17, 's');
        for (const int flag : {11, 12, 13})
            kinds[flag] = 'b';
        Rows fromView = sortedByName(readTyped(*scott, viewTriggersQuery(code, L"sys.dba"), kinds));
        for (auto& row : fromView)
            row[6] = eventMask(row[6]);
        Rows withoutDescription = fromView;
        // Column 14 is the description. It is left out only for the fixed expectation; fromView
        // keeps it, so the comparison with the base tables still covers it.
        for (auto& row : withoutDescription)
            row.erase(row.begin() + 14);
        EXPECT_EQ(withoutDescription, expectedTriggers(code)) << code;
        // The base-table query is compared for codes 9 to 14 only, so its variant from 14 on is
        // exercised by code 14 alone.
        if (code < 9 || code > 14)
            continue;
        // The base-table query's columns, in the view query's order.
        std::vector<char> baseKinds(18, 's');
        for (const int flag : {6, 7})
            baseKinds[flag] = 'b';
        Rows fromBase;
        for (const auto& row : readTyped(*scott, baseTriggersQuery(code, owners), baseKinds)) {
            std::wstring events = row[17];
            // Types 2 and 3 are schema and database triggers, whose column 17 is the raw sys_evts.
            // It is checked against the facts first, then exchanged for the model's mask. The
            // assertion guards the dereference and ends the whole test when a trigger has no
            // entry.
            if (row[13] == L"2" || row[13] == L"3") {
                const auto fact = kEventTriggerFacts.find(row[1]);
                ASSERT_NE(fact, kEventTriggerFacts.end()) << row[1];
                EXPECT_EQ(events, fact->second.sysEvents) << row[1];
                events = fact->second.modelEvents;
            }
            // Puts the 18 base columns into the view's order of 17 and turns both owner numbers
            // into names; at throws if user$ lacks a number. Column 12, crossedition, has no
            // counterpart in the view and is checked on its own below.
            fromBase.push_back({names.at(row[0]), row[1], names.at(row[14]), row[15], row[13], row[16], events, row[2],
                                row[3], row[4], row[5], row[6], row[7], row[8], row[9], row[10], row[11]});
            EXPECT_EQ(row[12], code < 14 ? L"<null>" : L"0") << code;
        }
        EXPECT_EQ(sortedByName(fromBase), fromView) << code;
    }
}

TEST_F(DictionaryTriggersTest, viewsSpellTypesEventsAndReferencingNamesAsTheCaptureCutsThem)
{
    for (const int code : {6, 13, 15}) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const Rows rows =
            run(*scott,
                L"SELECT trigger_name AS n, trigger_type AS y, triggering_event AS e, base_object_type AS b, "
                L"table_owner AS o, referencing_names AS r, status AS s, action_type AS a FROM sys.dba_triggers "
                L"WHERE trigger_name IN ('EMP_BIU', 'EMP_AS', 'DEPT_V_PHONES', 'EMP_CALL', 'SCOTT_DDL', "
                L"'DB_EVENTS') ORDER BY 1")
                .rows;
        // The blanks are part of the expectation: base types are padded to 16 characters, PL/SQL
        // to 11 while CALL is not, and event triggers end their event list with a blank. The rtrim
        // calls in viewTriggersQuery exist for these.
        const Rows expected{
            {L"DB_EVENTS", L"AFTER EVENT", L"STARTUP OR ERROR OR LOGON OR SUSPEND ", L"DATABASE        ", L"SYS",
             L"REFERENCING NEW AS NEW OLD AS OLD", L"ENABLED", L"PL/SQL     "},
            {L"DEPT_V_PHONES", L"INSTEAD OF", L"INSERT OR UPDATE", L"VIEW            ", L"SCOTT",
             L"REFERENCING NEW AS NEW OLD AS OLD PARENT AS PARENT", L"ENABLED", L"PL/SQL     "},
            {L"EMP_AS", L"AFTER STATEMENT", L"DELETE", L"TABLE           ", L"SCOTT",
             L"REFERENCING NEW AS NEW OLD AS OLD", L"DISABLED", L"PL/SQL     "},
            {L"EMP_BIU", L"BEFORE EACH ROW", L"INSERT OR UPDATE", L"TABLE           ", L"SCOTT",
             L"REFERENCING NEW AS N OLD AS O", L"ENABLED", L"PL/SQL     "},
            {L"EMP_CALL", L"BEFORE EACH ROW", L"INSERT", L"TABLE           ", L"SCOTT",
             L"REFERENCING NEW AS NEW OLD AS OLD", L"ENABLED", L"CALL"},
            {L"SCOTT_DDL", L"AFTER EVENT", L"DDL ", L"SCHEMA          ", L"SCOTT", L"REFERENCING NEW AS NEW OLD AS OLD",
             L"ENABLED", L"PL/SQL     "},
        };
        EXPECT_EQ(rows, expected) << code;
        // The description is a single line with owner-qualified names, the UPDATE OF list in the
        // order given to the builder, and a closing newline.
        EXPECT_EQ(run(*scott, L"SELECT description FROM user_triggers WHERE trigger_name = 'EMP_BIU'").rows,
                  (Rows{{L"SCOTT.EMP_BIU BEFORE INSERT OR UPDATE OF SAL, COMM ON SCOTT.EMP REFERENCING NEW AS N OLD AS "
                         L"O FOR EACH ROW\n"}}));
        // A trigger ON DDL carries every DDL event's bit besides the DDL bit.
        EXPECT_EQ(run(*scott, L"SELECT t.sys_evts FROM sys.trigger$ t, sys.obj$ o WHERE o.obj# = t.obj# AND o.name = "
                              L"'SCOTT_DDL'")
                      .rows,
                  (Rows{{L"524256"}}));
        dbi::auto_statement statement(scott->createStatement());
        // Only the column's type is looked at, so no row is fetched. The view's body and the base
        // table's action# must report the same type code.
        dbi::ResultSet* body = statement->executeQuery(L"SELECT trigger_body FROM user_triggers");
        EXPECT_EQ(body->getColumnOracleType(1), 8);
        dbi::auto_statement base(scott->createStatement());
        EXPECT_EQ(base->executeQuery(L"SELECT t.action# FROM sys.trigger$ t")->getColumnOracleType(1), 8);
    }
}

TEST_F(DictionaryTriggersTest, triggerColumnsReadTheSameThroughTheBaseTablesAndTheViews)
{
    for (int code = ServerProfile::kFirstServerType; code <= ServerProfile::kLastServerType; ++code) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        const auto names = userNames(*scott);
        const std::wstring owners = ownerNumbers(names);
        // In the order of the query: by owner, trigger, then column, so COMM comes before SAL
        // although the fixture lists SAL first. Triggers without an UPDATE OF list do not appear.
        Rows expected{
            {L"SCOTT", L"EMP_BIU", L"COMM"}, {L"SCOTT", L"EMP_BIU", L"SAL"}, {L"SCOTT", L"JOBS_AU", L"MAX_SALARY"}};
        if (code >= 5)
            expected.insert(expected.begin(), {L"SCOTT", L"DEPT_V_PHONES", L"KIND"});
        EXPECT_EQ(run(*scott, L"SELECT /*+ALL_ROWS */ trigger_owner AS owner, trigger_name, column_name FROM "
                              L"sys.dba_trigger_cols WHERE table_owner IN ('SCOTT','HR') AND column_list = 'YES' ORDER "
                              L"BY trigger_owner, trigger_name, column_name")
                      .rows,
                  expected)
            << code;
        if (code < 6)
            continue;
        const std::wstring common = L" AND t.obj# = tc.obj# AND tabobj.obj#  = t.baseobject AND o.obj# = t.obj# AND "
                                    L"tc.type# = 0";
        const std::wstring head = L"SELECT /*+ ORDERED NOCOST */ o.owner# AS owner, o.name AS trigger_name, ";
        const std::wstring owner = L" WHERE tabobj.owner# IN (" + owners + L")";
        // Three branches name the columns: plain columns from col$, attribute columns (property
        // bit 1) from attrcol$, and attributes of a nested table's element type. As tc.type# is
        // fixed at 0, its bit 16 is never set, so trigger property bit 32 alone decides between
        // the first two and the third. KIND takes the third: nttrigcol finds PHONES in coltype$,
        // its type leads to collection$, and the element type's attribute with number tc.intcol#
        // gives the name.
        const std::wstring base =
            head +
            L"c.name AS column_name FROM sys.obj$ tabobj, sys.trigger$ t, sys.obj$ o, sys.col$ c, "
            L"sys.triggercol$ tc" +
            owner + common +
            L" AND c.obj# = t.baseobject AND c.intcol# = tc.intcol# AND bitand(c.property,32768) != 32768 AND "
            L"bitand(c.property,1) <> 1 AND (bitand(t.property,32) <> 32 OR bitand(tc.type#,16) = 16) GROUP BY "
            L"o.owner#, o.name, c.name UNION ALL " +
            head +
            L"ac.name AS column_name FROM sys.obj$ tabobj, sys.trigger$ t, sys.obj$ o, sys.col$ c, sys.triggercol$ tc, "
            L"sys.attrcol$ ac" +
            owner + common +
            L" AND c.obj# = t.baseobject AND c.intcol# = tc.intcol# AND bitand(c.property,32768) != 32768 AND "
            L"bitand(c.property,1) = 1 AND ac.intcol# = c.intcol# AND (bitand(t.property,32) <> "
            L"32 OR bitand(tc.type#,16) = 16) GROUP BY o.owner#, o.name, ac.name UNION ALL " +
            head +
            L"attr.name AS column_name FROM sys.obj$ tabobj, sys.trigger$ t, sys.obj$ o, sys.triggercol$ tc, "
            L"sys.collection$ coll, sys.coltype$ ctyp, sys.attribute$ attr" +
            owner + common +
            L" AND bitand(t.property,32) = 32 AND bitand(tc.type#,16) <> 16 AND ctyp.obj# = t.baseobject AND "
            L"ctyp.intcol# = t.nttrigcol AND ctyp.toid = coll.toid AND ctyp.version# = coll.version# AND "
            L"attr.attribute# = tc.intcol# AND attr.toid  = coll.elem_toid AND attr.version# = coll.version# GROUP BY "
            L"o.owner#, o.name, attr.name ORDER BY 1, 2, 3";
        // The rows come sorted by owner number, the expected ones by owner name. That agrees while
        // SCOTT owns all triggers with UPDATE OF columns; another owner could change the order.
        Rows fromBase = run(*scott, base).rows;
        for (auto& row : fromBase)
            row[0] = names.at(row[0]);
        EXPECT_EQ(fromBase, expected) << code;
    }
}

TEST_F(DictionaryTriggersTest, userAndAllViewsShowOwnTriggersAndTriggersOnOwnTables)
{
    for (const int code : {4, 13, 15}) {
        ConnectionPtr hr = as(code, L"hr", L"hr");
        // Only HR's own trigger: SCOTT's JOBS_AU is missing although it sits on HR's table. The
        // parentheses around Rows keep the commas inside its braces from splitting the macro's
        // arguments.
        EXPECT_EQ(run(*hr, L"SELECT trigger_name, table_owner, table_name FROM user_triggers").rows,
                  (Rows{{L"JOBS_BI", L"HR", L"JOBS"}}))
            << code;
        // ORA-00904, invalid identifier: user_triggers has no owner column.
        EXPECT_EQ(run(*hr, L"SELECT owner FROM user_triggers").code, 904);
        Rows all{{L"HR", L"JOBS_BI"}, {L"SCOTT", L"JOBS_AU"}};
        // HR_DDL belongs to SCOTT but watches HR's schema, so HR sees it. Sorted by owner and name
        // it falls between the two rows. SCOTT_DDL and DB_EVENTS stay hidden from HR.
        if (code >= 6)
            all.insert(all.begin() + 1, {L"SCOTT", L"HR_DDL"});
        EXPECT_EQ(run(*hr, L"SELECT owner, trigger_name FROM all_triggers ORDER BY 1, 2").rows, all) << code;
        // Here the table's owner counts, the reverse of user_triggers: HR gets the column of
        // SCOTT's trigger on JOBS, while its own JOBS_BI has no UPDATE OF list to show.
        EXPECT_EQ(run(*hr, L"SELECT trigger_owner, trigger_name, table_name, column_name, column_list FROM "
                           L"user_trigger_cols")
                      .rows,
                  (Rows{{L"SCOTT", L"JOBS_AU", L"JOBS", L"MAX_SALARY", L"YES"}}))
            << code;
        EXPECT_EQ(run(*hr, L"SELECT count(*) FROM all_trigger_cols").rows, (Rows{{L"1"}})) << code;
        // ORA-00942, table or view does not exist, is how a user without dictionary access sees a
        // DBA view.
        EXPECT_EQ(run(*hr, L"SELECT count(*) FROM sys.dba_triggers").code, 942);
    }
}

TEST_F(DictionaryTriggersTest, theViewQueryRunsOnTheAllViewsAsAPlainUser)
{
    for (const int code : {4, 13, 15}) {
        ConnectionPtr hr = as(code, L"hr", L"hr");
        // Checks that the query runs for a user without dictionary access and finds HR's own
        // trigger. Other rows depend on the code and on visibility, so they are not compared.
        const Rows rows = readTyped(*hr, viewTriggersQuery(code, L"all"), std::vector<char>(17, 's'));
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row[1] == L"JOBS_BI"; }))
            << code;
    }
}

TEST_F(DictionaryTriggersTest, theBuilderRefusesTriggersTheServerCannotHoldWithoutWritingThem)
{
    using Base = B::TriggerBase;
    using Timing = B::TriggerTiming;
    B::Trigger unknownColumn = trigger("SCOTT", "T", Base::Table, "EMP", Timing::Before, true, {"UPDATE"});
    unknownColumn.updateColumns = {"NOSUCH"};
    // SAL is a real column of EMP, so only the missing UPDATE event can be the reason for the
    // refusal.
    B::Trigger updateOfWithoutUpdate = trigger("SCOTT", "T", Base::Table, "EMP", Timing::Before, true, {"INSERT"});
    updateOfWithoutUpdate.updateColumns = {"SAL"};
    B::Trigger call = trigger("SCOTT", "T", Base::Table, "EMP", Timing::Before, true, {"INSERT"});
    call.call = true;
    B::Trigger nestedOnTable = trigger("SCOTT", "T", Base::Table, "EMP", Timing::Before, true, {"INSERT"});
    nestedOnTable.nestedColumn = "SAL";
    // Code 13 has every kind of trigger, so there the trigger's own contents must cause the
    // refusal. Code 5 is used for database and call triggers, which the fixture adds only from
    // code 6. A failure prints the position in this list.
    const struct {
        int code;
        B::Trigger trigger;
    } cases[] = {
        {13, trigger("SCOTT", "T", Base::Table, "EMP", Timing::Before, true, {"LOGON"})},
        {13, trigger("SCOTT", "T", Base::Schema, "", Timing::After, false, {"INSERT"})},
        {13, trigger("SCOTT", "T", Base::Table, "EMP", Timing::InsteadOf, true, {"INSERT"})},
        {13, trigger("SCOTT", "T", Base::Table, "EMP", Timing::Before, true, {})},
        {13, trigger("SCOTT", "T", Base::Table, "NOSUCH", Timing::Before, true, {"INSERT"})},
        {13, unknownColumn},
        {13, updateOfWithoutUpdate},
        {13, nestedOnTable},
        {5, trigger("SCOTT", "T", Base::Database, "", Timing::After, false, {"STARTUP"})},
        {5, call},
    };
    const std::filesystem::path file = DictionaryFixture::home() / "refused-triggers.db";
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& entry = cases[k];
        // A new builder for each case, dropped at the end of the pass without a commit, so one
        // refused trigger cannot influence the next.
        B builder(file, ServerProfile::forServerType(entry.code));
        builder.addTablespace({"USERS", true, B::Allocation::System, false, 8192});
        builder.addUser({"SCOTT", "tiger", "USERS", {}, {}, {}});
        B::Table emp;
        emp.owner = "SCOTT";
        emp.name = "EMP";
        // One column is enough: SAL has to exist for the cases that name it, and NOSUCH has to be
        // missing.
        emp.columns = {{"SAL", "NUMBER(7,2)", true, {}, false}};
        builder.addTable(emp);
        EXPECT_THROW(builder.addTrigger(entry.trigger), std::invalid_argument) << k;
        // 12 is the object type number of triggers, as in the obj$ query of the next test. The
        // lookup must fail too, which shows that the refused trigger left no object entry behind.
        EXPECT_THROW(builder.objectNumber("SCOTT", "T", 12), std::invalid_argument);
    }
}

TEST_F(DictionaryTriggersTest, triggerObjectsAgreeWithTheTriggerBaseTable)
{
    for (int code = ServerProfile::kFirstServerType; code <= ServerProfile::kLastServerType; ++code) {
        ConnectionPtr scott = as(code, L"scott", L"tiger");
        // Kept as rows and compared as such, so the expectation follows the fixture when triggers
        // are added.
        const Rows count = run(*scott, L"SELECT count(*) FROM sys.trigger$").rows;
        EXPECT_EQ(run(*scott, L"SELECT count(*) FROM sys.dba_objects WHERE object_type = 'TRIGGER'").rows, count)
            << code;
        // The object type column is called type below code 5 and type# from then on. The join
        // counts a trigger only if its object entry exists with the right type, so either fault
        // lowers the number.
        EXPECT_EQ(run(*scott, std::wstring(L"SELECT count(*) FROM sys.obj$ o, sys.trigger$ t WHERE o.obj# = t.obj# "
                                           L"AND o.") +
                                  at(code < 5, L"type", L"type#") + L" = 12")
                      .rows,
                  count)
            << code;
        // EMP_AS is disabled yet absent here: disabling a trigger does not make its object
        // invalid.
        EXPECT_EQ(run(*scott, L"SELECT object_name, status FROM user_objects WHERE object_type = 'TRIGGER' AND status "
                              L"= 'INVALID'")
                      .rows,
                  (Rows{{L"EMP_AUD", L"INVALID"}}))
            << code;
    }
}

TEST_F(DictionaryTriggersTest, theParseAllHarnessSelectsEveryColumnOfTheTriggerViewsWhereItExists)
{
    expectEveryColumnSelectable({"DBA_TRIGGERS", "DBA_TRIGGER_COLS"});
    // The number is the first code at which the query is accepted. The last three entries name
    // 942, as tables that do not exist at all are refused; user_triggers and trigger$ are read by
    // other tests at lower codes too, so there only the columns are missing.
    expectRefusedBefore({
        {L"SELECT base_object_type, column_name, action_type FROM user_triggers", 6},
        {L"SELECT t.sys_evts FROM sys.trigger$ t", 6},
        {L"SELECT t.property, t.nttrigcol, t.nttrigatt, t.refprtname, t.action# FROM sys.trigger$ t", 5},
        {L"SELECT tc.intcol# FROM sys.triggercol$ tc", 5},
        {L"SELECT n.name, n.attribute# FROM sys.viewtrcol$ n", 5, 942},
        {L"SELECT c.elem_toid FROM sys.collection$ c", 5, 942},
        {L"SELECT a.attribute# FROM sys.attribute$ a", 5, 942},
    });
}

} // namespace
