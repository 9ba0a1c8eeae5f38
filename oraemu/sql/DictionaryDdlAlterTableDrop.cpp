// ALTER TABLE ... DROP and SET UNUSED of columns.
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

/// The columns among those given that a condition names.
std::set<std::string> columnsNamed(const std::string& condition, const std::vector<std::string>& columns)
{
    std::set<std::string> named;
    try {
        for (const SqlToken& token : SqlTokenizer::tokenize(condition)) {
            if ((token.kind == TokenKind::Word || token.kind == TokenKind::QuotedIdentifier) &&
                std::find(columns.begin(), columns.end(), token.value) != columns.end())
                named.insert(token.value);
        }
    } catch (const OraError&) {
    }
    return named;
}

/// ALTER TABLE ... DROP COLUMN, DROP (columns) and SET UNUSED: the columns leave the dictionary with their
/// indexes and constraints (those of several columns, and keys that foreign keys reference, only with CASCADE
/// CONSTRAINTS) and, when the stored table is not changed by SQL of its own, the stored table.
void dropColumns(B& builder, const std::string& owner, const std::string& table,
                 const std::vector<std::string>& columns, bool cascade, bool stored, int offset)
{
    const int number = tableNumber(builder, owner, table, offset);
    const auto names = builder.columnNames(number);
    for (const std::string& column : columns) {
        if (std::find(names.begin(), names.end(), column) == names.end())
            throw OraError(ora::kInvalidIdentifier, "\"" + column + "\"", offset);
    }
    const auto visible = builder.queryIntegers("SELECT count(*) FROM \"COL$\" WHERE \"OBJ#\" = ?1 AND \"COL#\" > 0",
                                               {std::int64_t{number}});
    if (!visible.empty() && static_cast<std::size_t>(visible[0][0]) <= columns.size())
        throw OraError(12983, {}, offset); // cannot drop all columns in a table
    const std::string key = builder.profile().serverType() < 5 ? "\"TYPE\"" : "\"TYPE#\"";
    // A table of the dictionary alone (as in the demo) has no stored table to change.
    stored = stored && hasStoredTable(builder, owner, table);
    if (stored) {
        ConstraintTriggers::clear(builder, owner, table);
        // The views that name a dropped column stay as written, as the server keeps them (invalid).
        builder.execute("PRAGMA legacy_alter_table = ON");
    }
    for (const std::string& column : columns) {
        // Statements are done before SQLite changes the schema, which an open one would lock.
        std::int64_t intcol = 0;
        {
            SqliteStatement numberOf(builder.connection(),
                                     "SELECT \"INTCOL#\" FROM \"COL$\" WHERE \"OBJ#\" = ?1 AND \"NAME\" = ?2");
            numberOf.bind(1, static_cast<long long>(number));
            numberOf.bind(2, column);
            if (!numberOf.step())
                throw OraError(ora::kInvalidIdentifier, "\"" + column + "\"", offset);
            intcol = numberOf.integer(0);
        }
        // Constraints on the column: one of several columns, or a key that foreign keys reference, needs CASCADE.
        for (const auto& row :
             builder.queryIntegers("SELECT c.\"CON#\", c.\"COLS\", c." + key +
                                       " FROM \"CDEF$\" c WHERE c.\"CON#\" IN (SELECT"
                                       " \"CON#\" FROM \"CCOL$\" WHERE \"OBJ#\" = ?1 AND \"INTCOL#\" = ?2)",
                                   {number, intcol})) {
            const auto children = builder.queryIntegers(
                "SELECT \"CON#\" FROM \"CDEF$\" WHERE \"RCON#\" = ?1 AND \"CON#\" <> ?1", {row[0]});
            if (!cascade && !children.empty())
                throw OraError(12992, {}, offset); // cannot drop parent key column
            if (!cascade && row[1] > 1 && row[2] != 1)
                throw OraError(12991, {}, offset); // column is referenced in a multi-column constraint
            for (const auto& child : children)
                builder.dropConstraint(static_cast<int>(child[0]), true);
        }
        // Checks name their columns in their condition only.
        std::vector<std::pair<int, std::string>> checks;
        {
            SqliteStatement rows(builder.connection(),
                                 "SELECT \"CON#\", \"CONDITION\" FROM \"CDEF$\" WHERE \"OBJ#\" = ?1"
                                 " AND " +
                                     key + " = 1");
            rows.bind(1, static_cast<long long>(number));
            while (rows.step())
                checks.emplace_back(static_cast<int>(rows.integer(0)), rows.isNull(1) ? std::string() : rows.text(1));
        }
        for (const auto& [check, condition] : checks) {
            const std::set<std::string> named = columnsNamed(condition, names);
            if (named.count(column) == 0)
                continue;
            if (!cascade && named.size() > 1)
                throw OraError(12991, {}, offset); // column is referenced in a multi-column constraint
            builder.dropConstraint(check, true);
        }
        // Indexes on the column go with it, those whose expressions (hidden columns) name it too.
        std::vector<std::int64_t> keyColumns{intcol};
        if (builder.profile().serverType() >= 6) {
            SqliteStatement expressions(builder.connection(),
                                        "SELECT \"INTCOL#\", \"DEFAULT$\" FROM \"COL$\" WHERE \"OBJ#\" = ?1 AND"
                                        " \"PROPERTY\" & 65536 <> 0 AND \"DEFAULT$\" IS NOT NULL");
            expressions.bind(1, static_cast<long long>(number));
            while (expressions.step()) {
                if (columnsNamed(expressions.text(1), names).count(column) != 0)
                    keyColumns.push_back(expressions.integer(0));
            }
        }
        std::set<std::int64_t> indexes;
        for (const std::int64_t keyColumn : keyColumns) {
            for (const auto& row : builder.queryIntegers(
                     "SELECT DISTINCT \"OBJ#\" FROM \"ICOL$\" WHERE \"BO#\" = ?1 AND \"INTCOL#\" = ?2",
                     {number, keyColumn}))
                indexes.insert(row[0]);
        }
        for (const std::int64_t indexNumber : indexes) {
            const std::vector<std::int64_t> row{indexNumber};
            std::string index;
            {
                SqliteStatement name(builder.connection(), "SELECT \"NAME\" FROM \"OBJ$\" WHERE \"OBJ#\" = ?1");
                name.bind(1, static_cast<long long>(row[0]));
                if (name.step())
                    index = name.text(0);
            }
            builder.dropObject(static_cast<int>(row[0]));
            if (stored && !index.empty())
                builder.execute("DROP INDEX IF EXISTS sys." + SqlEmitter::quoted(owner + "." + index));
        }
        builder.invalidateDependentViews(number, column);
        builder.dropColumn(number, column);
        if (stored)
            builder.execute("ALTER TABLE sys." + SqlEmitter::quoted(owner + "." + table) + " DROP COLUMN " +
                            SqlEmitter::quoted(column));
    }
}

} // namespace

void DictionaryDdl::alterTableDrop(const NodeList& nodes, std::size_t at, bool setUnused, const std::string& owner,
                                   const std::string& table, int offset)
{
    at += setUnused ? 2 : 1;
    if (setUnused || wordAt(nodes, at, "COLUMN") || (at < nodes.size() && nodes[at].kind == SqlNode::Kind::Group)) {
        // An unused column is gone as a dropped one is, for every view of the dictionary a capture reads.
        std::vector<std::string> columns;
        if (wordAt(nodes, at, "COLUMN")) {
            ++at;
            columns.push_back(readSimpleName(nodes, at));
        } else if (at < nodes.size() && nodes[at].kind == SqlNode::Kind::Group) {
            columns = nameList(nodes[at++]);
        } else {
            failAt(ora::kMissingLeftParenthesis, nodes, at);
        }
        bool cascade = false;
        while (at < nodes.size()) {
            if (isAny(nodes[at], {"CASCADE", "CONSTRAINTS", "INVALIDATE", "RESTRICT"})) {
                cascade = cascade || isWord(nodes[at], "CASCADE");
                ++at;
            } else if (isWord(nodes[at], "CHECKPOINT")) {
                ++at;
                if (at < nodes.size() && token(nodes[at]) != nullptr && token(nodes[at])->kind == TokenKind::Number)
                    ++at;
            } else {
                fail(ora::kNotProperlyEnded, nodes[at]);
            }
        }
        const bool stored = context_.rowChecks;
        result_.dictionaryChanges.push_back(
            [=](B& builder) { dropColumns(builder, owner, table, columns, cascade, stored, offset); });
        return;
    }
    const KeyRef ref = readKeyRef(nodes, at);
    bool cascade = false;
    bool keepIndex = false;
    while (at < nodes.size()) {
        if (wordAt(nodes, at, "CASCADE")) {
            cascade = true;
            ++at;
        } else if (wordAt(nodes, at, "KEEP") && wordAt(nodes, at + 1, "INDEX")) {
            keepIndex = true;
            at += 2;
        } else if (wordAt(nodes, at, "DROP") && wordAt(nodes, at + 1, "INDEX")) {
            at += 2;
        } else {
            fail(ora::kNotProperlyEnded, nodes[at]);
        }
    }
    result_.dictionaryChanges.push_back([=](B& builder) {
        const int number = resolveKey(builder, owner, table, offset, ref);
        const auto children = builder.queryIntegers("SELECT \"CON#\" FROM \"CDEF$\" WHERE \"RCON#\" = ?1", {number});
        if (!children.empty() && !cascade)
            throw OraError(2273, {}, offset); // this unique/primary key is referenced by some foreign keys
        for (const auto& child : children)
            builder.dropConstraint(static_cast<int>(child[0]), true);
        builder.dropConstraint(number, keepIndex);
    });
}

} // namespace oraemu
