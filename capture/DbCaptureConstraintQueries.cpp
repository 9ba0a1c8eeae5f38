/*
 * Builds the SQL texts of the constraint step. Each builder starts from the shared parameters,
 * adds its own placeholders and expands a template, in one form for the SYS base tables and one
 * for the catalog views; NOT NULL has the base table form alone. Both forms give the same column
 * aliases, because the fetch methods look columns up by name. The two state column lists are built
 * on first use and then kept, so serverType_ has to be settled before that. Storage attribute
 * columns for tables and indexes are prepared here too.
 */
#include "capture/DbCapture.h"

#include "schema/Storage.h"

namespace orvo::schema {

namespace {

// Starts with a comma so that it can be appended to a select list. %MaxTransExpr% brings its own
// comma and can vanish without leaving an empty item.
constexpr const wchar_t* kPhysAttsTemplate =
    L", pct_free, %PctUsedExpr% AS pct_used, ini_trans%MaxTransExpr%, initial_extent, next_extent, min_extents, "
    L"max_extents, pct_increase, %FreeListsExpr% AS freelists, %FreeListGroupsExpr% AS freelist_groups, "
    L"%BufferPoolExpr% AS buffer_pool, tablespace_name";

// Yields 1 for SYS_C followed by at least one digit. SYS_C0042 trims to SYS_C and its length 9
// less 5 is positive, so 1; a bare SYS_C has length 5, difference 0, so 0; PK_7 trims to PK_ and
// falls to the last 0.
constexpr const wchar_t* kGeneratedFormView =
    L"decode(rtrim(constraint_name,'0123456789'), 'SYS_C',decode(sign(length(constraint_name)-5), 1,1, 0), 0)";
constexpr const wchar_t* kGeneratedFormSys =
    L"decode(rtrim(c.name,'0123456789'), 'SYS_C',decode(sign(length(c.name)-5), 1,1, 0), 0)";

/// The owner restriction of the DBA form.
std::wstring ownerRestriction(const wchar_t* alias, const std::wstring& pred)
{
    // Begins with AND, so it has to follow an existing condition; pred must bring its own
    // operator.
    return std::wstring(L" AND ") + alias + L".owner " + pred;
}

} // namespace

// Expands one template twice, into the table and the index column lists. Just pct_used differs:
// the index list puts a NULL of number type there, so both results have the same columns.
void DbCapture::preparePhysAttsColumns()
{
    util::paramMap params{
        {L"MaxTransExpr", serverType_ < 12 ? L", max_trans" : L""},
        {L"FreeListsExpr", serverType_ < 4 ? L"1" : L"freelists"},
        {L"FreeListGroupsExpr", serverType_ < 4 ? L"1" : L"freelist_groups"},
        {L"BufferPoolExpr", serverType_ < 5
                                ? std::wstring(L"-1")
                                : L"decode(buffer_pool," + makeIndexDecode(Storage::bufferPoolNames()) + L",-1)"},
    };
    params[L"PctUsedExpr"] = L"pct_used";
    tablePhysAttsColumns_ = util::expandTemplate(kPhysAttsTemplate, params);
    params[L"PctUsedExpr"] = L"to_number(NULL)";
    indexPhysAttsColumns_ = util::expandTemplate(kPhysAttsTemplate, params);
}

// The state columns for queries on the constraints views, which have to use the alias c. The owner
// is not included, because the queries choose between c.owner and user themselves.
const std::wstring& DbCapture::getViewConsColumns()
{
    if (!viewConsColumns_.empty())
        return viewConsColumns_;
    const bool old = serverType_ < 5;
    std::wstring generated;
    // Below 5 the name alone has to tell whether it was generated. For 10 the flag and the name
    // must agree: SYS_IOT_TOP_81 trims to the 12 characters SYS_IOT_TOP_, 14 less 12 is positive,
    // so 1, while a flagged name of another form gives 0.
    if (old)
        generated = kGeneratedFormView;
    else if (serverType_ == 10)
        generated = L"decode(c.generated,'GENERATED NAME',decode(rtrim(c.constraint_name,'0123456789'), "
                    L"'SYS_C',decode(sign(length(c.constraint_name)-5), 1,1, 0), "
                    L"'SYS_IOT_TOP_',decode(sign(length(c.constraint_name)-12), 1,1, 0), 0), 0)";
    else
        generated = L"decode(c.generated, 'GENERATED NAME',1, 0)";
    // DeferStateExpr folds two columns into one number: 0 not deferrable, 1 deferrable, 2
    // deferrable and initially deferred. Below 5 constants keep the aliases in place: validated is
    // 1, the other states 0.
    const util::paramMap params{
        {L"GeneratedExpr", generated},
        {L"DeferStateExpr", old ? L"0" : L"decode(c.deferrable, 'DEFERRABLE',decode(c.deferred, 'DEFERRED',2, 1), 0)"},
        {L"ValidatedExpr", old ? L"1" : L"decode(c.validated, 'VALIDATED',1, 0)"},
        {L"BadExpr", old ? L"0" : L"decode(c.bad, 'BAD',1, 0)"},
        {L"RelyExpr", serverType_ < 6 ? L"0" : L"decode(c.rely, 'RELY',1, 0)"},
    };
    viewConsColumns_ = util::expandTemplate(
        L"c.table_name AS table_name, c.constraint_name AS constraint_name, %GeneratedExpr% AS generated, c.status AS "
        L"enabled, %DeferStateExpr% AS defer_state, %ValidatedExpr% AS validated, %BadExpr% AS bad, %RelyExpr% AS "
        L"rely",
        params);
    return viewConsColumns_;
}

// The base table counterpart of getViewConsColumns. The query has to name con$ as c, cdef$ as cd
// and the object table as o; the owner is included and comes as a number.
const std::wstring& DbCapture::getSysConsColumns()
{
    if (!sysConsColumns_.empty())
        return sysConsColumns_;
    const bool old = serverType_ < 5;
    std::wstring generated;
    if (old)
        generated = kGeneratedFormSys;
    else if (serverType_ < 10)
        generated = L"decode(bitand(cd.defer,8), 8,1, 0)";
    else
        generated = L"decode(bitand(cd.defer,8), 8,decode(rtrim(c.name,'0123456789'), 'SYS_C',decode(sign(length("
                    L"c.name)-5), 1,1, 0), 'SYS_IOT_TOP_',decode(sign(length(c.name)-12), 1,1, 0), 0), 0)";
    // The states are bits of cd.defer: 1 deferrable, 2 deferred, 4 validated, 8 generated, 16 bad,
    // 32 rely. A value of 13 is 8 + 4 + 1, so validated with defer state 1 and the generated bit
    // set; 7 gives defer state 2. Bit 2 without bit 1 counts as not deferrable.
    const util::paramMap params{
        {L"GeneratedExpr", generated},
        {L"DeferStateExpr", old ? L"0" : L"decode(bitand(cd.defer,1), 1,decode(bitand(cd.defer,2), 2,2, 1), 0)"},
        {L"ValidatedExpr", old ? L"1" : L"decode(bitand(cd.defer,4), 4,1, 0)"},
        {L"BadExpr", old ? L"0" : L"decode(bitand(cd.defer,16), 16,1, 0)"},
        {L"RelyExpr", serverType_ < 6 ? L"0" : L"decode(bitand(cd.defer,32), 32,1, 0)"},
    };
    sysConsColumns_ = util::expandTemplate(
        L"c.owner# AS owner, o.name AS table_name, c.name AS constraint_name, %GeneratedExpr% AS generated, "
        L"decode(cd.enabled, NULL,0, 1) AS enabled, %DeferStateExpr% AS defer_state, %ValidatedExpr% AS validated, "
        L"%BadExpr% AS bad, %RelyExpr% AS rely",
        params);
    return sysConsColumns_;
}

// Both flags have to be set, because the column query joins the constraints view with the columns
// view; one of them alone does not give the DBA form.
bool DbCapture::constraintDbaForm() const
{
    return catalogMode_ == CatalogMode::DbaViews || (catalogViewFlags_ & (kCatalogConstraints | kCatalogConsColumns)) ==
                                                        (kCatalogConstraints | kCatalogConsColumns);
}

// Both limits are exclusive: with schemaLimit 32, 32 schemas keep the other hint and 33 give
// ALL_ROWS. schemaLimit must not be negative, as the cast to size_t would make it huge.
const wchar_t* DbCapture::constraintHint(int schemaLimit, int tableLimit, const wchar_t* otherwise) const
{
    const bool many = schemas_.size() > static_cast<std::size_t>(schemaLimit) || estimatedRows_[14] > tableLimit;
    return many ? L"ALL_ROWS" : otherwise;
}

std::wstring DbCapture::buildNotNullQuery()
{
    util::paramMap params = sharedParams(nullptr);
    params[L"Hint"] = constraintHint(32, 10000, L"FIRST_ROWS");
    params[L"ConsColumns"] = getSysConsColumns();
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ %ConsColumns% FROM sys.con$ c, sys.%SYSObjects% o, sys.cdef$ cd WHERE c.con# = cd.con# "
        L"AND cd.obj# = o.obj# AND cd.%NameOfTypeColumn% = 7 AND c.owner# %OwnerIdPred%",
        params);
}

// In the base tables type 1 is a check alone. In the views type 'C' covers NOT NULL as well, and
// fetchConstraintsChecks tells them apart by the condition text.
std::wstring DbCapture::buildCheckQuery()
{
    util::paramMap params = sharedParams(nullptr);
    params[L"Hint"] = constraintHint(16, 10000, L"FIRST_ROWS");
    if (useBaseTables(CaptureQuery::Constraints)) {
        params[L"ConsColumns"] = getSysConsColumns();
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ %ConsColumns%, cd.condition AS search_condition FROM sys.con$ c, sys.%SYSObjects% o, "
            L"sys.cdef$ cd WHERE c.con# = cd.con# AND cd.obj# = o.obj# AND cd.%NameOfTypeColumn% = 1 AND c.owner# "
            L"%OwnerIdPred%",
            params);
    }
    const bool dba = constraintDbaForm();
    params[L"ConsColumns"] = getViewConsColumns();
    // The USER views hold the constraints of the connected user, so that form names the owner as
    // user and needs no owner restriction.
    params[L"OwnerExpr"] = dba ? L"c.owner" : L"user";
    params[L"CatType"] = dba ? catalogPrefixDba_ : catalogPrefixUser_;
    params[L"ExtraPreds"] = dba ? ownerRestriction(L"c", ownerNamePred_) : std::wstring();
    return util::expandTemplate(L"SELECT /*+%Hint%*/ %OwnerExpr% AS owner, %ConsColumns%, c.search_condition FROM "
                                L"%CatType%_constraints c WHERE c.constraint_type = 'C'%ExtraPreds%",
                                params);
}

// Two branches: keys of the captured owners, then keys of other owners that captured foreign keys
// reference. Without the second, fetchConstraintsForeignKeys would not find those keys in the map.
std::wstring DbCapture::buildUniqueQuery()
{
    util::paramMap params = sharedParams(nullptr);
    params[L"Hint"] = constraintHint(32, 10000, L"CHOOSE");
    if (useBaseTables(CaptureQuery::Constraints)) {
        params[L"ConsColumns"] = getSysConsColumns();
        // For a key, cd.enabled is the object number of the enforcing index. The outer join keeps
        // keys without one, such as disabled keys. Flag 1 says that the index columns are final,
        // so an empty name starts no search.
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ %ConsColumns%, cd.%NameOfTypeColumn% AS constraint_type, oi.owner# as index_owner, "
            L"oi.name as index_name, 1 as flag FROM sys.con$ c, sys.%SYSObjects% o, sys.cdef$ cd, sys.obj$ oi WHERE "
            L"c.owner# %OwnerIdPred% AND c.con# = cd.con# AND cd.obj# = o.obj# AND cd.%NameOfTypeColumn% IN (2,3) AND "
            L"cd.enabled = oi.obj#(+) UNION ALL SELECT %ConsColumns%, cd.%NameOfTypeColumn%, to_number(NULL), NULL, 1 "
            L"FROM sys.con$ c, sys.%SYSObjects% o, sys.cdef$ cd WHERE cd.obj# = o.obj# AND cd.%NameOfTypeColumn% IN "
            L"(2,3) AND c.con# = cd.con# AND c.owner# %ContraOwnerIdPred% AND c.con# IN ( SELECT rd.rcon# FROM "
            L"sys.con$ r, sys.cdef$ rd WHERE rd.%NameOfTypeColumn% = 4 AND r.con# = rd.con# AND r.owner# "
            L"%OwnerIdPred% )",
            params);
    }
    const bool dba = constraintDbaForm();
    params[L"ConsColumns"] = getViewConsColumns();
    params[L"OwnerExpr"] = dba ? L"c.owner" : L"user";
    params[L"PrimaryCatType"] = dba ? catalogPrefixDba_ : catalogPrefixUser_;
    // Keys of other schemas do not show in the USER views, so the second branch reads ALL when the
    // DBA form is not used.
    params[L"SecondaryCatType"] = dba ? catalogPrefixDba_ : catalogPrefixAll_;
    params[L"ExtraPreds"] = dba ? ownerRestriction(L"c", ownerNamePred_) : std::wstring();
    // Below 9 the index is not asked for, and flag 0 makes fetchConstraintsAttach look for one by
    // the key's columns. The second branch has flag 1 on every server, so referenced keys of other
    // owners start no such search.
    params[L"IndexOwnerExpr"] = serverType_ < 9 ? L"NULL" : L"index_owner";
    params[L"IndexNameExpr"] = serverType_ < 9 ? L"NULL" : L"index_name";
    params[L"FlagIsDeterminateExpr"] = serverType_ < 9 ? L"0" : L"1";
    return util::expandTemplate(
        L"SELECT /*+%Hint%*/ %OwnerExpr% AS owner, %ConsColumns%, decode(c.constraint_type, 'P',2, 'U',3, 0) AS "
        L"constraint_type, %IndexOwnerExpr% as index_owner, %IndexNameExpr% as index_name, %FlagIsDeterminateExpr% as "
        L"flag FROM %PrimaryCatType%_constraints c WHERE c.constraint_type IN ('P','U')%ExtraPreds% UNION ALL SELECT "
        L"owner, %ConsColumns%, decode(c.constraint_type, 'P',2, 'U',3, 0), NULL, NULL, 1 FROM "
        L"%SecondaryCatType%_constraints c WHERE (c.owner,c.constraint_name) IN ( SELECT DISTINCT r.r_owner, "
        L"r.r_constraint_name FROM %SecondaryCatType%_constraints r WHERE r.constraint_type = 'R' AND r.owner "
        L"%OwnerPred% AND r.r_owner %ContraOwnerPred% )",
        params);
}

std::wstring DbCapture::buildForeignKeyQuery()
{
    util::paramMap params = sharedParams(nullptr);
    params[L"Hint"] = constraintHint(7, 1000, L"FIRST_ROWS");
    if (useBaseTables(CaptureQuery::Constraints)) {
        params[L"ConsColumns"] = getSysConsColumns();
        // refact 1 becomes 2 and 2 becomes 3, the codes that the view form gives for CASCADE and
        // SET NULL.
        params[L"FkColumns"] =
            L", r.owner# AS r_owner, r.name AS r_constraint_name, decode(cd.refact, 1,2, 2,3, 0) AS delete_action";
        return util::expandTemplate(
            L"SELECT /*+%Hint%*/ %ConsColumns%%FkColumns% FROM sys.con$ c, sys.con$ r, sys.%SYSObjects% o, sys.cdef$ "
            L"cd WHERE ( c.owner# %OwnerIdPred% OR ( c.owner# %ContraOwnerIdPred% AND r.owner# %OwnerIdPred% ) ) AND "
            L"c.con# = cd.con# AND cd.obj# = o.obj# AND cd.%NameOfTypeColumn% = 4 AND cd.rcon# = r.con#",
            params);
    }
    const bool dba = constraintDbaForm();
    params[L"ConsColumns"] = getViewConsColumns();
    params[L"FkColumns"] = L", decode(c.delete_rule, 'RESTRICT',1, 'CASCADE',2, 'SET NULL',3, 'SET DEFAULT',4, 0) AS "
                           L"delete_action, c.r_owner, c.r_constraint_name";
    params[L"OwnerExpr"] = dba ? L"c.owner" : L"user";
    params[L"CatType"] = dba ? catalogPrefixDba_ : catalogPrefixUser_;
    params[L"SecondaryCatType"] = dba ? catalogPrefixDba_ : catalogPrefixAll_;
    params[L"ExtraPreds"] = dba ? ownerRestriction(L"c", ownerNamePred_) : std::wstring();
    std::wstring text = L"SELECT /*+%Hint%*/ %OwnerExpr% AS owner, %ConsColumns%%FkColumns% FROM "
                        L"%CatType%_constraints c WHERE c.constraint_type = 'R'%ExtraPreds%";
    // Adds foreign keys of other owners that point at captured keys. buildConsColumnsQuery appends
    // its last branch under the same condition; the two have to stay alike, or columns would
    // arrive for foreign keys that are not in the map.
    if (dba || includeRefFKs_)
        text += L" UNION ALL SELECT c.owner, %ConsColumns%%FkColumns% FROM %SecondaryCatType%_constraints c WHERE "
                L"c.constraint_type = 'R' AND c.r_owner %OwnerPred% AND c.owner %ContraOwnerPred%";
    return util::expandTemplate(text, params);
}

// The branches mirror the constraint queries: captured constraints, referenced keys of other
// owners, and foreign keys of other owners that reference captured keys. A set missing here would
// leave its constraints without columns.
std::wstring DbCapture::buildConsColumnsQuery()
{
    util::paramMap params = sharedParams(nullptr);
    if (useBaseTables(CaptureQuery::Constraints)) {
        const bool old = serverType_ < 5;
        std::wstring text;
        if (old) {
            params[L"ColumnNameExpr"] = L"col.name";
            params[L"ColumnJoin"] = L"cc.obj# = col.obj# AND cc.col# = col.col#";
            params[L"AttrTable"] = L"";
            params[L"AttrJoin"] = L"";
            params[L"Type"] = L"type";
        } else {
            // The attribute name replaces the column name for attributes of object columns. 524289
            // is 524288 + 1, so for 6 a column with exactly one of the two bits takes ac.name;
            // with both or neither it keeps col.name. Later servers just test whether ac.name
            // exists.
            params[L"ColumnNameExpr"] =
                serverType_ == 5   ? L"decode(bitand(col.property,1), 1,ac.name, col.name)"
                : serverType_ == 6 ? L"decode(bitand(col.property,524289), 1,ac.name, 524288,ac.name, col.name)"
                                   : L"decode(ac.name, null,col.name, ac.name)";
            params[L"ColumnJoin"] = L"cc.obj# = col.obj# AND cc.intcol# = col.intcol#";
            params[L"AttrTable"] = L", sys.attrcol$ ac";
            // The outer join keeps ordinary columns, which have no row in attrcol$.
            params[L"AttrJoin"] = L" AND col.obj# = ac.obj#(+) AND col.intcol# = ac.intcol#(+)";
            params[L"Type"] = L"type#";
        }
        // DISTINCT in the second branch matters: a key referenced by three foreign keys would
        // otherwise return each of its columns three times, and each would be inserted again.
        return util::expandTemplate(
            L"SELECT /*+CHOOSE*/ c.owner# AS owner, c.name AS constraint_name, cc.pos# AS position, %ColumnNameExpr% "
            L"AS column_name FROM ( SELECT c.owner#, c.name, c.con# FROM sys.con$ c WHERE c.owner# %OwnerIdPred% ) c, "
            L"sys.cdef$ cd, sys.ccol$ cc, sys.col$ col%AttrTable% WHERE c.con# = cd.con# AND cd.%Type% IN "
            L"(1,2,3,4,7) AND cc.con# = c.con# AND %ColumnJoin%%AttrJoin% UNION ALL SELECT c.owner#, c.name, cc.pos#, "
            L"%ColumnNameExpr% FROM ( SELECT DISTINCT c.owner#, c.name, c.con# FROM sys.con$ c, sys.cdef$ cd, sys.con$ "
            L"r, sys.cdef$ rd WHERE c.owner# %ContraOwnerIdPred% AND c.con# = cd.con# AND cd.%Type% IN (2,3) AND "
            L"c.con# = rd.rcon# AND rd.%Type% = 4 AND rd.con# = r.con# AND r.owner# %OwnerIdPred% ) c, sys.ccol$ cc, "
            L"sys.col$ col%AttrTable% WHERE cc.con# = c.con# AND %ColumnJoin%%AttrJoin% UNION ALL SELECT c.owner#, "
            L"c.name, cc.pos#, %ColumnNameExpr% FROM sys.con$ c, sys.cdef$ cd, sys.con$ u, sys.ccol$ cc, sys.col$ "
            L"col%AttrTable% WHERE c.owner# %ContraOwnerIdPred% AND c.con# = cd.con# AND cd.%Type% = 4 AND cd.rcon# = "
            L"u.con# AND u.owner# %OwnerIdPred% AND cc.con# = c.con# AND %ColumnJoin%%AttrJoin%",
            params);
    }
    const bool dba = constraintDbaForm();
    params[L"OwnerExpr"] = L"c.owner";
    params[L"CatType"] = dba ? catalogPrefixDba_ : catalogPrefixAll_;
    params[L"SecondaryCatType"] = dba ? catalogPrefixDba_ : catalogPrefixAll_;
    // Joining on the owner as well as the name keeps constraints of the same name in different
    // schemas apart.
    params[L"ExtraPreds"] = ownerRestriction(L"a", ownerNamePred_) + L" AND c.owner = a.owner";
    std::wstring text =
        L"SELECT /*+CHOOSE*/ %OwnerExpr% AS owner, c.constraint_name, c.position, c.column_name FROM "
        L"%CatType%_cons_columns c, %CatType%_constraints a WHERE a.constraint_type IN ('C','P','U','R')%ExtraPreds% "
        L"AND c.constraint_name = a.constraint_name UNION ALL SELECT DISTINCT c.owner, c.constraint_name, "
        L"c.position, c.column_name FROM %SecondaryCatType%_cons_columns c, %SecondaryCatType%_constraints u, "
        L"%SecondaryCatType%_constraints r WHERE r.constraint_type = 'R' AND r.r_owner %ContraOwnerPred% AND r.owner "
        L"%OwnerPred% AND u.owner = r.r_owner AND u.constraint_name = r.r_constraint_name AND c.owner = u.owner AND "
        L"c.constraint_name = u.constraint_name";
    if (dba || includeRefFKs_)
        text += L" UNION ALL SELECT c.owner, c.constraint_name, c.position, c.column_name FROM "
                L"%SecondaryCatType%_cons_columns c, %SecondaryCatType%_constraints r WHERE r.constraint_type  = 'R' "
                L"AND r.owner %ContraOwnerPred% AND r.r_owner %OwnerPred% AND c.owner = r.owner AND c.constraint_name "
                L"= r.constraint_name";
    return util::expandTemplate(text, params);
}

} // namespace orvo::schema
