// GRANT and REVOKE of system privileges, roles and object privileges.
#include "oraemu/sql/DictionaryDdl.h"

#include <stdexcept>

namespace oraemu {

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
            current.columns = nameList(nodes[at]);
        } else if (!isWord(nodes[at], "PRIVILEGES")) {
            current.name += (current.name.empty() ? "" : " ") + nameOf(nodes[at]);
        }
        ++at;
    }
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
    const std::string user = context_.user;
    const int offset = onObject ? object.offset : offsetOf(nodes[1]);
    result_.dictionaryChanges.push_back([=](B& builder) {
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
        for (int candidate : {2, 4, 6, 7, 8, 9, 13, 42, 22, 23}) {
            if (builder.findObject(object.owner, object.object, candidate)) {
                type = candidate;
                break;
            }
        }
        if (type == 0)
            throw OraError(ora::kTableNotFound, {}, offset);
        if (object.owner != user && user != "SYS")
            throw OraError(ora::kInsufficientPrivileges, {}, offset);
        static const std::vector<std::string> kAll = {"ALTER",  "DELETE", "INDEX",     "INSERT",
                                                      "SELECT", "UPDATE", "REFERENCES"};
        for (const std::string& grantee : grantees) {
            for (const Privilege& privilege : privileges) {
                std::vector<std::string> names{privilege.name};
                if (privilege.name == "ALL")
                    names = type == 2    ? kAll
                            : type == 4  ? std::vector<std::string>{"DELETE", "INSERT", "SELECT", "UPDATE"}
                            : type == 6  ? std::vector<std::string>{"ALTER", "SELECT"}
                            : type == 23 ? std::vector<std::string>{"READ", "WRITE"}
                                         : std::vector<std::string>{"EXECUTE"};
                for (const std::string& name : names) {
                    std::vector<std::string> columns = privilege.columns;
                    if (columns.empty())
                        columns.emplace_back();
                    for (const std::string& column : columns) {
                        if (revoke) {
                            builder.runStatement(
                                "DELETE FROM \"OBJAUTH$\" WHERE \"OBJ#\" = ?1 AND \"GRANTEE#\" = ?2 AND"
                                " \"PRIVILEGE#\" = (SELECT \"PRIVILEGE\" FROM \"TABLE_PRIVILEGE_MAP\" WHERE \"NAME\" = "
                                "?3)",
                                {B::Value(std::int64_t{builder.objectNumber(object.owner, object.object, type)}),
                                 B::Value(std::int64_t{builder.userNumber(grantee)}), B::Value(name)});
                            continue;
                        }
                        try {
                            builder.grantObject(B::ObjectGrant{
                                grantee, object.owner, object.object, name, column, {}, grantable, hierarchy});
                        } catch (const std::invalid_argument&) {
                            throw OraError(990, {}, offset);
                        }
                    }
                }
            }
        }
    });
}

} // namespace oraemu
