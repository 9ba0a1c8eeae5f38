// RENAME and DROP: an object takes a new name or leaves the dictionary, foreign keys on it with CASCADE CONSTRAINTS.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/SqliteStatement.h"
#include "oraemu/sql/DictionaryDdlInternal.h"

#include <algorithm>
#include <stdexcept>

namespace oraemu {

// Checks the words of a RENAME or DROP statement, then queues a closure in
// result_.dictionaryChanges that does the lookups and changes when it is run with a builder.
// Syntax errors are therefore raised at once, while a missing object or a name in use shows only
// when the closure runs. The closures capture by value, because the nodes and locals they were
// built from may be gone by then. Objects are found by owner, name and type number. Where an
// object also has a counterpart in SQLite or in oraemu_synonyms, that is changed next to the
// dictionary rows so that the two agree.
void DictionaryDdl::rename(const NodeList& nodes)
{
    std::size_t at = 1;
    const Name from = readName(nodes, at);
    if (from.qualified)
        throw OraError(1765, {}, from.offset); // specifying owner's name of the table is not allowed
    if (!wordAt(nodes, at, "TO"))
        failAt(ora::kMissingKeyword, nodes, at);
    ++at;
    const Name to = readName(nodes, at);
    if (to.qualified)
        throw OraError(1765, {}, to.offset);
    if (at < nodes.size())
        fail(ora::kNotProperlyEnded, nodes[at]);
    const std::string owner = from.owner;
    const int offset = from.offset;
    const int newOffset = to.offset;
    const bool stored = context_.rowChecks;
    // Both names are listed, since the object goes from one to the other. Whether it is a table at
    // all is known only inside the closure, so nothing is filtered here.
    result_.checkedTables.emplace_back(owner, from.object);
    result_.checkedTables.emplace_back(owner, to.object);
    result_.dictionaryChanges.push_back([=](B& builder) {
        int type = 0;
        std::optional<int> number;
        // The first type that matches wins, and its number decides below what has to change
        // besides the dictionary: a stored table, a stored view or a synonym row. A sequence (6)
        // has no branch of its own and only goes through renameObject.
        for (const int candidate : {2, 4, 6, 5}) {
            number = builder.findObject(owner, from.object, candidate);
            if (number) {
                type = candidate;
                break;
            }
        }
        if (!number)
            throw OraError(4043, from.object, offset);
        // The new name is free among the objects that share the old one's namespace.
        for (const int other : {2, 4, 5, 6, 7, 8, 9, 13, 22, 42}) {
            // This runs before anything is changed. Renaming an object to its own name also ends
            // here, because the lookup finds the object itself.
            if (builder.findObject(owner, to.object, other))
                throw OraError(ora::kNameInUse, {}, newOffset);
        }
        // Owner and name form one SQLite identifier with a dot inside it, such as "SCOTT.EMP". The
        // schema is the separate sys. prefix, which ALTER TABLE takes on the old name but not
        // after RENAME TO.
        const std::string oldStored = SqlEmitter::quoted(owner + "." + from.object);
        const std::string newStored = SqlEmitter::quoted(owner + "." + to.object);
        if (type == 2 && stored && hasStoredTable(builder, owner, from.object)) {
            // Views naming the old table go on naming it, as on a server.
            builder.execute("PRAGMA legacy_alter_table = ON");
            builder.execute("ALTER TABLE sys." + oldStored + " RENAME TO " + newStored);
        } else if (type == 4) {
            // SQLite renames no view: it is made again under the new name from its stored text.
            SqliteStatement view(builder.connection(),
                                 "SELECT sql FROM sys.sqlite_master WHERE type = 'view' AND name = ?1");
            view.bind(1, owner + "." + from.object);
            if (view.step()) {
                const std::string text = view.text(0);
                // Everything after the first occurrence of the old quoted name is kept as it
                // stands. The stored text CREATE VIEW "S.V" AS SELECT 1 becomes CREATE VIEW
                // sys."S.W" AS SELECT 1. The search comes before the DROP, so a text without the
                // name throws while the view still exists.
                const std::size_t name = text.find(oldStored);
                if (name == std::string::npos)
                    throw std::runtime_error("the stored view " + oldStored + " does not name itself");
                builder.execute("DROP VIEW sys." + oldStored);
                builder.execute("CREATE VIEW sys." + newStored + text.substr(name + oldStored.size()));
            }
        } else if (type == 5) {
            // The synonym has a row of its own in oraemu_synonyms besides its dictionary object,
            // so both have to take the new name.
            builder.runStatement("UPDATE oraemu_synonyms SET synonym_name = ?3 WHERE owner = ?1 AND synonym_name = ?2",
                                 {B::Value(owner), B::Value(from.object), B::Value(to.object)});
        }
        builder.renameObject(*number, to.object);
    });
}

// Reads the kind of object first, since it decides the type numbers, the way the name is read and
// the error for a missing object. DROP DATABASE LINK is handled apart and returns early, because
// links are rows of LINK$ and not numbered objects. For the rest, the closure walks the kind's
// types and drops what it finds.
void DictionaryDdl::drop(const NodeList& nodes)
{
    std::size_t at = 1;
    bool isPublic = false;
    if (wordAt(nodes, at, "PUBLIC")) {
        isPublic = true;
        ++at;
    }
    if (at >= nodes.size())
        failAtEnd(ora::kMissingKeyword);
    std::vector<int> types;
    std::string what = nameOf(nodes[at]);
    ++at;
    // Kinds of two words are joined before the lookup: DROP PACKAGE BODY P gives "PACKAGE BODY"
    // and type 11 alone, while DROP PACKAGE P gives 9 and 11.
    if ((what == "PACKAGE" || what == "TYPE") && wordAt(nodes, at, "BODY")) {
        what += " BODY";
        ++at;
    }
    if ((what == "MATERIALIZED" || what == "DATABASE") && at < nodes.size()) {
        what += " " + nameOf(nodes[at]);
        ++at;
    }
    // The type numbers stand in the order in which they are dropped. Kinds with two numbers take a
    // second object of the same name along, such as a package's body or a materialized view's
    // container table.
    static const std::vector<std::pair<std::string, std::vector<int>>> kKinds = {
        {"TABLE", {2}},         {"VIEW", {4}},         {"INDEX", {1}},      {"SEQUENCE", {6}},
        {"SYNONYM", {5}},       {"PROCEDURE", {7}},    {"FUNCTION", {8}},   {"PACKAGE", {9, 11}},
        {"PACKAGE BODY", {11}}, {"TYPE", {13, 14}},    {"TYPE BODY", {14}}, {"TRIGGER", {12}},
        {"CLUSTER", {3}},       {"LIBRARY", {22}},     {"DIRECTORY", {23}}, {"MATERIALIZED VIEW", {42, 2}},
        {"SNAPSHOT", {42, 2}},  {"DATABASE LINK", {}},
    };
    const auto kind =
        std::find_if(kKinds.begin(), kKinds.end(), [&](const auto& entry) { return entry.first == what; });
    if (kind == kKinds.end())
        fail(ora::kInvalidSqlStatement, nodes[at - 1], "DROP " + what);
    types = kind->second;
    if (what == "DATABASE LINK") {
        std::string name;
        const int offset = at < nodes.size() ? offsetOf(nodes[at]) : static_cast<int>(sql_.size());
        // All remaining nodes go into the link's name, so the nodes A, "." and B become A.B. The
        // dots belong to the name and do not split off an owner; the owner is PUBLIC or the
        // current user.
        while (at < nodes.size()) {
            name += isSymbol(nodes[at], ".") ? "." : nameOf(nodes[at]);
            ++at;
        }
        const std::string owner = isPublic ? "PUBLIC" : context_.user;
        result_.dictionaryChanges.push_back([=](B& builder) {
            SqliteStatement existing(builder.connection(),
                                     "SELECT 1 FROM \"LINK$\" WHERE \"OWNER#\" = ?1 AND \"NAME\" = ?2");
            existing.bind(1, static_cast<long long>(builder.userNumber(owner)));
            existing.bind(2, name);
            if (!existing.step())
                throw OraError(2024, {}, offset); // database link not found
            builder.runStatement("DELETE FROM \"LINK$\" WHERE \"OWNER#\" = ?1 AND \"NAME\" = ?2",
                                 {B::Value(std::int64_t{builder.userNumber(owner)}), B::Value(name)});
        });
        return;
    }
    // A directory belongs to SYS whoever drops it. The braces matter: they evaluate their items
    // from left to right, so readSimpleName has moved at past the name before nodes[at - 1] is
    // read for the offset.
    const Name name = what == "DIRECTORY" ? Name{"SYS", readSimpleName(nodes, at), offsetOf(nodes[at - 1]), true}
                                          : readName(nodes, at);
    const std::string owner = isPublic ? "PUBLIC" : name.owner;
    bool cascadeConstraints = false;
    bool includingTables = false;
    bool preserveTable = false;
    while (at < nodes.size()) {
        // CASCADE counts the same with or without CONSTRAINTS after it. The pairs of words have to
        // be tested before the list of single words further down, which would otherwise take
        // PRESERVE and TABLE one by one and lose their meaning.
        if (wordAt(nodes, at, "CASCADE")) {
            cascadeConstraints = true;
            at += wordAt(nodes, at + 1, "CONSTRAINTS") ? 2 : 1;
        } else if (wordAt(nodes, at, "INCLUDING") && wordAt(nodes, at + 1, "TABLES")) {
            includingTables = true;
            at += 2;
        } else if (wordAt(nodes, at, "PRESERVE") && wordAt(nodes, at + 1, "TABLE")) {
            // The container stays, with its rows, as a plain table.
            preserveTable = what == "MATERIALIZED VIEW" || what == "SNAPSHOT";
            at += 2;
        } else if (isAny(nodes[at], {"PURGE", "FORCE", "VALIDATE", "PRESERVE", "TABLE", "KEEP", "INDEX"})) {
            ++at;
        } else {
            fail(ora::kNotProperlyEnded, nodes[at]);
        }
    }
    if (preserveTable)
        types = {42};
    const int offset = name.offset;
    // The number depends on the kind as written. It is used only if none of the kind's types is
    // found; 12003 also gets the quoted owner and name as its text, the others the bare name.
    const int missing = what == "SEQUENCE"                                  ? 2289
                        : what == "INDEX"                                   ? 1418
                        : what == "SYNONYM"                                 ? 1434
                        : what == "TRIGGER"                                 ? 4080
                        : what == "CLUSTER"                                 ? 943
                        : what == "MATERIALIZED VIEW" || what == "SNAPSHOT" ? 12003
                        : what == "TABLE" || what == "VIEW"                 ? ora::kTableNotFound
                                                                            : 4043; // object does not exist
    // The row checks of the tables its foreign keys link it to name it: they are made again without it.
    if (what == "TABLE")
        result_.checkedTables.emplace_back(owner, name.object);
    result_.dictionaryChanges.push_back([=](B& builder) {
        bool found = false;
        for (int type : types) {
            const auto number = builder.findObject(owner, name.object, type);
            if (!number)
                continue;
            found = true;
            if (type == 2 || type == 3) {
                // Foreign keys of other tables on the table's keys need CASCADE CONSTRAINTS.
                const std::string children =
                    type == 2 ? "SELECT c.\"CON#\" FROM \"CDEF$\" c JOIN \"CDEF$\" k ON k.\"CON#\" = c.\"RCON#\" WHERE"
                                " k.\"OBJ#\" = ?1 AND c.\"OBJ#\" <> ?1"
                              : "SELECT c.\"CON#\" FROM \"CDEF$\" c JOIN \"CDEF$\" k ON k.\"CON#\" = c.\"RCON#\" JOIN"
                                " \"TAB$\" t ON t.\"OBJ#\" = k.\"OBJ#\" WHERE t.\"BOBJ#\" = ?1 AND c.\"OBJ#\" NOT IN"
                                " (SELECT \"OBJ#\" FROM \"TAB$\" WHERE \"BOBJ#\" = ?1)";
                const auto references = builder.queryIntegers(children, {*number});
                if (!references.empty() && !cascadeConstraints)
                    throw OraError(2449, {}, offset); // unique/primary keys in table referenced by foreign keys
                for (const auto& reference : references)
                    builder.dropConstraint(static_cast<int>(reference[0]), true);
                if (type == 3) {
                    const auto tables =
                        builder.queryIntegers("SELECT \"OBJ#\" FROM \"TAB$\" WHERE \"BOBJ#\" = ?1", {*number});
                    // This comes after the foreign key check, so a cluster that fails both raises
                    // 2449 and not 951.
                    if (!tables.empty() && !includingTables)
                        throw OraError(951, {}, offset); // cluster not empty
                    for (const auto& entry : tables) {
                        // The clustered table's rows go with it.
                        std::string stored;
                        {
                            SqliteStatement tableName(
                                builder.connection(),
                                "SELECT u.\"NAME\" || '.' || o.\"NAME\" FROM \"OBJ$\" o JOIN"
                                " \"USER$\" u ON u.\"USER#\" = o.\"OWNER#\" WHERE o.\"OBJ#\" = ?1");
                            tableName.bind(1, static_cast<long long>(entry[0]));
                            if (tableName.step())
                                stored = tableName.text(0);
                        }
                        if (!stored.empty())
                            builder.execute("DROP TABLE IF EXISTS sys." + SqlEmitter::quoted(stored));
                        builder.invalidateDependentViews(static_cast<int>(entry[0]));
                        builder.dropObject(static_cast<int>(entry[0]));
                    }
                }
            }
            if (type == 5)
                builder.runStatement("DELETE FROM oraemu_synonyms WHERE owner = ?1 AND synonym_name = ?2",
                                     {B::Value(owner), B::Value(name.object)});
            // Comes before dropObject, while the number still belongs to an object in the
            // dictionary.
            builder.invalidateDependentViews(*number);
            builder.dropObject(*number);
            // The kinds named here go on to their second type. A package without a body is no
            // error: type 9 sets found, and type 11 is passed over by the continue above.
            if (what != "PACKAGE" && what != "TYPE" && what != "MATERIALIZED VIEW" && what != "SNAPSHOT")
                break;
        }
        if (!found)
            throw OraError(missing, missing == 12003 ? "\"" + owner + "\".\"" + name.object + "\"" : name.object,
                           offset);
    });
}

} // namespace oraemu
