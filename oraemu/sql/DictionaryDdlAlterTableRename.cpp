// ALTER TABLE ... RENAME of the table, a column or a constraint.
#include "oraemu/sql/DictionaryDdl.h"

#include "oraemu/Ascii.h"
#include "oraemu/ConstraintTriggers.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/sql/DictionaryDdlInternal.h"
#include "oraemu/sql/SqlTokenizer.h"
#include "oraemu/values/OracleType.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

namespace oraemu {

namespace {

using B = DictionaryBuilder;

/// The text of a condition with a column renamed where it names it.
std::string renamedIn(const std::string& text, const std::string& from, const std::string& to)
{
    std::vector<SqlToken> tokens;
    try {
        // Only the token positions are needed from here on; the text between tokens is copied from
        // the input, so spacing and literals come through unchanged.
        tokens = SqlTokenizer::tokenize(text);
    } catch (const OraError&) {
        // Text that does not tokenize is handed back as it was, which the caller sees as "nothing
        // renamed".
        return text;
    }
    std::string out;
    std::size_t at = 0;
    for (const SqlToken& token : tokens) {
        // The comparison is on the token's value and kind, so a string literal or a longer name
        // that merely contains the old name is not touched.
        if ((token.kind != TokenKind::Word && token.kind != TokenKind::QuotedIdentifier) || token.value != from)
            continue;
        // Copies what lies between the last replaced token and this one. Renaming A to B in "A > 0
        // AND A < 9" finds A at offsets 0 and 10: the second pass copies the nine characters " > 0
        // AND ", adds B and sets at to 11, and the return adds " < 9".
        out += text.substr(at, token.offset - at);
        out += token.kind == TokenKind::QuotedIdentifier ? SqlEmitter::quoted(to) : to;
        at = token.offset + token.length;
    }
    return out + text.substr(at);
}

/// RENAME COLUMN: the conditions of the table's checks and NOT NULL constraints name the new column, as on the
/// server, and so do the row checks' SQLite forms of them.
void renameInConditions(B& builder, int table, const std::string& from, const std::string& to)
{
    // The constraint type column has another name below server type 5, so the query is put
    // together for the dictionary at hand.
    const std::string kind = builder.profile().serverType() < 5 ? "\"TYPE\"" : "\"TYPE#\"";
    // The rows are gathered first and the reading statement is closed, so that no query is open on
    // CDEF$ while the loop below updates it.
    std::vector<std::pair<std::int64_t, std::string>> conditions;
    {
        SqliteStatement rows(builder.connection(),
                             "SELECT \"CON#\", \"CONDITION\" FROM \"CDEF$\" WHERE \"OBJ#\" = ?1 AND " + kind +
                                 " IN (1, 7) AND \"CONDITION\" IS NOT NULL");
        rows.bind(1, static_cast<long long>(table));
        while (rows.step())
            conditions.emplace_back(rows.integer(0), rows.text(1));
    }
    const bool checksKept = [&] {
        SqliteStatement kept(builder.connection(), "SELECT 1 FROM pragma_table_info('ORAEMU_CHECK$', 'sys') LIMIT 1");
        return kept.step();
    }();
    for (const auto& [number, condition] : conditions) {
        const std::string renamed = renamedIn(condition, from, to);
        if (renamed == condition)
            continue;
        // CONDLENGTH has to follow the text: "QTY > 0" has 7 bytes and "AMOUNT > 0" has 10.
        builder.runStatement(
            "UPDATE \"CDEF$\" SET \"CONDITION\" = ?2, \"CONDLENGTH\" = ?3 WHERE \"CON#\" = ?1",
            {B::Value(number), B::Value(renamed), B::Value(static_cast<std::int64_t>(renamed.size()))});
        if (!checksKept)
            continue;
        std::string sqlite;
        {
            // The row is looked up by number and by the condition as it read before the rename.
            // One that holds a different text is left alone, as its SQLite form belongs to that
            // text.
            SqliteStatement row(
                builder.connection(),
                "SELECT \"SQLITE\" FROM sys.\"ORAEMU_CHECK$\" WHERE \"CON#\" = ?1 AND \"CONDITION\" = ?2");
            row.bind(1, static_cast<long long>(number));
            row.bind(2, condition);
            if (!row.step())
                continue;
            sqlite = row.text(0);
        }
        // The two forms change together, so that a later lookup by number and condition still
        // finds the row.
        builder.runStatement("UPDATE sys.\"ORAEMU_CHECK$\" SET \"CONDITION\" = ?2, \"SQLITE\" = ?3 WHERE \"CON#\" = ?1",
                             {B::Value(number), B::Value(renamed), B::Value(renamedIn(sqlite, from, to))});
    }
}

} // namespace

// Parses the clause at once and queues the dictionary work as a change that runs later with a
// builder. On entry at stands on the word before TO, COLUMN or CONSTRAINT. Syntax errors therefore
// come up here, while a missing table or column and a name already taken come up when the change
// runs. The change captures by value because the parameters are references that may be gone by
// then.
void DictionaryDdl::alterTableRename(const NodeList& nodes, std::size_t at, const std::string& owner,
                                     const std::string& table, int offset)
{
    ++at;
    if (wordAt(nodes, at, "TO")) {
        ++at;
        const std::string newName = readSimpleName(nodes, at);
        // The table is listed under its new name, the one it goes by once the change has run.
        result_.checkedTables.emplace_back(owner, newName);
        result_.dictionaryChanges.push_back([=](B& builder) {
            const int number = tableNumber(builder, owner, table, offset);
            builder.renameObject(number, newName);
        });
        return;
    }
    const bool isColumn = wordAt(nodes, at, "COLUMN");
    if (!isColumn && !wordAt(nodes, at, "CONSTRAINT"))
        failAt(1735, nodes, at);
    ++at;
    const std::string from = readSimpleName(nodes, at);
    if (!wordAt(nodes, at, "TO"))
        failAt(ora::kMissingKeyword, nodes, at);
    ++at;
    const std::string to = readSimpleName(nodes, at);
    // Copied out of the context here, so the queued change works with the setting as it was at
    // parse time.
    const bool stored = context_.rowChecks;
    result_.dictionaryChanges.push_back([=](B& builder) {
        const int number = tableNumber(builder, owner, table, offset);
        if (isColumn) {
            // Both tests come before anything is altered, so a refused rename leaves the
            // dictionary as it was. The missing column is reported first; renaming a column to its
            // own name passes that test and ends in 957.
            const auto names = builder.columnNames(number);
            if (std::find(names.begin(), names.end(), from) == names.end())
                throw OraError(ora::kInvalidIdentifier, "\"" + from + "\"", offset);
            if (std::find(names.begin(), names.end(), to) != names.end())
                throw OraError(957, {}, offset); // duplicate column name
            // Takes the old column name, so it comes before the column is renamed.
            builder.invalidateDependentViews(number, from);
            builder.renameColumn(number, from, to);
            renameInConditions(builder, number, from, to);
            if (stored && hasStoredTable(builder, owner, table)) {
                // The row checks name the column: SQLite renames none in a trigger.
                ConstraintTriggers::clear(builder, owner, table);
                builder.execute("PRAGMA legacy_alter_table = ON");
                // The stored table is a single SQLite table whose name contains the dot: owner
                // SCOTT and table EMP give sys."SCOTT.EMP", quoted as one identifier.
                builder.execute("ALTER TABLE sys." + SqlEmitter::quoted(owner + "." + table) + " RENAME COLUMN " +
                                SqlEmitter::quoted(from) + " TO " + SqlEmitter::quoted(to));
            }
        } else {
            // The old name is resolved before the new one is tested, and the new one is looked up
            // among the same owner's constraints.
            const int constraint = constraintNumber(builder, owner, from, offset);
            if (builder.findConstraint(owner, to))
                throw OraError(2264, {}, offset);
            builder.renameConstraint(constraint, to);
        }
    });
}

} // namespace oraemu
