// CREATE SYNONYM, DATABASE LINK, DIRECTORY and LIBRARY: the objects that name another object, a database or a file.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/SqliteStatement.h"
#include "oraemu/sql/DictionaryDdlInternal.h"

namespace oraemu {

// Reads the DDL for synonyms, database links, directories and libraries, and queues the dictionary
// work for each. The methods share one pattern: read the name and the clauses, raise syntax errors
// at once, then push a function to result_.dictionaryChanges. That function looks for an object of
// the same name, refuses or replaces it, and adds the new one through the builder. It works on
// copies of what was read, including the offset its errors point to.
void DictionaryDdl::createSynonym(const NodeList& nodes, std::size_t at, bool isPublic, bool replace)
{
    const Name name = readName(nodes, at);
    // PUBLIC does not go through ownerFor, which is why the privilege for a public synonym has a
    // check of its own further down.
    const std::string owner = isPublic ? "PUBLIC" : ownerFor(name, {"CREATE ANY SYNONYM"});
    if (!wordAt(nodes, at, "FOR"))
        failAt(ora::kMissingKeyword, nodes, at);
    ++at;
    Name target = readName(nodes, at);
    std::string link;
    if (at < nodes.size() && isSymbol(nodes[at], "@")) {
        ++at;
        // Joins the parts of the link's name with the dots between them, so @ a . b gives one name
        // of two parts. The loop runs to the end of the statement.
        while (at < nodes.size()) {
            link += nameOf(nodes[at++]);
            if (at < nodes.size() && isSymbol(nodes[at], ".")) {
                link += '.';
                ++at;
            }
        }
    }
    if (at < nodes.size())
        fail(ora::kNotProperlyEnded, nodes[at]);
    if (isPublic && context_.user != "SYS" && !context_.catalog->hasSystemPrivilege("CREATE PUBLIC SYNONYM"))
        throw OraError(ora::kInsufficientPrivileges, {}, name.offset);
    const int offset = name.offset;
    result_.dictionaryChanges.push_back([=](B& builder) {
        // Only another synonym, type 5, can be replaced. The list in the else branch leaves 5 out
        // because this lookup has already ruled it out; a name held by one of the listed types is
        // refused even with OR REPLACE.
        if (auto existing = builder.findObject(owner, name.object, 5)) {
            if (!replace)
                throw OraError(ora::kNameInUse, {}, offset);
            builder.dropObject(*existing);
            builder.runStatement("DELETE FROM oraemu_synonyms WHERE owner = ?1 AND synonym_name = ?2",
                                 {B::Value(owner), B::Value(name.object)});
        } else if (typeOf(builder, owner, name.object, {2, 4, 6, 7, 8, 9, 3, 42}) != 0) {
            throw OraError(ora::kNameInUse, {}, offset);
        }
        builder.addSynonym(owner, name.object, target.owner, target.object, link);
        // oraemu_synonyms holds only synonyms without a link. The DELETE above runs in both cases,
        // so replacing a local synonym by one over a link leaves no old row behind.
        if (link.empty())
            builder.runStatement(
                "INSERT INTO oraemu_synonyms (owner, synonym_name, table_owner, table_name)"
                " VALUES (?1, ?2, ?3, ?4)",
                {B::Value(owner), B::Value(name.object), B::Value(target.owner), B::Value(target.object)});
    });
}

// Takes the dotted name up to CONNECT, USING or AUTHENTICATED, then the clauses in any order. Dots
// belong to the link's name, so they cannot name a schema: a private link goes to the current
// user.
void DictionaryDdl::createLink(const NodeList& nodes, std::size_t at, bool isPublic, bool shared)
{
    // A link's name is dotted: the global name.
    std::string name;
    const int offset = at < nodes.size() ? offsetOf(nodes[at]) : static_cast<int>(sql_.size());
    while (at < nodes.size() && token(nodes[at]) != nullptr && !isWord(nodes[at], "CONNECT") &&
           !isWord(nodes[at], "USING") && !isWord(nodes[at], "AUTHENTICATED")) {
        // Dots and at signs are kept as written between the names, so the parts A . B @ C become
        // one name, A.B@C.
        if (isSymbol(nodes[at], ".") || isSymbol(nodes[at], "@"))
            name += nodes[at].kind == SqlNode::Kind::Token ? token(nodes[at])->value : ".";
        else
            name += nameOf(nodes[at]);
        ++at;
    }
    // Nothing before the first clause word, or a parenthesis in place of the name, leaves the name
    // empty.
    if (name.empty())
        failAt(ora::kMissingKeyword, nodes, at);
    B::DatabaseLink link;
    link.owner = isPublic ? "PUBLIC" : context_.user;
    link.name = name;
    link.shared = shared;
    while (at < nodes.size()) {
        if (wordAt(nodes, at, "CONNECT") && wordAt(nodes, at + 1, "TO")) {
            at += 2;
            // CONNECT TO CURRENT_USER has no IDENTIFIED BY, so the user and password fields stay
            // as they were.
            if (wordAt(nodes, at, "CURRENT_USER")) {
                ++at;
                continue;
            }
            link.user = readSimpleName(nodes, at);
            if (!wordAt(nodes, at, "IDENTIFIED") || !wordAt(nodes, at + 1, "BY"))
                failAt(ora::kMissingKeyword, nodes, at);
            at += 2;
            link.password = readSimpleName(nodes, at);
        } else if (wordAt(nodes, at, "AUTHENTICATED") && wordAt(nodes, at + 1, "BY")) {
            at += 2;
            link.authUser = readSimpleName(nodes, at);
            if (!wordAt(nodes, at, "IDENTIFIED") || !wordAt(nodes, at + 1, "BY"))
                failAt(ora::kMissingKeyword, nodes, at);
            at += 2;
            link.authPassword = readSimpleName(nodes, at);
        } else if (wordAt(nodes, at, "USING")) {
            ++at;
            if (at >= nodes.size() || token(nodes[at]) == nullptr || token(nodes[at])->kind != TokenKind::String)
                failAt(ora::kMissingExpression, nodes, at);
            link.host = nameOf(nodes[at++]);
        } else {
            fail(ora::kNotProperlyEnded, nodes[at]);
        }
    }
    if (isPublic && context_.user != "SYS" && !context_.catalog->hasSystemPrivilege("CREATE PUBLIC DATABASE LINK"))
        throw OraError(ora::kInsufficientPrivileges, {}, offset);
    result_.dictionaryChanges.push_back([=](B& builder) {
        // Links are looked up in LINK$ by owner number and name instead of through findObject. The
        // same name may thus exist once as a public link and once for a user.
        SqliteStatement existing(builder.connection(),
                                 "SELECT 1 FROM \"LINK$\" WHERE \"OWNER#\" = ?1 AND \"NAME\" = ?2");
        existing.bind(1, static_cast<long long>(builder.userNumber(link.owner)));
        existing.bind(2, link.name);
        if (existing.step())
            throw OraError(2011, {}, offset); // duplicate database link name
        builder.addDatabaseLink(link);
    });
}

// Reads a simple name, AS and a string literal for the path. The privilege is checked after the
// syntax, so a malformed statement gets its syntax error first.
void DictionaryDdl::createDirectory(const NodeList& nodes, std::size_t at, bool replace)
{
    const int offset = at < nodes.size() ? offsetOf(nodes[at]) : static_cast<int>(sql_.size());
    const std::string name = readSimpleName(nodes, at);
    if (!wordAt(nodes, at, "AS"))
        failAt(ora::kMissingKeyword, nodes, at);
    ++at;
    if (at >= nodes.size() || token(nodes[at]) == nullptr || token(nodes[at])->kind != TokenKind::String)
        failAt(ora::kMissingExpression, nodes, at);
    const std::string path = nameOf(nodes[at]);
    if (context_.user != "SYS" && !context_.catalog->hasSystemPrivilege("CREATE ANY DIRECTORY"))
        throw OraError(ora::kInsufficientPrivileges, {}, offset);
    result_.dictionaryChanges.push_back([=](B& builder) {
        // Directories are looked up under SYS whoever creates them, so their names share one
        // space. OR REPLACE changes the path in the existing row, and the directory keeps its
        // object number.
        if (auto existing = builder.findObject("SYS", name, 23)) {
            if (!replace)
                throw OraError(ora::kNameInUse, {}, offset);
            builder.runStatement("UPDATE \"DIR$\" SET \"OS_PATH\" = ?2 WHERE \"OBJ#\" = ?1",
                                 {B::Value(std::int64_t{*existing}), B::Value(path)});
            return;
        }
        builder.addDirectory(name, path);
    });
}

// Accepts AS or IS before the file's string literal. OR REPLACE here drops the old library and
// adds a new one, where createDirectory updates the row in place.
void DictionaryDdl::createLibrary(const NodeList& nodes, std::size_t at, bool replace)
{
    const Name name = readName(nodes, at);
    const std::string owner = ownerFor(name, {"CREATE ANY LIBRARY"});
    if (!wordAt(nodes, at, "AS") && !wordAt(nodes, at, "IS"))
        failAt(ora::kMissingKeyword, nodes, at);
    ++at;
    if (at >= nodes.size() || token(nodes[at]) == nullptr || token(nodes[at])->kind != TokenKind::String)
        failAt(ora::kMissingExpression, nodes, at);
    const std::string file = nameOf(nodes[at]);
    const int offset = name.offset;
    result_.dictionaryChanges.push_back([=](B& builder) {
        if (auto existing = builder.findObject(owner, name.object, 22)) {
            if (!replace)
                throw OraError(ora::kNameInUse, {}, offset);
            builder.dropObject(*existing);
        }
        builder.addLibrary(owner, name.object, file);
    });
}

} // namespace oraemu
