// Object and column privileges.
#include "oraemu/dictionary/DictionaryDescribe.h"

namespace oraemu::dictionary {

namespace {

/// OPTION$: 1 the grant option; from 9.0 a bit set, 2 the hierarchy option.
std::vector<DictionaryColumn> optionColumns(bool hierarchy)
{
    // The two forms differ once OPTION$ is a bit set: for 3, grant and hierarchy option together,
    // = 1 would say NO while & 1 says YES. The ranges end at 8 and begin at 9, so a level gets one
    // GRANTABLE.
    std::vector<DictionaryColumn> columns = {
        upTo(vcol("GRANTABLE", "VARCHAR2(3)", "CASE WHEN a.\"OPTION$\" = 1 THEN 'YES' ELSE 'NO' END"), 8),
        vcol("GRANTABLE", "VARCHAR2(3)", "CASE WHEN a.\"OPTION$\" & 1 THEN 'YES' ELSE 'NO' END", 9)};
    // Asked for by the object grant views and not by DBA_COL_PRIVS. OPTION$ 2 gives HIERARCHY YES
    // with GRANTABLE NO.
    if (hierarchy)
        columns.push_back(vcol("HIERARCHY", "VARCHAR2(3)", "CASE WHEN a.\"OPTION$\" & 2 THEN 'YES' ELSE 'NO' END", 9));
    return columns;
}

/// The USER form shows the grants the user made, received or holds as owner; the ALL form also those received
/// through PUBLIC or an enabled role.
constexpr const char* kUserGrants =
    "CASE WHEN ora_user() IN (u.\"NAME\", ge.\"NAME\", gr.\"NAME\") THEN ora_user() END";
// The grantee is looked up in the session's list and not compared with the user, as that list is
// what brings in PUBLIC and roles. Owner and grantor are compared directly.
constexpr const char* kAllGrants = "ora_user() IN (u.\"NAME\", gr.\"NAME\") OR ge.\"NAME\" IN (SELECT \"GRANTEE\" FROM"
                                   " \"ORAEMU_SESSION_GRANTEES\")";

// Expects the OBJAUTH$ row as a. USER$ is joined twice, as ge for the grantee and gr for the
// grantor, and the privilege number becomes a name through m. These are inner joins, so a grant
// with an unmatched number isn't listed.
constexpr const char* kGrantJoins = " JOIN \"USER$\" ge ON ge.\"USER#\" = a.\"GRANTEE#\""
                                    " JOIN \"USER$\" gr ON gr.\"USER#\" = a.\"GRANTOR#\""
                                    " JOIN \"TABLE_PRIVILEGE_MAP\" m ON m.\"PRIVILEGE\" = a.\"PRIVILEGE#\"";

} // namespace

// OBJAUTH$ holds both object and column grants, and the test on COL# tells them apart in each
// view. ORAEMU_TAB_PRIVS takes the object grants alone, so a grant on a single column doesn't
// count there as one on the table.
void describeObjectGrants(std::vector<DictionaryObject>& list)
{
    // COL# is NULL for a grant on the object, else the column's col#.
    list.push_back(table("OBJAUTH$", {col("OBJ#", "NUMBER"), col("GRANTOR#", "NUMBER"), col("GRANTEE#", "NUMBER"),
                                      col("PRIVILEGE#", "NUMBER"), col("SEQUENCE#", "NUMBER"), col("PARENT", "ROWID"),
                                      col("OPTION$", "NUMBER"), col("COL#", "NUMBER")}));
    // The grants the privilege checks and the ALL forms read: those on objects (objauth$) and those on the
    // dictionary's own views, which have no obj$ rows (oraemu_dictionary_privs).
    list.push_back(view("ORAEMU_TAB_PRIVS", DictionaryKind::View,
                        {col("GRANTEE", "VARCHAR2(30)"), col("OWNER", "VARCHAR2(30)"),
                         col("TABLE_NAME", "VARCHAR2(30)"), col("PRIVILEGE", "VARCHAR2(40)")},
                        "SELECT grantee, owner, table_name, privilege FROM oraemu_dictionary_privs"
                        " UNION ALL SELECT ge.\"NAME\", u.\"NAME\", o.\"NAME\", m.\"NAME\" FROM \"OBJAUTH$\" a"
                        " JOIN \"OBJ$\" o ON o.\"OBJ#\" = a.\"OBJ#\" JOIN \"USER$\" u ON u.\"USER#\" = o.\"OWNER#\""
                        " JOIN \"USER$\" ge ON ge.\"USER#\" = a.\"GRANTEE#\""
                        " JOIN \"TABLE_PRIVILEGE_MAP\" m ON m.\"PRIVILEGE\" = a.\"PRIVILEGE#\""
                        " WHERE a.\"COL#\" IS NULL"));

    // Shared by the three views over OBJAUTH$, which add their own condition and, for columns, one
    // more join. The first literal is wrapped in std::string because two character pointers can't
    // be added.
    const std::string from =
        std::string("\"OBJAUTH$\" a JOIN \"OBJ$\" o ON o.\"OBJ#\" = a.\"OBJ#\"") + kOwnerJoin + kGrantJoins;
    // OWNER and TABLE_SCHEMA are the same value under two names, the second for the ALL form.
    std::vector<DictionaryColumn> columns = {vcol("GRANTEE", "VARCHAR2(30)", "ge.\"NAME\""),
                                             notInAll(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
                                             allOnly(vcol("TABLE_SCHEMA", "VARCHAR2(30)", "u.\"NAME\"")),
                                             vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
                                             vcol("GRANTOR", "VARCHAR2(30)", "gr.\"NAME\""),
                                             vcol("PRIVILEGE", "VARCHAR2(40)", "m.\"NAME\"")};
    // The loop keeps the returned vector alive until it ends, so moving its elements out is sound.
    for (DictionaryColumn& column : optionColumns(true))
        columns.push_back(std::move(column));
    // The USER condition is an expression that yields the current user when he is owner, grantee
    // or grantor, and null otherwise; it stands where other views pass the owner's name.
    list.push_back(forms(view("DBA_TAB_PRIVS", DictionaryKind::CatalogView, columns, from, "a.\"COL#\" IS NULL"),
                         kUserGrants, true, true, {}, kAllGrants));

    // The assignment replaces the whole list, so the HIERARCHY column added above doesn't carry
    // over.
    columns = {vcol("GRANTEE", "VARCHAR2(30)", "ge.\"NAME\""),
               notInAll(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
               allOnly(vcol("TABLE_SCHEMA", "VARCHAR2(30)", "u.\"NAME\"")),
               vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
               vcol("COLUMN_NAME", "VARCHAR2(30)", q("c", "NAME")),
               vcol("GRANTOR", "VARCHAR2(30)", "gr.\"NAME\""),
               vcol("PRIVILEGE", "VARCHAR2(40)", "m.\"NAME\"")};
    for (DictionaryColumn& column : optionColumns(false))
        columns.push_back(std::move(column));
    // The join matches COL# and not INTCOL#, as that is the number OBJAUTH$ stores.
    list.push_back(forms(view("DBA_COL_PRIVS", DictionaryKind::CatalogView, columns,
                              from + " JOIN \"COL$\" c ON c.\"OBJ#\" = a.\"OBJ#\" AND c.\"COL#\" = a.\"COL#\"",
                              "a.\"COL#\" IS NOT NULL"),
                         kUserGrants, true, true, {}, kAllGrants));

    // The grants made on the user's own objects.
    columns = {vcol("GRANTEE", "VARCHAR2(30)", "ge.\"NAME\""), vcol("TABLE_NAME", "VARCHAR2(30)", q("o", "NAME")),
               vcol("GRANTOR", "VARCHAR2(30)", "gr.\"NAME\""), vcol("PRIVILEGE", "VARCHAR2(40)", "m.\"NAME\"")};
    for (DictionaryColumn& column : optionColumns(true))
        columns.push_back(std::move(column));
    // Filtered to the current user as owner, which is why the columns include no OWNER.
    list.push_back(publicObject(view("USER_TAB_PRIVS_MADE", DictionaryKind::CatalogView, columns, from,
                                     "a.\"COL#\" IS NULL AND u.\"NAME\" = ora_user()")));

    // System privileges, granted to users and roles; the emulator keeps no admin option.
    list.push_back(view("DBA_SYS_PRIVS", DictionaryKind::CatalogView,
                        {vcol("GRANTEE", "VARCHAR2(30)", "p.grantee"), vcol("PRIVILEGE", "VARCHAR2(40)", "p.privilege"),
                         vcol("ADMIN_OPTION", "VARCHAR2(3)", "'NO'")},
                        "oraemu_sys_privs p"));
    // Lists privileges granted to the user directly or to PUBLIC, with the actual grantee in
    // USERNAME, so PUBLIC can appear there. Those held through a role aren't included.
    list.push_back(publicObject(
        view("USER_SYS_PRIVS", DictionaryKind::CatalogView,
             {vcol("USERNAME", "VARCHAR2(30)", "p.grantee"), vcol("PRIVILEGE", "VARCHAR2(40)", "p.privilege"),
              vcol("ADMIN_OPTION", "VARCHAR2(3)", "'NO'")},
             "oraemu_sys_privs p", "p.grantee IN (ora_user(), 'PUBLIC')")));
}

} // namespace oraemu::dictionary
