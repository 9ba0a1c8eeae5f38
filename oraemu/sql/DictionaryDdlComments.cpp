// COMMENT ON TABLE, VIEW, MATERIALIZED VIEW and COLUMN.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/SqliteStatement.h"

namespace oraemu {

// Parses a COMMENT ON statement and queues the change that replaces the comment in COM$. Syntax,
// the number of name parts and the privilege are checked at once; whether the object and the
// column exist is checked when the change runs. A comment is stored under the object number and a
// column key, and the key is left at its default for a comment on the object as a whole.
void DictionaryDdl::comment(const NodeList& nodes)
{
    std::size_t at = 1;
    if (!wordAt(nodes, at, "ON"))
        failAt(ora::kMissingKeyword, nodes, at);
    ++at;
    bool onColumn = false;
    if (wordAt(nodes, at, "TABLE") || wordAt(nodes, at, "VIEW")) {
        ++at;
    } else if (wordAt(nodes, at, "MATERIALIZED") && wordAt(nodes, at + 1, "VIEW")) {
        at += 2;
    } else if (wordAt(nodes, at, "COLUMN")) {
        onColumn = true;
        ++at;
    } else {
        failAt(ora::kInvalidSqlStatement, nodes, at);
    }
    // [owner.]table or, for a column, [owner.]table.column.
    std::vector<std::string> parts;
    // If the statement ends before the name, errors point to the end of the text.
    const int offset = at < nodes.size() ? offsetOf(nodes[at]) : static_cast<int>(sql_.size());
    parts.push_back(readSimpleName(nodes, at));
    while (at + 1 < nodes.size() && isSymbol(nodes[at], ".")) {
        ++at;
        parts.push_back(readSimpleName(nodes, at));
    }
    if (!wordAt(nodes, at, "IS"))
        failAt(ora::kMissingKeyword, nodes, at);
    ++at;
    // The comment has to be a string literal; a name or a number is refused.
    if (at >= nodes.size() || token(nodes[at]) == nullptr || token(nodes[at])->kind != TokenKind::String)
        failAt(ora::kMissingExpression, nodes, at);
    const std::string text = nameOf(nodes[at++]);
    if (at < nodes.size())
        fail(ora::kNotProperlyEnded, nodes[at]);
    // A table takes one part and a column two, and either may have an owner in front.
    const std::size_t needed = onColumn ? 2 : 1;
    if (parts.size() < needed || parts.size() > needed + 1)
        throw OraError(onColumn ? ora::kInvalidIdentifier : 903, {}, offset);
    const std::string owner = parts.size() > needed ? parts[0] : context_.currentSchema;
    // Counted from the end, so the owner does not shift it. SCOTT.EMP.ENAME has three parts and
    // needed is 2, giving owner parts[0], object parts[1] and column parts[2]; for EMP.ENAME the
    // object is parts[0] and the owner is the current schema.
    const std::string object = parts[parts.size() - needed];
    const std::string column = onColumn ? parts.back() : std::string();
    // The user's own schema and the user SYS need no privilege.
    if (owner != context_.user && context_.user != "SYS" && !context_.catalog->hasSystemPrivilege("COMMENT ANY TABLE"))
        throw OraError(ora::kInsufficientPrivileges, {}, offset);
    result_.dictionaryChanges.push_back([=](B& builder) {
        // Type 2 is tried before type 4, whichever of TABLE or VIEW was written.
        auto number = builder.findObject(owner, object, 2);
        if (!number)
            number = builder.findObject(owner, object, 4);
        if (!number)
            throw OraError(ora::kTableNotFound, {}, offset);
        B::Value columnKey;
        if (!column.empty()) {
            // From server type 6 on the key is taken from INTCOL#, before that from COL#. In both
            // cases it goes into the COL# column of COM$.
            const bool byIntcol = builder.profile().serverType() >= 6;
            SqliteStatement find(builder.connection(), byIntcol ? "SELECT \"INTCOL#\" FROM \"COL$\" WHERE \"OBJ#\" = ?1"
                                                                  " AND \"NAME\" = ?2"
                                                                : "SELECT \"COL#\" FROM \"COL$\" WHERE \"OBJ#\" = ?1"
                                                                  " AND \"NAME\" = ?2");
            find.bind(1, static_cast<long long>(*number));
            find.bind(2, column);
            if (!find.step())
                throw OraError(ora::kInvalidIdentifier, "\"" + column + "\"", offset);
            columnKey = B::Value(static_cast<std::int64_t>(find.integer(0)));
        }
        // Deleting first keeps one comment per object or column. IS is used because = would not
        // match a null key.
        builder.runStatement("DELETE FROM \"COM$\" WHERE \"OBJ#\" = ?1 AND \"COL#\" IS ?2",
                             {B::Value(std::int64_t{*number}), columnKey});
        // An empty text removes the comment: the old row is gone and none takes its place.
        if (!text.empty())
            builder.runStatement("INSERT INTO \"COM$\" (\"OBJ#\", \"COL#\", \"COMMENT$\") VALUES (?1, ?2, ?3)",
                                 {B::Value(std::int64_t{*number}), columnKey, B::Value(text)});
    });
}

} // namespace oraemu
