/*
 * Records an object grant in the emulated dictionary. A grant on an object known to objects_
 * becomes an OBJAUTH$ row, with privilege, users and column turned into numbers first, so a failed
 * lookup throws before that row is touched. A grant on an unknown name goes to
 * oraemu_dictionary_privs as plain text. Repeating a grant merges its options into the existing
 * row.
 */
#include "oraemu/dictionary/DictionaryBuilder.h"

#include <sqlite3.h>

#include <stdexcept>

namespace oraemu {

void DictionaryBuilder::grantObject(const ObjectGrant& grant)
{
    // The object's obj$ row, of the kinds that take grants.
    int object = 0;
    for (const int type : {2, 4, 6, 7, 8, 9, 13, 22, 23, 42, 32, 33}) {
        const auto found = objects_.find({grant.owner, grant.name, type});
        if (found != objects_.end()) {
            object = found->second;
            break;
        }
    }
    if (object == 0) {
        // The row written below has room for only four names, so a column, grantor or option would
        // be lost; it is refused instead.
        if (!grant.column.empty() || !grant.grantor.empty() || grant.grantable || grant.hierarchy)
            throw std::invalid_argument("no object " + grant.owner + "." + grant.name + " to grant on");
        run("INSERT OR IGNORE INTO oraemu_dictionary_privs VALUES (?1, ?2, ?3, ?4)",
            {Value(grant.grantee), Value(grant.owner), Value(grant.name), Value(grant.privilege)});
        return;
    }
    sqlite3_stmt* lookup = prepared("SELECT \"PRIVILEGE\" FROM \"TABLE_PRIVILEGE_MAP\" WHERE \"NAME\" = ?1");
    // SQLite rejects binds on a statement that is still mid-step, hence the reset before reuse.
    sqlite3_reset(lookup);
    sqlite3_bind_text64(lookup, 1, grant.privilege.data(), grant.privilege.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (sqlite3_step(lookup) != SQLITE_ROW)
        throw std::invalid_argument("unknown object privilege " + grant.privilege);
    // Read before the reset, which discards the current row.
    const std::int64_t privilege = sqlite3_column_int64(lookup, 0);
    sqlite3_reset(lookup);

    std::int64_t column = -1;
    if (!grant.column.empty()) {
        for (const ColumnNumbers& entry : columns_[object]) {
            if (entry.name == grant.column)
                column = entry.column;
        }
        if (column < 0)
            throw std::invalid_argument("no column " + grant.column + " in " + grant.owner + "." + grant.name);
    }
    if (grant.hierarchy && profile_.serverType() < 9)
        throw std::invalid_argument("the hierarchy option exists from 9.0");
    // Before 9.0 OPTION$ is 1 for the grant option; from then a bit set, 2 for the hierarchy option.
    const std::int64_t option = (grant.grantable ? 1 : 0) | (grant.hierarchy ? 2 : 0);
    std::vector<Value> values;
    values.emplace_back(std::int64_t{object});
    values.emplace_back(std::int64_t{userNumber(grant.grantor.empty() ? grant.owner : grant.grantor)});
    values.emplace_back(std::int64_t{userNumber(grant.grantee)});
    values.emplace_back(privilege);
    values.emplace_back();
    if (column >= 0)
        values.back() = column;
    values.emplace_back();
    if (option != 0)
        values.back() = option;
    std::string match = " WHERE \"OBJ#\" = ?1 AND \"GRANTOR#\" = ?2 AND \"GRANTEE#\" = ?3 AND \"PRIVILEGE#\" = ?4";
    // IS also matches NULL to NULL; with = a whole-object grant would never find its row and would
    // be inserted again.
    match += " AND \"COL#\" IS ?5";
    // A grant made again only adds its options.
    std::string update = "UPDATE \"OBJAUTH$\" SET \"OPTION$\" = nullif(ifnull(\"OPTION$\", 0) | ifnull(?6, 0), 0)";
    update += match;
    // Numbers ?1 to ?6 mean the same in both statements. OPTION$ 1 granted again with 2 gives 3,
    // and a plain regrant changes nothing.
    run(update, values);
    values.emplace_back(std::int64_t{nextGrant_++});
    std::string insert =
        "INSERT INTO \"OBJAUTH$\" (\"OBJ#\", \"GRANTOR#\", \"GRANTEE#\", \"PRIVILEGE#\", \"COL#\", "
        "\"OPTION$\", \"SEQUENCE#\") SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7 WHERE NOT EXISTS (SELECT 1 FROM "
        "\"OBJAUTH$\"";
    insert += match;
    insert += ")";
    run(insert, values);
}

} // namespace oraemu
