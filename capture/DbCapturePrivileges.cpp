// The privileges steps: object grants, then column grants, on the captured objects.
#include "capture/DbCapture.h"

#include "dbi/ColumnType.h"
#include "dbi/ResultSet.h"
#include "foundation/HelpContexts.h"
#include "schema/ColumnList.h"
#include "schema/Database.h"
#include "schema/Directory.h"
#include "schema/Library.h"
#include "schema/ObjGrants.h"
#include "schema/PackageDecl.h"
#include "schema/Priv.h"
#include "schema/Schema.h"
#include "schema/Sequence.h"
#include "schema/StoredPackage.h"
#include "schema/StoredProgram.h"
#include "schema/Table.h"
#include "schema/UDT.h"
#include "schema/UDTDecl.h"
#include "schema/VTColumn.h"
#include "schema/View.h"

namespace orvo::schema {

namespace {

// Reads grants from the catalog and adds them to the grant lists of objects and columns already in
// the model. Both fetchers follow the same path: build the query, find its columns, then for a row
// look up the target, test leavesOutGrant, settle the grantor and grantee names and call addGrant.
// Targets are looked up and not created, so objects and their columns must be captured first.
// Grantors and grantees are different: a name the model lacks gets a schema, which is why rows are
// filtered before the names are settled. A cancelled capture ends either fetcher with false, and
// grants added up to then remain.
constexpr std::size_t kObjectPrivilegesStep = 30;
constexpr std::size_t kColumnPrivilegesStep = 31;

} // namespace

// An owner granting on their own object needs no lookup. Another grantor gets a schema in the
// model if there is none, so calling this has a side effect, and the name returned is the one the
// schema holds.
sql::Identifier DbCapture::privilegesGrantorName(const sql::Identifier& grantor, const sql::Identifier& owner)
{
    if (grantor == owner)
        return owner;
    return database_->getOrCreateSchema(grantor)->getName();
}

// PUBLIC is returned as it stands, without a schema being made for it. Other grantees end up with
// one, whether they are users or roles.
sql::Identifier DbCapture::privilegesGranteeName(const sql::Identifier& grantee)
{
    if (grantee == sql::PUBLIC())
        return grantee;
    Schema* schema = database_->getSchema(grantee);
    // The role type is set only on a schema created here; one that was already in the model keeps
    // the type it has.
    if (schema == nullptr) {
        schema = database_->getOrCreateSchema(grantee);
        if (isRole(grantee))
            schema->setType(Schema::kRole);
    }
    return schema->getName();
}

// Builds the query for grants on whole objects. Directories need extra care because they belong to
// SYS, whose objects the owner predicate need not cover; when the model holds some, a further
// condition or a second SELECT brings in their grants.
std::wstring DbCapture::buildObjectPrivilegeQuery() const
{
    // Counted from the model, so the directories must be loaded before this query is built;
    // otherwise the count is 0 and grants on them are not asked for.
    std::size_t directories = 0;
    if (serverType_ >= 5 && (objectTypeMask_ & capture_mask::kDirectories) != 0)
        if (const Schema* sys = database_->getSchema(sql::SYS()))
            directories = sys->getDirectories().size();
    // With SYS itself captured, the main predicate already covers its objects, and the UNION ALL
    // below would return those grants a second time.
    const bool sysDirectories = directories != 0 && !sysCaptured_;
    util::paramMap params = sharedParams(L"owner");
    // This is the form for the views. Below version 9 a literal 0 keeps the column in the result,
    // and the base-table branch replaces the expression with its own.
    params[L"HierarchyExpr"] = serverType_ < 9 ? L"0" : L"hierarchy";
    if (useBaseTables(CaptureQuery::ObjectPrivileges) && serverType_ >= 6) {
        // The list is cut down to the object types that the capture's mask selects; -1 marks its
        // end.
        static const int kTypeNos[] = {2, 4, 6, 7, 8, 9, 13, 22, 23, -1};
        params[L"ObjTypes"] = makeIdList(typeNosForMask(objectTypeMask_, kTypeNos));
        // From version 9 option$ carries two flags. A value of 3 gives mod 1 and bitand 2, so both
        // grantable and hierarchy are 1; a value of 2 gives grantable 0 and hierarchy 1. Below 9
        // the whole value is compared with 1.
        params[L"GrantableExpr"] =
            serverType_ < 9 ? L"decode(oa.option$, 1,1, 0)" : L"decode(mod(oa.option$,2), 1,1, 0)";
        params[L"HierarchyExpr"] = serverType_ < 9 ? L"0" : L"decode(bitand(oa.option$,2),2,1,0)";
        // Owner 0 is SYS, and type 23 holds the addition to directories.
        params[L"DirPreds"] = sysDirectories ? L" OR ( o.owner# = 0 AND o.type# = 23 )" : L"";
        // The outer parentheses around the owner test and %DirPreds% keep the OR from bypassing
        // the join conditions. The test for a null col# leaves grants on single columns to the
        // column step. Owner, grantor and grantee come back as numbers here.
        return util::expandTemplate(
            L"SELECT /*+CHOOSE*/ oa.grantee# AS grantee, o.owner# AS owner, o.name AS table_name, oa.grantor# AS "
            L"grantor, tpm.name AS privilege, %GrantableExpr% AS grantable, %HierarchyExpr% AS hierarchy FROM "
            L"sys.objauth$ oa, sys.%SYSObjects% o, table_privilege_map tpm WHERE oa.obj# = o.obj# AND oa.col# IS NULL "
            L"AND oa.privilege# = tpm.privilege AND ( ( o.owner# %OwnerIdPred% AND o.type# IN (%ObjTypes%) "
            L")%DirPreds% )",
            params);
    }
    const bool userViews = catalogMode_ == CatalogMode::UserViews;
    params[L"CatType"] = userViews ? catalogPrefixUser_ : catalogPrefixDba_;
    // The user view gets no owner filter, so it can return grants on other owners' objects;
    // fetchObjectPrivileges drops those whose object is not in the model.
    params[L"ExtraPreds"] = userViews ? std::wstring() : L" WHERE owner " + ownerNamePred_;
    // In user mode the SYS grants are taken from the ALL view, which calls the owner column
    // table_schema; the DBA view calls it owner.
    params[L"TableSchemaExpr"] = userViews ? L"table_schema" : L"owner";
    params[L"SupCatType"] = userViews ? catalogPrefixAll_ : catalogPrefixDba_;
    std::wstring text = L"SELECT /*+CHOOSE*/ grantee, owner, table_name, grantor, privilege, grantable, "
                        L"%HierarchyExpr% AS hierarchy FROM %CatType%_tab_privs%ExtraPreds%";
    // This part is wider than the base-table form, as it takes grants on any SYS object and not
    // just directories. Rows for objects outside the model fall away during the fetch.
    if (sysDirectories)
        text += L" UNION ALL SELECT /*+CHOOSE*/ grantee, %TableSchemaExpr% AS owner, table_name, grantor, privilege, "
                L"grantable, %HierarchyExpr% AS hierarchy FROM %SupCatType%_tab_privs WHERE %TableSchemaExpr% = 'SYS'";
    return util::expandTemplate(text, params);
}

// Builds the query for grants on single columns. Unlike the object query it has no extra part for
// SYS, since directories have no columns.
std::wstring DbCapture::buildColumnPrivilegeQuery() const
{
    util::paramMap params = sharedParams(L"owner");
    if (useBaseTables(CaptureQuery::ColumnPrivileges) && serverType_ >= 6) {
        static const int kTypeNos[] = {2, 4, -1};
        params[L"ObjTypes"] = makeIdList(typeNosForMask(objectTypeMask_, kTypeNos));
        params[L"GrantableExpr"] =
            serverType_ < 9 ? L"decode(oa.option$, 1,1, 0)" : L"decode(mod(oa.option$,2), 1,1, 0)";
        // Leaves out columns whose property has bit 32 set, the hidden ones.
        params[L"HiddenColumnPred"] = serverType_ < 5 ? L"" : L" AND bitand(c.property,32) = 0";
        return util::expandTemplate(
            L"SELECT /*+CHOOSE*/ oa.grantee# AS grantee, o.owner# AS owner, o.name AS table_name, c.name AS "
            L"column_name, oa.grantor# AS grantor, tpm.name AS privilege, %GrantableExpr% AS grantable FROM "
            L"sys.objauth$ oa, sys.%SYSObjects% o, table_privilege_map tpm, sys.col$ c WHERE oa.obj# = o.obj# AND "
            L"oa.obj# = c.obj# AND oa.col# = c.col#%HiddenColumnPred% AND oa.col# IS NOT NULL AND oa.privilege# = "
            L"tpm.privilege AND o.owner# %OwnerIdPred% AND o.type# IN (%ObjTypes%)",
            params);
    }
    params[L"CatType"] = catalogMode_ == CatalogMode::UserViews ? catalogPrefixUser_ : catalogPrefixDba_;
    return util::expandTemplate(L"SELECT /*+CHOOSE*/ grantee, owner, table_name, column_name, grantor, privilege, "
                                L"grantable FROM %CatType%_col_privs WHERE owner %OwnerPred%",
                                params);
}

// Returns false if the capture is cancelled or if the user declines to go on after an unexpected
// object type; in both cases the step's closing calls are skipped.
bool DbCapture::fetchObjectPrivileges()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Object privileges...", buildObjectPrivilegeQuery(), 100);
    const int owner = rs->findColumn(L"OWNER");
    const int tableName = rs->findColumn(L"TABLE_NAME");
    const int grantee = rs->findColumn(L"GRANTEE");
    const int grantor = rs->findColumn(L"GRANTOR");
    const int privilege = rs->findColumn(L"PRIVILEGE");
    const int grantable = rs->findColumn(L"GRANTABLE");
    // The base-table query gives numbers and the views give names. Judging this from the column
    // types lets the loop serve both, without knowing which query was run.
    const bool ownerByNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;
    const bool granteeByNumber = rs->getColumnType(grantee) == dbi::column_type::kNumber;
    const bool grantorByNumber = rs->getColumnType(grantor) == dbi::column_type::kNumber;
    // Declared outside the loop so that an answer to ignore further cases, once stored by
    // askContinue, still holds for later rows.
    bool ignoreUnexpected = false;
    unsigned rows = 0;
    // Cancellation is tested first, so a cancelled capture does not fetch another row.
    while (!cancelled_ && rs->next()) {
        countEstimatedRow(rows, kObjectPrivilegesStep, 100);
        const sql::Identifier ownerName = readOwner(rs, owner, ownerByNumber);
        const sql::Identifier name(rs->getString(tableName));
        // Libraries and directories are looked up separately, and only if findObject has no match.
        // The first hit wins, and a row with no hit at all is skipped without a question.
        DbObject* object = database_->findObject(ownerName, name);
        if (object == nullptr)
            object = database_->findLibrary(ownerName, name);
        if (object == nullptr)
            object = database_->findDirectory(ownerName, name);
        if (object == nullptr)
            continue;
        const sql::Identifier grantorRead = readOwner(rs, grantor, grantorByNumber);
        const sql::Identifier granteeRead = readOwner(rs, grantee, granteeByNumber);
        // The empty identifier takes the place of the column, which a grant on a whole object does
        // not have. Testing before the names are settled means that a grant left out adds no
        // schema to the model.
        if (leavesOutGrant(rs->getString(privilege), ownerName, name, sql::Identifier(), grantorRead, granteeRead))
            continue;
        const sql::Identifier grantorName = privilegesGrantorName(grantorRead, ownerName);
        const sql::Identifier granteeName = privilegesGranteeName(granteeRead);
        const int privilegeCode = Priv::getPrivTypeCode(rs->getString(privilege));
        const bool withGrantOption = rs->getBoolean(grantable);
        // Stays null when the object has no place for the grant, and the row is then dropped after
        // the switch.
        ObjGrants* grants = nullptr;
        // The static casts rest on the type code matching the object's class, so a new case must
        // pair the two correctly.
        switch (object->getObjectType()) {
        case objtype::kSequence:
            grants = &static_cast<Sequence*>(object)->getGrants();
            break;
        case objtype::kTable:
            grants = &static_cast<Table*>(object)->getGrants();
            break;
        case objtype::kView:
            grants = &static_cast<View*>(object)->getGrants();
            break;
        // Grants on a materialized view are passed over silently, whereas a type not listed here
        // raises the question below.
        case objtype::kMatView:
            break;
        case objtype::kProcedure:
        case objtype::kFunction:
            grants = &static_cast<StoredProgram*>(object)->getGrants();
            break;
        case objtype::kPackage:
            // A package's grants are kept on its declaration, and those of a type likewise.
            // Without a declaration the row is dropped.
            if (PackageDecl* decl = static_cast<StoredPackage*>(object)->getDecl())
                grants = &decl->getGrants();
            break;
        case objtype::kType:
            if (UDTDecl* decl = static_cast<UDT*>(object)->getDecl())
                grants = &decl->getGrants();
            break;
        case objtype::kDirectory:
            grants = &static_cast<Directory*>(object)->getGrants();
            break;
        case objtype::kLibrary:
            grants = &static_cast<Library*>(object)->getGrants();
            break;
        default:
            // Declining ends the step with false. Agreeing leaves grants null, so this row is
            // skipped and the loop goes on.
            if (!askContinue(L"LOGIC-ERROR-93: Unexpected object type of \"" + object->getObjectTypeName() +
                                 L"\", named " + quoteQualifiedName(ownerName, name) + L" found for privilege.",
                             &ignoreUnexpected, false, kHelpObjectNotLinked))
                return false;
            break;
        }
        if (grants != nullptr)
            grants->addGrant(grantorName, granteeName, withGrantOption, privilegeCode);
    }
    // The loop ends the same way on cancellation and after the last row, so the two are told apart
    // here.
    if (cancelled_)
        return false;
    addMissingWeight(kObjectPrivilegesStep, rows);
    return endStep(start, L"Object Privileges", rows);
}

// Differs from the object step in that the target is a column of a table or view. A missing column
// leads to a question, while a missing table or view just skips the row.
bool DbCapture::fetchColumnPrivileges()
{
    const std::uint32_t start = tickCount();
    dbi::ResultSet* rs = runStepQuery(L"Column privileges...", buildColumnPrivilegeQuery(), 100);
    const int owner = rs->findColumn(L"OWNER");
    const int tableName = rs->findColumn(L"TABLE_NAME");
    const int columnName = rs->findColumn(L"COLUMN_NAME");
    const int grantee = rs->findColumn(L"GRANTEE");
    const int grantor = rs->findColumn(L"GRANTOR");
    const int privilege = rs->findColumn(L"PRIVILEGE");
    const int grantable = rs->findColumn(L"GRANTABLE");
    const bool ownerByNumber = rs->getColumnType(owner) == dbi::column_type::kNumber;
    const bool granteeByNumber = rs->getColumnType(grantee) == dbi::column_type::kNumber;
    const bool grantorByNumber = rs->getColumnType(grantor) == dbi::column_type::kNumber;
    // Kept apart so that an answer given for tables does not silence the question for views.
    bool ignoreTableColumns = false;
    bool ignoreViewColumns = false;
    unsigned rows = 0;
    while (!cancelled_ && rs->next()) {
        countEstimatedRow(rows, kColumnPrivilegesStep, 100);
        const sql::Identifier ownerName = readOwner(rs, owner, ownerByNumber);
        const sql::Identifier name(rs->getString(tableName));
        const sql::Identifier column(rs->getString(columnName));
        ColumnList* columns = nullptr;
        // Set together with the column list and the flag, so that the check further down can serve
        // tables and views alike.
        std::wstring missing;
        bool* ignoreAll = nullptr;
        if (Table* table = database_->findTable(ownerName, name)) {
            columns = &table->getColumns();
            missing = L"LOGIC-ERROR-94: Column " + quoteIdentifier(column) + L" not found in table " +
                      quoteQualifiedName(ownerName, name) + L" for column privilege";
            ignoreAll = &ignoreTableColumns;
        } else if (View* view = database_->findView(ownerName, name)) {
            columns = &view->getColumns();
            missing = L"LOGIC-ERROR-95: Column " + quoteIdentifier(column) + L" not found in view " +
                      quoteQualifiedName(ownerName, name) + L" for column privilege";
            ignoreAll = &ignoreViewColumns;
        } else {
            continue;
        }
        // Position 0 means the column was not found. A column found but of another class turns
        // null in the dynamic cast, so both cases end in the same message.
        const unsigned position = columns->getColumnID(column);
        auto* target = position == 0 ? nullptr : dynamic_cast<VTColumn*>(columns->getColumn(position));
        if (target == nullptr) {
            if (!askContinue(missing, ignoreAll, false, kHelpObjectNotLinked))
                return false;
            continue;
        }
        // Read once the column is known to exist, so a row that fails above does not get as far as
        // adding a schema for its grantor or grantee.
        const sql::Identifier grantorRead = readOwner(rs, grantor, grantorByNumber);
        const sql::Identifier granteeRead = readOwner(rs, grantee, granteeByNumber);
        if (leavesOutGrant(rs->getString(privilege), ownerName, name, column, grantorRead, granteeRead))
            continue;
        const sql::Identifier grantorName = privilegesGrantorName(grantorRead, ownerName);
        const sql::Identifier granteeName = privilegesGranteeName(granteeRead);
        // The grant goes on the column itself and not on the table or view, whose own list is
        // filled by the object step.
        target->getGrants().addGrant(grantorName, granteeName, rs->getBoolean(grantable),
                                     Priv::getPrivTypeCode(rs->getString(privilege)));
    }
    if (cancelled_)
        return false;
    addMissingWeight(kColumnPrivilegesStep, rows);
    return endStep(start, L"Column Privileges", rows);
}

} // namespace orvo::schema
