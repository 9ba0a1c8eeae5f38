// The triggers step: table, view, schema and database triggers, then the columns of their UPDATE OF lists.
#include "capture/DbCapture.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "dbi/Statement.h"
#include "foundation/HelpContexts.h"
#include "schema/Database.h"
#include "schema/Schema.h"
#include "schema/Table.h"
#include "schema/Trigger.h"
#include "schema/View.h"

#include <memory>

namespace orvo::schema {

namespace {

// Each step number goes both to the row-by-row progress count and to addMissingWeight after the
// loop, so the two calls for one query must keep using the same constant.
constexpr std::size_t kTriggersStep = 27;
constexpr std::size_t kTriggerColumnsStep = 28;

/// The trigger kinds that the mask selects and the server knows.
struct TriggerKinds {
    // The fields select which parts of the trigger query get built. For a base object whose type
    // the server could not name, they also decide whether its trigger is kept.
    bool table;
    bool view;
    bool schema;
    bool database;
    bool any() const { return table || view || schema || database; }
};

// Table and view triggers need two mask bits, one for the object kind and one for object triggers;
// schema and database triggers need one bit each. On server type 5 a mask with all of these bits
// yields table and view only. buildTriggerQuery and captureTriggers both call this with the same
// members, so the query and the row filter agree.
TriggerKinds triggerKinds(std::uint32_t mask, int serverType)
{
    const auto has = [mask](std::uint32_t bit) { return (mask & bit) != 0; };
    TriggerKinds kinds{};
    kinds.table = has(capture_mask::kTables) && has(capture_mask::kObjectTriggers);
    kinds.view = has(capture_mask::kViews) && has(capture_mask::kObjectTriggers) && serverType >= 5;
    kinds.schema = has(capture_mask::kSchemaTriggers) && serverType >= 6;
    kinds.database = has(capture_mask::kDatabaseTriggers) && serverType >= 6;
    return kinds;
}

/// The dictionary's system-event bits and the model's event bits, in the order of the sum.
struct EventTerm {
    // One row becomes decode(bitand(sys_evts, mask), value, bit, 0), so a row counts only when the
    // masked bits equal value exactly.
    unsigned mask;
    unsigned value;
    unsigned bit;
};

// From the sixth row to the one with value 131072, mask is value plus 262144. Such a row matches
// only while the 262144 bit is clear: sys_evts 32 gives 256, but 262176 gives only 2097152, from
// the row for 262144 itself. The model bits start at 8 because 1, 2 and 4 stand for insert, update
// and delete in the table and view part.
constexpr EventTerm kEventTerms[] = {
    {1, 1, 8},
    {2, 2, 16},
    {4, 4, 32},
    {8, 8, 64},
    {16, 16, 128},
    {262176, 32, 256},
    {262208, 64, 512},
    {262272, 128, 1024},
    {262400, 256, 2048},
    {262656, 512, 4096},
    {263168, 1024, 8192},
    {264192, 2048, 16384},
    {266240, 4096, 32768},
    {270336, 8192, 65536},
    {278528, 16384, 131072},
    {294912, 32768, 262144},
    {327680, 65536, 524288},
    {393216, 131072, 1048576},
    {262144, 262144, 2097152},
    {8388608, 8388608, 4194304},
};

// Supplies the last three columns of the schema and database parts. UNION ALL matches columns by
// position, so their order and number must stay in line with TabVwColumns. The types 5 and 6 are
// the positions of BEFORE EVENT and AFTER EVENT in kTriggerTypeNames.
std::wstring eventColumns()
{
    std::wstring sum;
    for (const EventTerm& term : kEventTerms) {
        // The plus sign goes in front of each term but the first, so the sum neither starts nor
        // ends with an operator.
        if (!sum.empty())
            sum += L"+ ";
        sum += L"decode(bitand(t.sys_evts," + std::to_wstring(term.mask) + L"), " + std::to_wstring(term.value) + L"," +
               std::to_wstring(term.bit) + L", 0)";
    }
    return L", NULL AS table_name, decode(t.type#, 0,5, 2,6, -1) AS trigger_type, " + sum + L" AS firing_events";
}

// The position of a name is its trigger type number and has to match what the base-table query
// returns: INSTEAD OF is 4 in both. Reordering the names would give the same trigger different
// types depending on the query used. The null pointer ends the list.
const wchar_t* const kTriggerTypeNames[] = {
    L"BEFORE STATEMENT", L"BEFORE EACH ROW", L"AFTER STATEMENT", L"AFTER EACH ROW",
    L"INSTEAD OF",       L"BEFORE EVENT",    L"AFTER EVENT",     nullptr};

} // namespace

// The list must end with -1, as the arrays in buildTriggerQuery do.
std::wstring DbCapture::typeNameListOf(const int* list)
{
    return makeTypeNameList(makeIntList(list), typeNames());
}

// Returns an empty text when no kind is selected, which captureTriggers takes as nothing to do.
// Otherwise it picks one of two forms with the same column aliases. The base-table form, from
// server type 9, returns owners and events as numbers; the catalog-view form returns them as text.
// captureTriggers tells them apart by the column types, not by the server type.
std::wstring DbCapture::buildTriggerQuery() const
{
    const TriggerKinds kinds = triggerKinds(objectTypeMask_, serverType_);
    if (!kinds.any())
        return {};
    util::paramMap params = sharedParams(L"owner");
    if (useBaseTables(CaptureQuery::Triggers) && serverType_ >= 9) {
        // Object status 0 and 1 both count as valid, and any other status as invalid. Action type
        // 1 corresponds to CALL in the catalog-view form.
        params[L"CommonColumns"] =
            L" trigobj.owner# AS owner, trigobj.name AS trigger_name, t.refnewname AS ref_new, t.refoldname AS "
            L"ref_old, t.refprtname AS ref_parent, t.whenclause AS when_clause, decode(t.enabled, 1,1, 0) AS enabled, "
            L"decode(trigobj.status, 0,1, 1,1, 0) AS valid, decode(bitand(t.property,2), 2,1, 0) AS action_type, "
            L"t.definition AS description, t.action# AS trigger_body";
        // Firing events are a bit sum: a trigger on insert and delete gives 1 + 0*2 + 1*4 = 5. The
        // lowest property bit tells a view (1) from a table (0).
        params[L"TabVwColumns"] =
            L", decode(bitand(t.property,1), 1,1, 0,0, -1) AS base_object_type, tabobj.owner# AS table_owner, "
            L"tabobj.name AS table_name, decode(t.type#, 0,0, 1,1, 2,2, 3,3, 4,4, -1) AS trigger_type, t.insert$ + "
            L"t.update$*2 + t.delete$*4 AS firing_events";
        // The last case also covers a mask with neither tables nor views. The predicate then has
        // no effect, because the part that uses it is not appended.
        if (kinds.table && kinds.view)
            params[L"TabVwFilterPred"] = L"";
        else if (kinds.table)
            params[L"TabVwFilterPred"] = L" AND bitand(t.property,1) = 0";
        else
            params[L"TabVwFilterPred"] = L" AND bitand(t.property,1) = 1";
        // From server type 14 the crossedition column is 0 without property bit 8192, 1 with it,
        // and 2 when 131072 is set as well. On older servers to_number(NULL) keeps the column
        // numeric in every part of the union.
        const bool editions = serverType_ >= 14;
        params[L"CrossEditionExpr"] = editions ? L"decode(bitand(t.property,8192), 8192,decode(bitand(t.property,"
                                                 L"131072), 131072,2, 1), 0)"
                                               : L"to_number(NULL)";
        params[L"CrossEditionExpr2"] = editions ? L"0" : L"to_number(NULL)";
        params[L"ExtraPred_11"] = editions ? L" AND bitand(trigobj.flags, 128) = 0" : L"";
        std::wstring text;
        // Puts UNION ALL only between parts, so any combination of kinds gives a valid statement.
        const auto append = [&text](const std::wstring& part) { text += (text.empty() ? L"" : L" UNION ALL ") + part; };
        // The low six property bits sort the triggers: below 8 are ordinary table and view
        // triggers, 8 to 15 database, 16 to 31 schema, and 32 upwards triggers on a nested table
        // column. The second SELECT serves the last group and takes the column name from
        // viewtrcol$. A view trigger with property 33 is thus skipped by the first SELECT and
        // found by the second.
        if (kinds.table || kinds.view)
            append(L"SELECT /*+CHOOSE*/%CommonColumns%, NULL AS column_name, %CrossEditionExpr% AS "
                   L"crossedition%TabVwColumns% FROM sys.%SYSObjects% trigobj, sys.%SYSObjects% tabobj, sys.trigger$ "
                   L"t WHERE trigobj.obj# = t.obj# AND tabobj.obj#  = t.baseobject AND tabobj.owner# "
                   L"%OwnerIdPred%%TabVwFilterPred% AND bitand(t.property,63) < 8%ExtraPred_11% UNION ALL SELECT "
                   L"/*+CHOOSE*/%CommonColumns%, ntcol.name AS column_name, %CrossEditionExpr% AS "
                   L"crossedition%TabVwColumns% FROM sys.%SYSObjects% trigobj, sys.%SYSObjects% tabobj, sys.trigger$ "
                   L"t, sys.viewtrcol$ ntcol WHERE trigobj.obj# = t.obj# AND tabobj.obj#  = t.baseobject AND "
                   L"tabobj.owner# %OwnerIdPred%%TabVwFilterPred% AND t.nttrigcol  = ntcol.intcol# AND t.nttrigatt  = "
                   L"ntcol.attribute# AND t.baseobject = ntcol.obj# AND bitand(t.property,63) >= 32%ExtraPred_11%");
        const std::wstring head =
            L"SELECT /*+CHOOSE*/%CommonColumns%, NULL AS column_name, %CrossEditionExpr2% AS crossedition";
        // For a schema trigger baseobject holds the owner number of the schema, so the owner
        // predicate applies to it directly and no join to a base object is needed.
        if (kinds.schema)
            append(head + L", 2 AS base_object_type, t.baseobject AS table_owner" + eventColumns() +
                   L" FROM sys.%SYSObjects% trigobj, sys.trigger$ t WHERE trigobj.obj# = t.obj# AND bitand(t.property, "
                   L"63) >= 16 AND bitand(t.property, 63) < 32%ExtraPred_11% AND t.baseobject %OwnerIdPred%");
        // Has no owner predicate: database triggers are returned whatever owners are being
        // captured. The table owner is the constant 0, the user number of SYS.
        if (kinds.database)
            append(head + L", 3 AS base_object_type, 0 AS table_owner" + eventColumns() +
                   L" FROM sys.%SYSObjects% trigobj, sys.trigger$ t WHERE trigobj.obj# = t.obj# AND bitand(t.property, "
                   L"63) >= 8 AND bitand(t.property, 63) < 16%ExtraPred_11%");
        return util::expandTemplate(text, params);
    }

    // The USER_ views have no OWNER column, which this query selects, so the UserViews mode reads
    // through catalogPrefixAll_ instead.
    params[L"CatType"] = catalogMode_ == CatalogMode::UserViews ? catalogPrefixAll_ : catalogPrefixDba_;
    params[L"TriggerTypeDecode"] = makeIndexDecode(kTriggerTypeNames);
    // Below server type 5 each base object is taken as a table. At 5 the result is -1, which makes
    // captureTriggers look for a table and then a view of that name. From 6 the catalog names the
    // type, and an unknown name also ends as -1.
    if (serverType_ < 5)
        params[L"BaseObjTypeExpr"] = L"0";
    else if (serverType_ == 5)
        params[L"BaseObjTypeExpr"] = L"-1";
    else
        params[L"BaseObjTypeExpr"] =
            L"decode(rtrim(t.base_object_type), 'TABLE',0, 'VIEW',1, 'SCHEMA',2, 'DATABASE',3, -1)";
    // Constants replace the columns below server type 6, so the result has the same columns for
    // all servers and captureTriggers can find them by name.
    params[L"ColumnNameExpr"] = serverType_ < 6 ? L"NULL" : L"t.column_name";
    params[L"ActionTypeExpr"] = serverType_ < 6 ? L"0" : L"decode(t.action_type,'CALL',1,0)";
    // Schema and database kinds cannot be set below 6, so the owner predicate is enough. With
    // server type 5 this also returns triggers of an unselected kind, which captureTriggers drops
    // once it has found the base object.
    if (serverType_ < 6) {
        params[L"MainPreds"] = L"t.table_owner " + ownerNamePred_;
    } else {
        std::wstring pieceA;
        // At least one of the three kinds puts a name into the list, so the IN list cannot be
        // empty, which would be invalid SQL.
        if (kinds.table || kinds.view || kinds.schema) {
            static const int kTable[] = {2, -1};
            static const int kView[] = {4, -1};
            static const int kTableAndView[] = {2, 4, -1};
            std::wstring names;
            if (kinds.table && kinds.view)
                names = typeNameListOf(kTableAndView);
            else if (kinds.table)
                names = typeNameListOf(kTable);
            else if (kinds.view)
                names = typeNameListOf(kView);
            // The comma depends on the names before it: a schema-only mask gives just 'SCHEMA'.
            if (kinds.schema)
                names += std::wstring(names.empty() ? L"" : L",") + L"'SCHEMA'";
            // The catalog pads the base object type: compared trimmed, as the type expression does.
            pieceA = L"t.table_owner " + ownerNamePred_ + L" AND rtrim(t.base_object_type) IN (" + names + L")";
        }
        // Database triggers stay outside the owner predicate here too, so they form a separate
        // alternative joined with OR.
        const std::wstring pieceB = kinds.database ? L"rtrim(t.base_object_type) = 'DATABASE'" : L"";
        if (!pieceA.empty() && !pieceB.empty())
            params[L"MainPreds"] = L"( " + pieceA + L" ) OR " + pieceB;
        else
            params[L"MainPreds"] = pieceA.empty() ? pieceB : pieceA;
    }
    // The parentheses around MainPreds are needed: without them the OR would let rows of the first
    // alternative bypass the join to the objects view. The offsets rely on the fixed wording of
    // referencing_names. In "REFERENCING NEW AS NEW OLD AS OLD" the new name starts at 20 and "
    // OLD AS " at 23, so 3 characters are taken, and the old name starts at 23+8=31. " PARENT AS
    // ", 11 characters long, ends the old name when present.
    return util::expandTemplate(
        L"SELECT /*+ALL_ROWS */ t.owner, t.trigger_name, t.table_owner, t.table_name, %BaseObjTypeExpr% AS "
        L"base_object_type, decode(t.trigger_type, %TriggerTypeDecode%, -1) AS trigger_type, "
        L"replace(rtrim(t.triggering_event),' OR ',',') AS firing_events, "
        L"substr(t.referencing_names,20,instr(t.referencing_names,' OLD AS ')-20) AS ref_new, "
        L"decode(instr(t.referencing_names,' PARENT AS '),0,substr(t.referencing_names,instr(t.referencing_names,' "
        L"OLD AS ')+8), substr(t.referencing_names,instr(t.referencing_names,' OLD AS "
        L"')+8,instr(t.referencing_names,' PARENT AS ')-instr(t.referencing_names,' OLD AS ')-8)) AS ref_old, "
        L"decode(instr(t.referencing_names,' PARENT AS '),0,NULL,substr(t.referencing_names,instr(t.referencing_names,"
        L"' PARENT AS ')+11)) AS ref_parent, t.when_clause, decode(t.status, 'ENABLED',1, 0) AS enabled, "
        L"decode(o.status, 'INVALID',0, 1) AS valid, %ActionTypeExpr% AS action_type, t.description, t.trigger_body, "
        L"%ColumnNameExpr% AS column_name FROM %CatType%_triggers t, %CatType%_objects o WHERE ( %MainPreds% ) AND "
        L"o.owner = t.owner AND o.object_name = t.trigger_name AND o.object_type = 'TRIGGER'",
        params);
}

// Uses the base tables only for server type 6, a different condition from buildTriggerQuery. The
// two queries of one run can therefore differ in form, one giving owner numbers and the other
// owner names.
std::wstring DbCapture::buildTriggerColumnQuery() const
{
    util::paramMap params = sharedParams(L"owner");
    if (useBaseTables(CaptureQuery::TriggerColumns) && serverType_ == 6) {
        const std::wstring head = L"SELECT /*+ ORDERED NOCOST */ o.owner# AS owner, o.name AS trigger_name, ";
        // Shared by all three SELECTs, so the aliases tabobj, t, o and tc must exist in each FROM
        // list.
        const std::wstring common = L" WHERE tabobj.owner# %OwnerIdPred% AND t.obj# = tc.obj# AND tabobj.obj#  = "
                                    L"t.baseobject AND o.obj# = t.obj# AND tc.type# = 0";
        // The three SELECTs differ in where the column name comes from. Triggers without property
        // bit 32 take it from col$, or from attrcol$ when bit 1 of the column property is set.
        // Triggers with bit 32 take it from attribute$, through the element type of the nested
        // table's collection. GROUP BY reduces repeated rows to one per trigger and column.
        return util::expandTemplate(
            head +
                L"c.name AS column_name FROM sys.obj$ tabobj, sys.trigger$ t, sys.obj$ o, sys.col$ c, "
                L"sys.triggercol$ tc" +
                common +
                L" AND c.obj# = t.baseobject AND c.intcol# = tc.intcol# AND bitand(c.property,32768) != 32768 AND "
                L"bitand(c.property,1) <> 1 AND (bitand(t.property,32) <> 32 OR bitand(tc.type#,16) = 16) GROUP BY "
                L"o.owner#, o.name, c.name UNION ALL " +
                head +
                L"ac.name AS column_name FROM sys.obj$ tabobj, sys.trigger$ t, sys.obj$ o, sys.col$ c, "
                L"sys.triggercol$ tc, sys.attrcol$ ac" +
                common +
                L" AND c.obj# = t.baseobject AND c.intcol# = tc.intcol# AND bitand(c.property,32768) != 32768 AND "
                L"bitand(c.property,1) = 1 AND ac.intcol# = c.intcol# AND (bitand(t.property,32) <> 32 OR "
                L"bitand(tc.type#,16) = 16) GROUP BY o.owner#, o.name, ac.name UNION ALL " +
                head +
                L"attr.name AS column_name FROM sys.obj$ tabobj, sys.trigger$ t, sys.obj$ o, sys.triggercol$ tc, "
                L"sys.collection$ coll, sys.coltype$ ctyp, sys.attribute$ attr" +
                common +
                L" AND bitand(t.property,32) = 32 AND bitand(tc.type#,16) <> 16 AND ctyp.obj# = t.baseobject AND "
                L"ctyp.intcol# = t.nttrigcol AND ctyp.toid = coll.toid AND ctyp.version# = coll.version# AND "
                L"attr.attribute# = tc.intcol# AND attr.toid  = coll.elem_toid AND attr.version# = coll.version# "
                L"GROUP BY o.owner#, o.name, attr.name ORDER BY 1, 2, 3",
            params);
    }
    params[L"CatType"] = catalogMode_ == CatalogMode::UserViews ? catalogPrefixAll_ : catalogPrefixDba_;
    // The column_list filter keeps columns named in an UPDATE OF list and leaves out those merely
    // used in the trigger body.
    return util::expandTemplate(L"SELECT /*+ALL_ROWS */ trigger_owner AS owner, trigger_name, column_name FROM "
                                L"%CatType%_trigger_cols WHERE table_owner %OwnerPred% AND column_list = 'YES' ORDER "
                                L"BY trigger_owner, trigger_name, column_name",
                                params);
}

// Returns false when the run is cancelled, when the user declines to go on, or when a text column
// cannot be read. Triggers added before that point stay in the model.
bool DbCapture::captureTriggers()
{
    const std::wstring text = buildTriggerQuery();
    if (text.empty())
        return true;
    const TriggerKinds kinds = triggerKinds(objectTypeMask_, serverType_);
    reportProgress(L"Triggers...");
    const std::uint32_t start = tickCount();
    if (logSqlText_)
        logSql(text);
    dbi::ResultSet* rs = getRunStatement()->executeQuery(text);
    const int owner = rs->findColumn(L"OWNER");
    const int triggerName = rs->findColumn(L"TRIGGER_NAME");
    const int tableOwner = rs->findColumn(L"TABLE_OWNER");
    const int tableName = rs->findColumn(L"TABLE_NAME");
    const int baseObjectType = rs->findColumn(L"BASE_OBJECT_TYPE");
    const int triggerType = rs->findColumn(L"TRIGGER_TYPE");
    const int firingEvents = rs->findColumn(L"FIRING_EVENTS");
    const int refOld = rs->findColumn(L"REF_OLD");
    const int refNew = rs->findColumn(L"REF_NEW");
    const int refParent = rs->findColumn(L"REF_PARENT");
    const int whenClause = rs->findColumn(L"WHEN_CLAUSE");
    const int enabled = rs->findColumn(L"ENABLED");
    const int valid = rs->findColumn(L"VALID");
    const int actionType = rs->findColumn(L"ACTION_TYPE");
    const int body = rs->findColumn(L"TRIGGER_BODY");
    const int columnName = rs->findColumn(L"COLUMN_NAME");
    // The column types show which form of the query ran: numbers from the base tables, text from
    // the catalog views. Each flag selects the matching way of reading below.
    const bool ownerByNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;
    const bool tableOwnerByNumber = rs->getColumnType(tableOwner) == dbi::column_type::kNumber;
    const bool eventsByNumber = rs->getColumnType(firingEvents) == dbi::column_type::kNumber;
    // Both flags live outside the loop, so an answer stored through the pointer still holds for
    // later rows.
    bool ignoreMissing = false;
    bool ignoreCorrupt = false;
    unsigned rows = 0;
    // Grows only when a trigger is handed to a table or view. Schema and database triggers have no
    // UPDATE OF list and are not counted.
    unsigned counted = 0;
    while (!cancelled_ && rs->next()) {
        countEstimatedRow(rows, kTriggersStep, 33);
        // Not const, because -1 is replaced below once the base object has been found.
        int baseType = rs->getInt(baseObjectType);
        const sql::Identifier ownerName = readOwner(rs, owner, ownerByNumber);
        const sql::Identifier name(rs->getString(triggerName));
        const sql::Identifier baseOwner = readOwner(rs, tableOwner, tableOwnerByNumber);
        const sql::Identifier baseName(rs->getString(tableName));
        const sql::Identifier oldName(rs->getString(refOld));
        const sql::Identifier newName(rs->getString(refNew));
        const sql::Identifier parentName(rs->getString(refParent));
        // A trigger of a table or view left out goes with it, under its warning.
        if (isLeftOut(baseOwner, baseName) ||
            leavesOut(L"Trigger", ownerName, name, {&baseOwner, &baseName, &oldName, &newName, &parentName}))
            continue;
        // The unique_ptr owns the trigger until the model takes it. A trigger that finds no base
        // object, or whose kind is not selected, is deleted at the end of the iteration.
        std::unique_ptr<Trigger> trigger = Trigger::create();
        trigger->setQualifiedName(sql::QualifiedName(ownerName, name));
        trigger->setTriggerType(rs->getInt(triggerType));
        // A number is already the bit sum, such as 5 for insert and delete. Text arrives as a
        // comma-separated list such as INSERT,DELETE and is passed as a start and end pointer.
        if (eventsByNumber) {
            trigger->setFiringEvents(rs->getInt(firingEvents));
        } else {
            const std::wstring events = rs->getString(firingEvents);
            trigger->setFiringEvents(events.c_str(), events.c_str() + events.size());
        }
        trigger->setRefOld(oldName);
        trigger->setRefNew(newName);
        trigger->setRefParent(parentName);
        trigger->setEnabled(rs->getBoolean(enabled));
        trigger->setValid(rs->getBoolean(valid));
        trigger->setActionType(rs->getInt(actionType));

        const std::wstring quotedTrigger = quoteQualifiedName(ownerName, name);
        const std::wstring quotedBase = quoteQualifiedName(baseOwner, baseName);
        // Stays null until the model has taken the trigger. After that the unique_ptr is empty,
        // and this pointer is the only way to reach the trigger in the rest of the iteration.
        Trigger* handed = nullptr;
        // Works for both Table and View. It captures by reference and so sees the value of
        // baseType at the time of the call, which is why the -1 case sets baseType first. The
        // setters must come before release(), since the unique_ptr is null afterwards.
        const auto handTo = [&](auto* object) {
            trigger->setBaseObjectType(baseType);
            trigger->setTableOwner(baseOwner);
            handed = trigger.release();
            database_->addTrigger(ownerName, handed);
            object->addTrigger(handed);
            ++counted;
        };
        // Has to run before handTo, which empties the unique_ptr that this writes through.
        const auto nestedColumn = [&] { trigger->setColumnName(sql::Identifier(rs->getString(columnName))); };
        std::wstring question;
        // The type is unknown, so the name is tried as a table first and then as a view. An object
        // of an unselected kind drops the trigger without a question; only a name found as neither
        // raises one.
        if (baseType == -1) {
            if (Table* table = database_->findTable(baseOwner, baseName)) {
                baseType = Trigger::kBaseTable;
                if (kinds.table)
                    handTo(table);
            } else if (View* view = database_->findView(baseOwner, baseName)) {
                baseType = Trigger::kBaseView;
                if (kinds.view) {
                    nestedColumn();
                    handTo(view);
                }
            } else {
                question = L"LOGIC-ERROR-89: Table or view " + quotedBase + L"not found for trigger " + quotedTrigger;
            }
        } else if (baseType == Trigger::kBaseTable) {
            // No check of the selected kinds is needed here, because the query returned only
            // wanted ones. From server type 12 a missing table drops its trigger silently, while a
            // missing view raises a question on every server.
            if (Table* table = database_->findTable(baseOwner, baseName))
                handTo(table);
            else if (serverType_ < 12)
                question = L"LOGIC-ERROR-90: Table  " + quotedBase + L"not found for trigger " + quotedTrigger;
        } else if (baseType == Trigger::kBaseView) {
            if (View* view = database_->findView(baseOwner, baseName)) {
                nestedColumn();
                handTo(view);
            } else {
                question = L"LOGIC-ERROR-89: View " + quotedBase + L"not found for trigger " + quotedTrigger;
            }
        } else if (baseType == Trigger::kBaseSchema || baseType == Trigger::kBaseDatabase) {
            // The schema is created when absent, so this case never raises a question. The trigger
            // is registered under its own owner but attached to the schema it fires for, and the
            // two may differ.
            Schema* base = database_->getOrCreateSchema(baseOwner);
            base->setType(Schema::kCore);
            trigger->setBaseObjectType(baseType);
            trigger->setTableOwner(base->getName());
            handed = trigger.release();
            database_->addTrigger(ownerName, handed);
            base->addEventTrigger(handed);
        }
        // A question is set only where nothing was handed over, so if the user continues, the next
        // check skips the row.
        if (!question.empty() && !askContinue(question, &ignoreMissing, false, kHelpObjectNotLinked))
            return false;
        if (handed == nullptr)
            continue;
        std::wstring value;
        // The condition and the body are read only for triggers the model has taken, so dropped
        // rows cost no text reads. The trigger is passed along as the object concerned.
        if (!readStringColumn(L"Retrieve triggers", handed, rs, whenClause, value, &ignoreCorrupt))
            return false;
        handed->setWhenCondition(value);
        // The same string is used for both columns, so it is emptied to keep the condition out of
        // the body.
        value.clear();
        if (!readStringColumn(L"Retrieve triggers", handed, rs, body, value, &ignoreCorrupt))
            return false;
        normalizeSourceText(value);
        handed->setBody(value);
    }
    if (cancelled_)
        return false;
    addMissingWeight(kTriggersStep, rows);
    if (logQueryTimings_)
        logStep(start, L"Triggers", rows);
    // The column query is worthwhile only if a table or view received a trigger. It must come
    // after the loop, since it looks up the triggers added there, and its result becomes the
    // result of the whole step.
    if (counted > 0 && (objectTypeMask_ & capture_mask::kTriggerColumns) != 0)
        return fetchTriggerColumns();
    return true;
}

// Needs the triggers to be in the database object already: it only adds column names to them and
// creates none.
bool DbCapture::fetchTriggerColumns()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Trigger columns...", buildTriggerColumnQuery(), 100);
    const int owner = rs->findColumn(L"OWNER");
    const int triggerName = rs->findColumn(L"TRIGGER_NAME");
    const int columnName = rs->findColumn(L"COLUMN_NAME");
    // Worked out anew, because this query may return owner names where the trigger query returned
    // numbers. readOwner turns either into an identifier, so the lookup below works with both.
    const bool byNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countEstimatedRow(rows, kTriggerColumnsStep, 100);
        const sql::Identifier ownerName = readOwner(rs, owner, byNumber);
        // The column query does not filter by trigger kind, so it can return triggers that were
        // not captured or were left out. The lookup gives null for them and the row is passed
        // over.
        Trigger* trigger = database_->findTrigger(ownerName, sql::Identifier(rs->getString(triggerName)));
        if (trigger != nullptr)
            trigger->addColumn(0, sql::Identifier(rs->getString(columnName)), true);
    }
    // A cancelled run ends here, before the missing weight is added and the step is closed.
    if (cancelled_)
        return false;
    addMissingWeight(kTriggerColumnsStep, rows);
    return endStep(start, L"Trigger Columns", rows);
}

} // namespace orvo::schema
