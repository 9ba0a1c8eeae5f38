// GRANT and REVOKE of system privileges, roles and object privileges.
#include "oraemu/sql/DictionaryDdl.h"

#include <algorithm>
#include <stdexcept>

namespace oraemu {

namespace {

// Reads GRANT and REVOKE with one parser and queues one closure that applies every privilege to
// every grantee. Without ON the names are roles or system privileges, kept in oraemu_role_grants
// and oraemu_sys_privs; with ON they are object privileges, kept in OBJAUTH$. For object
// privileges the closure also decides whether the current user may act: as owner or SYS, through
// GRANT ANY OBJECT PRIVILEGE, or through grants held or made. This helper turns a name into an SQL
// string, doubling its quotes (A'B gives 'A''B'), for the queries that bind only integers.
std::string literal(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

} // namespace

// The revoke flag changes the word that ends the privilege list (FROM instead of TO) and the
// action at the end; the parsing in between is shared. Each privilege is collected in current and
// stored at a comma. For SELECT, UPDATE (SAL) ON EMP the list becomes SELECT without columns and
// UPDATE with SAL.
void DictionaryDdl::grant(const NodeList& nodes, bool revoke)
{
    std::size_t at = 1;
    // Privileges up to ON (object grants) or TO/FROM (system privileges and roles).
    struct Privilege {
        std::string name;
        std::vector<std::string> columns;
    };
    std::vector<Privilege> privileges;
    Privilege current;
    while (at < nodes.size() && !isWord(nodes[at], "ON") && !isWord(nodes[at], revoke ? "FROM" : "TO")) {
        if (isSymbol(nodes[at], ",")) {
            privileges.push_back(current);
            current = {};
        } else if (nodes[at].kind == SqlNode::Kind::Group) {
            // Commas between columns lie inside the group node, so they do not end the privilege.
            current.columns = nameList(nodes[at]);
        } else if (!isWord(nodes[at], "PRIVILEGES")) {
            current.name += (current.name.empty() ? "" : " ") + nameOf(nodes[at]);
        }
        ++at;
    }
    // The last privilege has no comma after it and is stored here.
    if (!current.name.empty())
        privileges.push_back(current);
    if (privileges.empty())
        failAt(990, nodes, at); // missing or invalid privilege
    const bool onObject = wordAt(nodes, at, "ON");
    Name object;
    if (onObject) {
        ++at;
        if (wordAt(nodes, at, "DIRECTORY")) {
            ++at;
            // The brace list is evaluated from left to right, so nodes[at - 1] is the name that
            // readSimpleName has just passed.
            object = Name{"SYS", readSimpleName(nodes, at), offsetOf(nodes[at - 1]), true};
        } else {
            object = readName(nodes, at);
        }
    }
    if (!wordAt(nodes, at, revoke ? "FROM" : "TO"))
        failAt(ora::kMissingKeyword, nodes, at);
    ++at;
    std::vector<std::string> grantees;
    while (at < nodes.size() && !isWord(nodes[at], "WITH") && !isWord(nodes[at], "CASCADE") &&
           !isWord(nodes[at], "FORCE")) {
        if (!isSymbol(nodes[at], ","))
            grantees.push_back(nameOf(nodes[at]));
        ++at;
    }
    bool grantable = false;
    bool hierarchy = false;
    while (at < nodes.size()) {
        if (wordAt(nodes, at, "WITH") && wordAt(nodes, at + 1, "GRANT")) {
            grantable = true;
            // Steps over the whole clause of three words, such as WITH GRANT OPTION.
            at += 3;
        } else if (wordAt(nodes, at, "WITH") && wordAt(nodes, at + 1, "HIERARCHY")) {
            hierarchy = true;
            at += 3;
        } else if (wordAt(nodes, at, "WITH") && wordAt(nodes, at + 1, "ADMIN")) {
            at += 3;
        } else if (isAny(nodes[at], {"CASCADE", "CONSTRAINTS", "FORCE"})) {
            ++at;
        } else {
            fail(ora::kNotProperlyEnded, nodes[at]);
        }
    }
    // The user and the privilege are read now and captured as values, so the closure does not
    // depend on context_ when it runs. Without a catalog the privilege counts as not held.
    const std::string user = context_.user;
    const bool grantAnyObject =
        context_.catalog != nullptr && context_.catalog->hasSystemPrivilege("GRANT ANY OBJECT PRIVILEGE");
    // Reading nodes[1] is within range: at least one privilege was read, and the first one starts
    // there.
    const int offset = onObject ? object.offset : offsetOf(nodes[1]);
    result_.dictionaryChanges.push_back([=](B& builder) {
        // All grantees are looked up before the first change, so an unknown name in the middle of
        // the list does not leave the earlier ones with their grants. PUBLIC is accepted without a
        // lookup.
        for (const std::string& grantee : grantees) {
            if (grantee != "PUBLIC") {
                try {
                    builder.userNumber(grantee);
                } catch (const std::invalid_argument&) {
                    throw OraError(1917, grantee, offset); // user or role does not exist
                }
            }
        }
        if (!onObject) {
            for (const std::string& grantee : grantees) {
                for (const Privilege& privilege : privileges) {
                    // A name is a role if it has a USER$ row with TYPE# 0. A name that userNumber
                    // does not know, such as CREATE SESSION, becomes -1, which is meant to match
                    // no row, and is then handled as a system privilege.
                    const bool role =
                        !builder
                             .queryIntegers("SELECT 1 FROM \"USER$\" WHERE \"TYPE#\" = 0 AND"
                                            " \"USER#\" = ?1",
                                            {[&] {
                                                try {
                                                    return std::int64_t{builder.userNumber(privilege.name)};
                                                } catch (const std::invalid_argument&) {
                                                    return std::int64_t{-1};
                                                }
                                            }()})
                             .empty();
                    if (revoke)
                        builder.runStatement(role
                                                 ? "DELETE FROM oraemu_role_grants WHERE grantee = ?1 AND"
                                                   " granted_role = ?2"
                                                 : "DELETE FROM oraemu_sys_privs WHERE grantee = ?1 AND privilege = ?2",
                                             {B::Value(grantee), B::Value(privilege.name)});
                    else if (role)
                        builder.grantRole(grantee, privilege.name);
                    else
                        builder.grantSystemPrivilege(grantee, privilege.name);
                }
            }
            return;
        }
        int type = 0;
        // The first type found is the object's type; it also decides what ALL stands for. Zero is
        // free to mean that nothing was found, as it is not among the candidates.
        for (int candidate : {2, 4, 6, 7, 8, 9, 13, 42, 22, 23}) {
            if (builder.findObject(object.owner, object.object, candidate)) {
                type = candidate;
                break;
            }
        }
        if (type == 0)
            throw OraError(ora::kTableNotFound, {}, offset);
        // Another user grants what it holds with the grant option (itself or through PUBLIC), or with
        // GRANT ANY OBJECT PRIVILEGE; it revokes the grants it made.
        const bool owner = object.owner == user || user == "SYS";
        const bool anyObject = !owner && grantAnyObject;
        const std::int64_t objectNumber = builder.objectNumber(object.owner, object.object, type);
        // Tells whether the current user may pass on the privilege. Both forms of columns end in
        // an open WHERE that the conditions below continue, and the OR is in parentheses because
        // AND binds more tightly. With the option on UPDATE (SAL) only, a request for column SAL
        // passes, while one for the whole object (empty column) does not.
        const auto heldGrantable = [&](const std::string& name, const std::string& column) {
            // A column's grant option is held on the column or on the object.
            const std::string columns =
                column.empty() ? std::string(" WHERE a.\"COL#\" IS NULL")
                               : " LEFT JOIN \"COL$\" c ON c.\"OBJ#\" = a.\"OBJ#\" AND c.\"COL#\" = a.\"COL#\""
                                 " WHERE (a.\"COL#\" IS NULL OR c.\"NAME\" = " +
                                     literal(column) + ")";
            return !builder
                        .queryIntegers("SELECT 1 FROM \"OBJAUTH$\" a" + columns +
                                           " AND a.\"OBJ#\" = ?1 AND a.\"GRANTEE#\" IN (?2, 1) AND a.\"PRIVILEGE#\" ="
                                           " (SELECT \"PRIVILEGE\" FROM \"TABLE_PRIVILEGE_MAP\" WHERE \"NAME\" = " +
                                           literal(name) + ") AND (a.\"OPTION$\" & 1) = 1 LIMIT 1",
                                       {objectNumber, std::int64_t{builder.userNumber(user)}})
                        .empty();
        };
        // Looks for grants of this privilege to the grantee that the current user made. Without
        // one, a user who is neither owner nor holder of the ANY privilege has nothing to revoke.
        const auto grantsMade = [&](const std::string& grantee, const std::string& name) {
            return builder.queryIntegers(
                "SELECT 1 FROM \"OBJAUTH$\" WHERE \"OBJ#\" = ?1 AND \"GRANTEE#\" = ?2 AND \"GRANTOR#\" = ?3"
                " AND \"PRIVILEGE#\" = (SELECT \"PRIVILEGE\" FROM \"TABLE_PRIVILEGE_MAP\" WHERE \"NAME\" = " +
                    literal(name) + ")",
                {objectNumber, std::int64_t{builder.userNumber(grantee)}, std::int64_t{builder.userNumber(user)}});
        };
        static const std::vector<std::string> kAll = {"ALTER",  "DELETE", "INDEX",     "INSERT",
                                                      "SELECT", "UPDATE", "REFERENCES"};
        for (const std::string& grantee : grantees) {
            for (const Privilege& privilege : privileges) {
                std::vector<std::string> names{privilege.name};
                // ALL is replaced by the privileges that fit the object's type, so for a view
                // ALTER, INDEX and REFERENCES are left out. From here on, each one is checked and
                // applied separately.
                if (privilege.name == "ALL")
                    names = type == 2    ? kAll
                            : type == 4  ? std::vector<std::string>{"DELETE", "INSERT", "SELECT", "UPDATE"}
                            : type == 6  ? std::vector<std::string>{"ALTER", "SELECT"}
                            : type == 23 ? std::vector<std::string>{"READ", "WRITE"}
                                         : std::vector<std::string>{"EXECUTE"};
                // Counts the pairs of privilege and column that went through; the check after the
                // loops compares it with what was asked for.
                std::size_t passed = 0;
                for (const std::string& name : names) {
                    std::vector<std::string> columns = privilege.columns;
                    // One empty column stands for the whole object, so that the loop below runs
                    // once for a privilege without a column list.
                    if (columns.empty())
                        columns.emplace_back();
                    for (const std::string& column : columns) {
                        if (revoke) {
                            if (!owner && !anyObject && grantsMade(grantee, name).empty())
                                continue;
                            // ?4 is 1 for the owner, SYS or a holder of the ANY privilege, which
                            // removes the grants whoever made them. Otherwise it is 0 and the
                            // GRANTOR# condition limits the delete to the user's own grants.
                            builder.runStatement(
                                "DELETE FROM \"OBJAUTH$\" WHERE \"OBJ#\" = ?1 AND \"GRANTEE#\" = ?2 AND"
                                " \"PRIVILEGE#\" = (SELECT \"PRIVILEGE\" FROM \"TABLE_PRIVILEGE_MAP\" WHERE \"NAME\" = "
                                "?3) AND (?4 OR \"GRANTOR#\" = ?5)",
                                {B::Value(objectNumber), B::Value(std::int64_t{builder.userNumber(grantee)}),
                                 B::Value(name), B::Value(std::int64_t{owner || anyObject}),
                                 B::Value(std::int64_t{builder.userNumber(user)})});
                            ++passed;
                            continue;
                        }
                        if (!owner && !anyObject && !heldGrantable(name, column))
                            continue;
                        ++passed;
                        try {
                            // The grantor is named only when the user passes on a grant it holds;
                            // the owner, SYS and a holder of the ANY privilege leave it empty.
                            builder.grantObject(B::ObjectGrant{grantee, object.owner, object.object, name, column,
                                                               owner || anyObject ? std::string() : user, grantable,
                                                               hierarchy});
                        } catch (const std::invalid_argument&) {
                            throw OraError(990, {}, offset);
                        }
                    }
                }
                // ALL passes on what is held with the grant option; a named privilege must be held.
                const bool all = privilege.name == "ALL";
                // For ALL, one passed privilege out of seven is enough, and only none is an error.
                // For UPDATE (A, B), 1 * 2 pairs are needed, so passing A alone raises the error.
                // The max keeps the product at 1 without a column list; with 0 the unsigned
                // comparison could never be true.
                if (!owner && !anyObject &&
                    (all ? passed == 0 : passed < names.size() * std::max<std::size_t>(1, privilege.columns.size())))
                    throw OraError(revoke ? 1927 : ora::kInsufficientPrivileges, {}, offset);
            }
        }
    });
}

} // namespace oraemu
