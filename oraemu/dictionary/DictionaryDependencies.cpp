// Dependencies between objects, local and over database links.
#include "oraemu/dictionary/DictionaryDescribe.h"

namespace oraemu::dictionary {

namespace {

/// A type-name column: `names` is the CASE over o."TYPE#" of the profile. From 9.0 to 11.1 the view spells
/// EVALUATION CONTEXT as EVALUATION CONTXT, to fit its 17 characters.
std::vector<DictionaryColumn> typeColumns(const char* name, const std::string& names)
{
    return {
        upTo(vcol(name, "VARCHAR2(17)", names), 8),
        upTo(vcol(name, "VARCHAR2(17)", "replace(" + names + ", 'EVALUATION CONTEXT', 'EVALUATION CONTXT')", 9), 14),
        vcol(name, "VARCHAR2(19)", names, 15)};
}

} // namespace

void describeDependencies(std::vector<DictionaryObject>& list)
{
    // PROPERTY: 1 a hard dependency, 2 a REF dependency.
    list.push_back(table("DEPENDENCY$", {col("D_OBJ#", "NUMBER"), col("D_TIMESTAMP", "DATE"), col("ORDER#", "NUMBER"),
                                         col("P_OBJ#", "NUMBER"), col("P_TIMESTAMP", "DATE"), col("D_OWNER#", "NUMBER"),
                                         col("PROPERTY", "NUMBER", 5)}));
    // The objects on disk; the fixed objects of the instance are never referenced here.
    list.push_back(
        view("DISK_AND_FIXED_OBJECTS", DictionaryKind::View,
             {vcol("OBJ#", "NUMBER", q("o", "OBJ#")), vcol("OWNER#", "NUMBER", q("o", "OWNER#")),
              vcol("NAME", "VARCHAR2(30)", q("o", "NAME")), upTo(vcol("TYPE", "NUMBER", q("o", "TYPE#")), 4),
              vcol("TYPE#", "NUMBER", q("o", "TYPE#"), 5), vcol("CTIME", "DATE", q("o", "CTIME")),
              vcol("MTIME", "DATE", q("o", "MTIME")), vcol("STIME", "DATE", q("o", "STIME")),
              vcol("STATUS", "NUMBER", q("o", "STATUS")), vcol("REMOTEOWNER", "VARCHAR2(30)", q("o", "REMOTEOWNER")),
              vcol("LINKNAME", "VARCHAR2(128)", q("o", "LINKNAME")), vcol("FLAGS", "NUMBER", q("o", "FLAGS"))},
             "\"OBJ$\" o"));

    // o the dependent object, p the referenced one; a remote object is named by its remote owner and link.
    std::vector<DictionaryColumn> columns = {notInUser(vcol("OWNER", "VARCHAR2(30)", "u.\"NAME\"")),
                                             vcol("NAME", "VARCHAR2(30)", q("o", "NAME"))};
    for (DictionaryColumn& column : typeColumns("TYPE", "{object_type}"))
        columns.push_back(std::move(column));
    columns.push_back(vcol("REFERENCED_OWNER", "VARCHAR2(30)",
                           "CASE WHEN p.\"LINKNAME\" IS NULL THEN pu.\"NAME\" ELSE p.\"REMOTEOWNER\" END"));
    columns.push_back(vcol("REFERENCED_NAME", "VARCHAR2(64)", q("p", "NAME")));
    for (DictionaryColumn& column :
         typeColumns("REFERENCED_TYPE", "(SELECT {object_type} FROM \"OBJ$\" o WHERE o.\"OBJ#\" = p.\"OBJ#\")"))
        columns.push_back(std::move(column));
    columns.push_back(vcol("REFERENCED_LINK_NAME", "VARCHAR2(128)", q("p", "LINKNAME")));
    columns.push_back(
        vcol("DEPENDENCY_TYPE", "VARCHAR2(4)", "CASE WHEN d.\"PROPERTY\" & 3 = 2 THEN 'REF' ELSE 'HARD' END", 5));
    list.push_back(
        forms(view("DBA_DEPENDENCIES", DictionaryKind::CatalogView, std::move(columns),
                   std::string("\"DEPENDENCY$\" d JOIN \"OBJ$\" o ON o.\"OBJ#\" = d.\"D_OBJ#\"") + kOwnerJoin +
                       " JOIN \"OBJ$\" p ON p.\"OBJ#\" = d.\"P_OBJ#\""
                       " LEFT JOIN \"USER$\" pu ON pu.\"USER#\" = p.\"OWNER#\""),
              "u.\"NAME\"", true, true, q("o", "NAME")));
}

} // namespace oraemu::dictionary
