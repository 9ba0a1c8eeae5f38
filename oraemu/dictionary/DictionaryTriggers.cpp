// Triggers, their columns and the nested-table columns they fire on.
#include "oraemu/dictionary/DictionaryDescribe.h"

namespace oraemu::dictionary {

const std::vector<TriggerEvent>& triggerEvents()
{
    static const std::vector<TriggerEvent> events = {
        {"STARTUP", 1, false},
        {"SHUTDOWN", 2, false},
        {"ERROR", 4, false},
        {"LOGON", 8, false},
        {"LOGOFF", 16, false},
        {"CREATE", 32, true},
        {"ALTER", 64, true},
        {"DROP", 128, true},
        {"ANALYZE", 256, true},
        {"COMMENT", 512, true},
        {"GRANT", 1024, true},
        {"REVOKE", 2048, true},
        {"TRUNCATE", 4096, true},
        {"RENAME", 8192, true},
        {"ASSOCIATE STATISTICS", 16384, true},
        {"AUDIT", 32768, true},
        {"DISASSOCIATE STATISTICS", 65536, true},
        {"NOAUDIT", 131072, true},
        {"DDL", kDdlEventBit, false},
        {"SUSPEND", 8388608, false},
    };
    return events;
}

namespace {

/// Names joined by " OR ": each piece is " OR NAME" when its test holds, and the first " OR " is cut off.
std::string joinedNames(const std::vector<std::pair<std::string, std::string>>& tests)
{
    std::string text = "substr(";
    for (std::size_t k = 0; k < tests.size(); ++k)
        text += (k == 0 ? "" : " || ") + std::string("CASE WHEN ") + tests[k].first + " THEN ' OR " + tests[k].second +
                "' ELSE '' END";
    return text + ", 5)";
}

std::string dmlEvents()
{
    return joinedNames({{q("t", "INSERT$") + " = 1", "INSERT"},
                        {q("t", "UPDATE$") + " = 1", "UPDATE"},
                        {q("t", "DELETE$") + " = 1", "DELETE"}});
}

/// The system events of an event trigger, ended by a blank as the server writes them.
std::string systemEvents()
{
    std::vector<std::pair<std::string, std::string>> tests;
    const std::string events = q("t", "SYS_EVTS");
    for (const TriggerEvent& event : triggerEvents()) {
        const std::int64_t mask = event.ddl ? event.bit | kDdlEventBit : event.bit;
        tests.push_back({events + " & " + std::to_string(mask) + " = " + std::to_string(event.bit), event.name});
    }
    return joinedNames(tests) + " || ' '";
}

std::string dmlTiming()
{
    return "CASE t.\"TYPE#\" WHEN 0 THEN 'BEFORE STATEMENT' WHEN 1 THEN 'BEFORE EACH ROW' WHEN 2 THEN 'AFTER "
           "STATEMENT' WHEN 3 THEN 'AFTER EACH ROW' WHEN 4 THEN 'INSTEAD OF' ELSE 'UNDEFINED' END";
}

// trigger$.property: 1 on a view, 2 a call, 8 on the database, 16 on a schema, 32 on a nested-table column of a
// view. baseobject holds the user number of a schema trigger's schema and 0 for a database trigger.
constexpr const char* kEventTrigger = "t.\"PROPERTY\" & 24";

void describeTriggerBases(std::vector<DictionaryObject>& list)
{
    list.push_back(table("TRIGGER$", {col("OBJ#", "NUMBER"),
                                      col("TYPE", "NUMBER", 0, 4),
                                      col("TYPE#", "NUMBER", 5),
                                      col("UPDATE$", "NUMBER"),
                                      col("INSERT$", "NUMBER"),
                                      col("DELETE$", "NUMBER"),
                                      col("BASEOBJECT", "NUMBER"),
                                      col("REFOLDNAME", "VARCHAR2(30)"),
                                      col("REFNEWNAME", "VARCHAR2(30)"),
                                      col("DEFINITION", "VARCHAR2(2000)"),
                                      col("WHENCLAUSE", "VARCHAR2(4000)"),
                                      col("ACTION", "LONG", 0, 4),
                                      col("ACTION#", "LONG", 5),
                                      col("ACTIONSIZE", "NUMBER"),
                                      col("ENABLED", "NUMBER"),
                                      col("PROPERTY", "NUMBER", 5),
                                      col("SYS_EVTS", "NUMBER", 6),
                                      col("NTTRIGCOL", "NUMBER", 5),
                                      col("NTTRIGATT", "NUMBER", 5),
                                      col("REFPRTNAME", "VARCHAR2(30)", 5)}));
    // The columns of UPDATE OF lists (type# 0); for a trigger on a nested-table column, intcol# numbers an
    // attribute of the collection's element type.
    list.push_back(
        table("TRIGGERCOL$", {col("OBJ#", "NUMBER"), col("COL#", "NUMBER"), col("TYPE", "NUMBER", 0, 4),
                              col("TYPE#", "NUMBER", 5), col("POSITION#", "NUMBER"), col("INTCOL#", "NUMBER", 5)}));
    // The nested-table columns of views that INSTEAD OF triggers fire on.
    list.push_back(table(
        "VIEWTRCOL$",
        {col("OBJ#", "NUMBER"), col("INTCOL#", "NUMBER"), col("ATTRIBUTE#", "NUMBER"), col("NAME", "VARCHAR2(4000)")},
        5));
    // Collection types with their element type, and the attributes of object types.
    list.push_back(
        table("COLLECTION$", {col("TOID", "RAW(16)"), col("VERSION#", "NUMBER"), col("ELEM_TOID", "RAW(16)")}, 5));
    list.push_back(table(
        "ATTRIBUTE$",
        {col("TOID", "RAW(16)"), col("VERSION#", "NUMBER"), col("NAME", "VARCHAR2(30)"), col("ATTRIBUTE#", "NUMBER")},
        5));
}

/// Who may see a trigger or its columns besides its owner: the owner of its table, a grantee of the table, and
/// a holder of CREATE ANY TRIGGER.
std::string allTriggersCondition(const std::string& tableOwner, const std::string& tableName)
{
    return "{owner} = ora_user() OR " + tableOwner +
           " = ora_user() OR EXISTS (SELECT 1 FROM oraemu_tab_privs p WHERE p.owner = " + tableOwner +
           " AND p.table_name = " + tableName +
           " AND p.grantee IN (SELECT \"GRANTEE\" FROM \"ORAEMU_SESSION_GRANTEES\"))"
           " OR EXISTS (SELECT 1 FROM \"SESSION_PRIVS\" WHERE \"PRIVILEGE\" = 'CREATE ANY TRIGGER')";
}

DictionaryObject triggersView()
{
    const std::string event = kEventTrigger;
    const std::string property = q("t", "PROPERTY");
    const std::string references = "'REFERENCING NEW AS ' || t.\"REFNEWNAME\" || ' OLD AS ' || t.\"REFOLDNAME\"";
    DictionaryObject triggers = view(
        "DBA_TRIGGERS", DictionaryKind::CatalogView,
        {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")), vcol("TRIGGER_NAME", "VARCHAR2(30)", q("o", "NAME")),
         upTo(vcol("TRIGGER_TYPE", "VARCHAR2(16)", dmlTiming()), 5),
         vcol("TRIGGER_TYPE", "VARCHAR2(16)",
              "CASE WHEN " + event +
                  " THEN CASE t.\"TYPE#\" WHEN 0 THEN 'BEFORE EVENT' WHEN 2 THEN 'AFTER EVENT' ELSE 'UNDEFINED' END "
                  "ELSE " +
                  dmlTiming() + " END",
              6),
         upTo(vcol("TRIGGERING_EVENT", "VARCHAR2(227)", dmlEvents()), 5),
         vcol("TRIGGERING_EVENT", "VARCHAR2(227)",
              "CASE WHEN " + event + " THEN " + systemEvents() + " ELSE " + dmlEvents() + " END", 6),
         vcol("TABLE_OWNER", "VARCHAR2(30)", "bu.\"NAME\""),
         vcol("BASE_OBJECT_TYPE", "VARCHAR2(16)",
              "printf('%-16s', CASE WHEN " + property + " & 8 THEN 'DATABASE' WHEN " + property +
                  " & 16 THEN 'SCHEMA' WHEN " + property + " & 1 THEN 'VIEW' ELSE 'TABLE' END)",
              6),
         vcol("TABLE_NAME", "VARCHAR2(30)", q("bo", "NAME")), vcol("COLUMN_NAME", "VARCHAR2(4000)", q("nt", "NAME"), 6),
         upTo(vcol("REFERENCING_NAMES", "VARCHAR2(128)", references), 4),
         vcol("REFERENCING_NAMES", "VARCHAR2(128)",
              references + " || CASE WHEN t.\"REFPRTNAME\" IS NULL THEN '' ELSE ' PARENT AS ' || t.\"REFPRTNAME\" END",
              5),
         vcol("WHEN_CLAUSE", "VARCHAR2(4000)", q("t", "WHENCLAUSE")),
         vcol("STATUS", "VARCHAR2(8)", "CASE t.\"ENABLED\" WHEN 1 THEN 'ENABLED' ELSE 'DISABLED' END"),
         vcol("DESCRIPTION", "VARCHAR2(4000)", q("t", "DEFINITION")),
         vcol("ACTION_TYPE", "VARCHAR2(11)", "CASE WHEN " + property + " & 2 THEN 'CALL' ELSE 'PL/SQL     ' END", 6),
         upTo(vcol("TRIGGER_BODY", "LONG", q("t", "ACTION")), 4), vcol("TRIGGER_BODY", "LONG", q("t", "ACTION#"), 5)},
        std::string("\"TRIGGER$\" t JOIN \"OBJ$\" o ON o.\"OBJ#\" = t.\"OBJ#\"") + kOwnerJoin);
    triggers.joins = {
        {0, 5,
         " LEFT JOIN \"OBJ$\" bo ON bo.\"OBJ#\" = t.\"BASEOBJECT\" LEFT JOIN \"USER$\" bu ON bu.\"USER#\" = "
         "bo.\"OWNER#\""},
        {6, kAlways,
         " LEFT JOIN \"OBJ$\" bo ON bo.\"OBJ#\" = t.\"BASEOBJECT\" AND " + event +
             " = 0 LEFT JOIN \"USER$\" bu ON bu.\"USER#\" = CASE WHEN " + event +
             " THEN t.\"BASEOBJECT\" ELSE bo.\"OWNER#\" END LEFT JOIN \"VIEWTRCOL$\" nt ON " + property +
             " & 32 AND nt.\"OBJ#\" = t.\"BASEOBJECT\" AND nt.\"INTCOL#\" = t.\"NTTRIGCOL\" AND nt.\"ATTRIBUTE#\" = "
             "t.\"NTTRIGATT\""},
    };
    return forms(std::move(triggers), "u.\"NAME\"", true, true, {}, allTriggersCondition("bu.\"NAME\"", "bo.\"NAME\""));
}

/// One row per trigger column and use: the plain columns of the table or view, from 8.0 also the attributes of
/// its object columns and, for a trigger on a nested-table column, the attributes of the element type.
DictionaryObject triggerColumnsView()
{
    const std::string head = "SELECT tu.\"NAME\" AS \"TRIGGER_OWNER\", o.\"NAME\" AS \"TRIGGER_NAME\", bu.\"NAME\" AS "
                             "\"TABLE_OWNER\", bo.\"NAME\" AS \"TABLE_NAME\", ";
    const std::string from =
        " AS \"COLUMN_NAME\", tc.\"TYPE#\" AS \"USAGE\" FROM \"TRIGGERCOL$\" tc JOIN \"TRIGGER$\" t ON t.\"OBJ#\" = "
        "tc.\"OBJ#\" JOIN \"OBJ$\" o ON o.\"OBJ#\" = t.\"OBJ#\" JOIN \"USER$\" tu ON tu.\"USER#\" = o.\"OWNER#\" JOIN "
        "\"OBJ$\" bo ON bo.\"OBJ#\" = t.\"BASEOBJECT\" JOIN \"USER$\" bu ON bu.\"USER#\" = bo.\"OWNER#\"";
    const std::string plain = head + "c.\"NAME\"" + from + " JOIN \"COL$\" c ON c.\"OBJ#\" = t.\"BASEOBJECT\" AND ";
    const std::string attributes =
        head + "ac.\"NAME\"" + from +
        " JOIN \"COL$\" c ON c.\"OBJ#\" = t.\"BASEOBJECT\" AND c.\"INTCOL#\" = tc.\"INTCOL#\" JOIN \"ATTRCOL$\" ac ON "
        "ac.\"OBJ#\" = c.\"OBJ#\" AND ac.\"INTCOL#\" = c.\"INTCOL#\" WHERE c.\"PROPERTY\" & 32768 = 0 AND "
        "c.\"PROPERTY\" & 1 = 1 AND t.\"PROPERTY\" & 56 = 0";
    const std::string elements =
        head + "a.\"NAME\"" + from +
        " JOIN \"COLTYPE$\" ct ON ct.\"OBJ#\" = t.\"BASEOBJECT\" AND ct.\"INTCOL#\" = t.\"NTTRIGCOL\" JOIN "
        "\"COLLECTION$\" cl ON cl.\"TOID\" = ct.\"TOID\" AND cl.\"VERSION#\" = ct.\"VERSION#\" JOIN \"ATTRIBUTE$\" a "
        "ON "
        "a.\"TOID\" = cl.\"ELEM_TOID\" AND a.\"VERSION#\" = cl.\"VERSION#\" AND a.\"ATTRIBUTE#\" = tc.\"INTCOL#\" "
        "WHERE t.\"PROPERTY\" & 32 = 32 AND tc.\"TYPE#\" & 16 = 0";
    // The kinds of use of a column in the trigger body, summed over its rows.
    const std::string usage =
        "CASE sum(CASE g.\"USAGE\" WHEN 5 THEN 1 WHEN 6 THEN 2 WHEN 9 THEN 4 WHEN 10 THEN 8 WHEN 13 THEN 5 WHEN 14 "
        "THEN 10 END) WHEN 1 THEN 'NEW IN' WHEN 2 THEN 'OLD IN' WHEN 3 THEN 'NEW IN OLD IN' WHEN 4 THEN 'NEW OUT' "
        "WHEN 5 THEN 'NEW IN OUT' WHEN 6 THEN 'NEW OUT OLD IN' WHEN 7 THEN 'NEW IN OUT OLD IN' ELSE 'NONE' END";
    const std::string names = "g.\"TRIGGER_OWNER\", g.\"TRIGGER_NAME\", g.\"TABLE_OWNER\", g.\"TABLE_NAME\", "
                              "g.\"COLUMN_NAME\"";
    DictionaryObject columns =
        view("DBA_TRIGGER_COLS", DictionaryKind::CatalogView,
             {vcol("TRIGGER_OWNER", "VARCHAR2(30)", q("x", "TRIGGER_OWNER")),
              vcol("TRIGGER_NAME", "VARCHAR2(30)", q("x", "TRIGGER_NAME")),
              vcol("TABLE_OWNER", "VARCHAR2(30)", q("x", "TABLE_OWNER")),
              vcol("TABLE_NAME", "VARCHAR2(30)", q("x", "TABLE_NAME")),
              vcol("COLUMN_NAME", "VARCHAR2(4000)", q("x", "COLUMN_NAME")),
              vcol("COLUMN_LIST", "VARCHAR2(3)", q("x", "COLUMN_LIST")),
              vcol("COLUMN_USAGE", "VARCHAR2(17)", q("x", "COLUMN_USAGE"))},
             "(SELECT " + names + ", max(CASE g.\"USAGE\" WHEN 0 THEN 'YES' ELSE 'NO' END) AS \"COLUMN_LIST\", " +
                 usage + " AS \"COLUMN_USAGE\" FROM (" + plain);
    // The parts of the union, then the grouping that closes the subquery.
    columns.joins = {
        {0, 4, "c.\"COL#\" = tc.\"COL#\" WHERE c.\"PROPERTY\" & 32768 = 0"},
        {5, kAlways,
         "c.\"INTCOL#\" = tc.\"INTCOL#\" WHERE c.\"PROPERTY\" & 32768 = 0 AND c.\"PROPERTY\" & 1 = 0 AND "
         "t.\"PROPERTY\" & 24 = 0 AND (t.\"PROPERTY\" & 32 = 0 OR tc.\"TYPE#\" & 16 = 16) UNION ALL " +
             attributes + " UNION ALL " + elements},
        {0, kAlways, ") g GROUP BY " + names + ") x"},
    };
    // The USER form shows the user's triggers and the triggers on the user's tables.
    return forms(std::move(columns),
                 "CASE WHEN x.\"TABLE_OWNER\" = ora_user() THEN x.\"TABLE_OWNER\" ELSE x.\"TRIGGER_OWNER\" END", true,
                 true, {}, allTriggersCondition("x.\"TABLE_OWNER\"", "x.\"TABLE_NAME\""));
}

} // namespace

void describeTriggers(std::vector<DictionaryObject>& list)
{
    describeTriggerBases(list);
    list.push_back(triggersView());
    list.push_back(triggerColumnsView());
}

} // namespace oraemu::dictionary
