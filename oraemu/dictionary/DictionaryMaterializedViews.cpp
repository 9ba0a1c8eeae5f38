// Materialized views, their rewrite equivalences and comments.
#include "oraemu/dictionary/DictionaryDescribe.h"

namespace oraemu::dictionary {

namespace {

// Turns a numeric flag of ORAEMU_SNAPSHOTS$ into the text the catalog view shows. The alias s is
// fixed inside, so the result fits only a FROM clause that names the table s, and the column name
// is checked by nothing before the SQL is run.
std::string yesNo(const char* column)
{
    // Only 1 counts as set. A 0, another number or a null takes the ELSE branch, so a row that
    // leaves UPDATABLE or PREBUILT unfilled reads NO and not null.
    return "CASE WHEN " + q("s", column) + " = 1 THEN 'YES' ELSE 'NO' END";
}

} // namespace

// Adds one base table and two views over it. The comments view finds the container table by owner
// and name, and asks for type 2 because the materialized view's own type 42 row may bear the same
// name; without that test such a view could be listed twice. COL# IS NULL picks the comment on the
// table, leaving out those on its columns. Both tests belong in the ON clauses: moved to WHERE,
// the type test would drop a view whose container isn't found, where the outer join now shows a
// null comment.
void describeMaterializedViews(std::vector<DictionaryObject>& list)
{
    // The emulator's own: one row per materialized view (snapshot), read only through the snapshots view. OBJ#
    // is the view's obj$ row (type 42, from 8.1); TABLE_NAME its container table of the same owner. Refresh
    // method, type and mode are kept as the view spells them.
    list.push_back(table("ORAEMU_SNAPSHOTS$", {col("OWNER#", "NUMBER"),
                                               col("NAME", "VARCHAR2(30)"),
                                               col("OBJ#", "NUMBER", 6),
                                               col("TABLE_NAME", "VARCHAR2(30)"),
                                               col("MASTER_VIEW", "VARCHAR2(30)"),
                                               col("MASTER_OWNER", "VARCHAR2(30)"),
                                               col("MASTER", "VARCHAR2(30)"),
                                               col("MASTER_LINK", "VARCHAR2(128)"),
                                               col("CAN_USE_LOG", "NUMBER"),
                                               col("UPDATABLE", "NUMBER"),
                                               col("REFRESH_METHOD", "VARCHAR2(12)", 5),
                                               col("LAST_REFRESH", "DATE"),
                                               col("ERROR", "NUMBER"),
                                               col("FR_OPERATIONS", "VARCHAR2(10)", 5),
                                               col("CR_OPERATIONS", "VARCHAR2(10)", 5),
                                               col("TYPE", "VARCHAR2(8)"),
                                               col("NEXT", "VARCHAR2(200)"),
                                               col("START_WITH", "DATE"),
                                               col("REFRESH_GROUP", "NUMBER"),
                                               col("UPDATE_TRIG", "VARCHAR2(30)"),
                                               col("UPDATE_LOG", "VARCHAR2(30)"),
                                               col("QUERY", "LONG"),
                                               col("MASTER_ROLLBACK_SEG", "VARCHAR2(30)", 5),
                                               col("STATUS", "VARCHAR2(7)", 6),
                                               col("REFRESH_MODE", "VARCHAR2(8)", 6),
                                               col("PREBUILT", "NUMBER", 6)}));

    // Most columns pass straight through; the owner number becomes a name through USER$, and
    // CAN_USE_LOG, UPDATABLE and PREBUILT go through yesNo. OBJ# stays internal and isn't shown.
    // The level given to a column here equals the one it has in the table above, 5 for
    // REFRESH_METHOD and 6 for STATUS, for instance. Keep the two in step: a view column that
    // starts earlier than its table column would select something that doesn't exist yet. The join
    // to USER$ is an inner one, so a row whose OWNER# has no user isn't listed.
    list.push_back(forms(view("DBA_SNAPSHOTS", DictionaryKind::CatalogView,
                              {vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\""),
                               vcol("NAME", "VARCHAR2(30)", q("s", "NAME")),
                               vcol("TABLE_NAME", "VARCHAR2(30)", q("s", "TABLE_NAME")),
                               vcol("MASTER_VIEW", "VARCHAR2(30)", q("s", "MASTER_VIEW")),
                               vcol("MASTER_OWNER", "VARCHAR2(30)", q("s", "MASTER_OWNER")),
                               vcol("MASTER", "VARCHAR2(30)", q("s", "MASTER")),
                               vcol("MASTER_LINK", "VARCHAR2(128)", q("s", "MASTER_LINK")),
                               vcol("CAN_USE_LOG", "VARCHAR2(3)", yesNo("CAN_USE_LOG")),
                               vcol("UPDATABLE", "VARCHAR2(3)", yesNo("UPDATABLE")),
                               vcol("REFRESH_METHOD", "VARCHAR2(12)", q("s", "REFRESH_METHOD"), 5),
                               vcol("LAST_REFRESH", "DATE", q("s", "LAST_REFRESH")),
                               vcol("ERROR", "NUMBER", q("s", "ERROR")),
                               vcol("FR_OPERATIONS", "VARCHAR2(10)", q("s", "FR_OPERATIONS"), 5),
                               vcol("CR_OPERATIONS", "VARCHAR2(10)", q("s", "CR_OPERATIONS"), 5),
                               vcol("TYPE", "VARCHAR2(8)", q("s", "TYPE")),
                               vcol("NEXT", "VARCHAR2(200)", q("s", "NEXT")),
                               vcol("START_WITH", "DATE", q("s", "START_WITH")),
                               vcol("REFRESH_GROUP", "NUMBER", q("s", "REFRESH_GROUP")),
                               vcol("UPDATE_TRIG", "VARCHAR2(30)", q("s", "UPDATE_TRIG")),
                               vcol("UPDATE_LOG", "VARCHAR2(30)", q("s", "UPDATE_LOG")),
                               vcol("QUERY", "LONG", q("s", "QUERY")),
                               vcol("MASTER_ROLLBACK_SEG", "VARCHAR2(30)", q("s", "MASTER_ROLLBACK_SEG"), 5),
                               vcol("STATUS", "VARCHAR2(7)", q("s", "STATUS"), 6),
                               vcol("REFRESH_MODE", "VARCHAR2(8)", q("s", "REFRESH_MODE"), 6),
                               vcol("PREBUILT", "VARCHAR2(3)", yesNo("PREBUILT"), 6)},
                              "\"ORAEMU_SNAPSHOTS$\" s JOIN \"USER$\" u ON u.\"USER#\" = s.\"OWNER#\""),
                         "u.\"NAME\"", true, true, q("s", "NAME")));

    // A materialized view's comment is the comment of its container table.
    list.push_back(forms(view("DBA_MVIEW_COMMENTS", DictionaryKind::CatalogView,
                              {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
                               vcol("MVIEW_NAME", "VARCHAR2(30)", q("s", "NAME")),
                               vcol("COMMENTS", "VARCHAR2(4000)", q("c", "COMMENT$"))},
                              "\"ORAEMU_SNAPSHOTS$\" s JOIN \"USER$\" u ON u.\"USER#\" = s.\"OWNER#\""
                              " LEFT JOIN \"OBJ$\" t ON t.\"OWNER#\" = s.\"OWNER#\" AND t.\"NAME\" = s.\"TABLE_NAME\""
                              " AND t.\"TYPE#\" = 2"
                              " LEFT JOIN \"COM$\" c ON c.\"OBJ#\" = t.\"OBJ#\" AND c.\"COL#\" IS NULL",
                              {}, 14),
                         "u.\"NAME\"", true, true, q("s", "NAME")));
}

} // namespace oraemu::dictionary
