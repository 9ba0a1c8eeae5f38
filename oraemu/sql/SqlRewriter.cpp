/*
 * Supplies the groundwork the rewrite passes stand on: telling keywords from names, looking names
 * up through nested query blocks, cutting and rejoining node lists, and tracing nodes back to the
 * statement text. Nodes refer to tokens by index, and tokens refer to the SQL text by offset and
 * length, so error positions and column names are read from the original statement. Generated
 * nodes may carry token -1 and then have no source text. Scope lookups start at the innermost
 * block and follow the outer pointers. List helpers move nodes rather than copy them, so a list
 * passed in by rvalue is used up.
 */
#include "oraemu/sql/SqlRewriter.h"

#include "oraemu/Ascii.h"
#include "oraemu/sql/TypeInference.h"

#include <algorithm>
#include <array>

namespace oraemu {

namespace {

/// Oracle reserved words and the keywords the rewriter steers by; none of them is an identifier.
bool isKeywordWord(std::string_view word)
{
    // The comparison is exact, so words must arrive in upper case. Adding a word here also stops
    // isName from accepting it unquoted. The array size must match the list: too many entries do
    // not compile, too few leave empty views at the end that an empty word would match.
    static constexpr std::array<std::string_view, 129> kWords = {
        "ACCESS",   "ADD",       "ALL",        "ALTER",      "AND",        "ANY",       "AS",         "ASC",
        "AUDIT",    "BETWEEN",   "BY",         "CASE",       "CHAR",       "CHECK",     "CLUSTER",    "COLUMN",
        "COMMENT",  "COMPRESS",  "CONNECT",    "CONSTRAINT", "CREATE",     "CROSS",     "CURRENT",    "DATE",
        "DECIMAL",  "DEFAULT",   "DELETE",     "DESC",       "DISTINCT",   "DROP",      "ELSE",       "END",
        "ESCAPE",   "EXCLUSIVE", "EXISTS",     "FILE",       "FLOAT",      "FOR",       "FOREIGN",    "FROM",
        "FULL",     "GRANT",     "GROUP",      "HAVING",     "IDENTIFIED", "IMMEDIATE", "IN",         "INCREMENT",
        "INDEX",    "INITIAL",   "INNER",      "INSERT",     "INTEGER",    "INTERSECT", "INTERVAL",   "INTO",
        "IS",       "JOIN",      "LEFT",       "LEVEL",      "LIKE",       "LOCK",      "LONG",       "MAXEXTENTS",
        "MINUS",    "MLSLABEL",  "MODE",       "MODIFY",     "NATURAL",    "NOAUDIT",   "NOCOMPRESS", "NOT",
        "NOWAIT",   "NULL",      "NULLS",      "NUMBER",     "OF",         "OFFLINE",   "ON",         "ONLINE",
        "OPTION",   "OR",        "ORDER",      "OUTER",      "PCTFREE",    "PRIMARY",   "PRIOR",      "PRIVILEGES",
        "PUBLIC",   "RAW",       "REFERENCES", "RENAME",     "RESOURCE",   "REVOKE",    "RIGHT",      "ROW",
        "ROWID",    "ROWNUM",    "ROWS",       "SELECT",     "SESSION",    "SET",       "SHARE",      "SIZE",
        "SMALLINT", "START",     "SUCCESSFUL", "SYNONYM",    "SYSDATE",    "TABLE",     "THEN",       "TIMESTAMP",
        "TO",       "TRIGGER",   "UID",        "UNION",      "UNIQUE",     "UPDATE",    "USER",       "USING",
        "VALIDATE", "VALUES",    "VARCHAR",    "VARCHAR2",   "VIEW",       "WHEN",      "WHENEVER",   "WHERE",
        "WITH"};
    return std::find(kWords.begin(), kWords.end(), word) != kWords.end();
}

} // namespace

// Compares with the alias only, in exact case, so the name must already be in the upper-case form
// the scope holds. The walk outward lets a nested query name the tables of the blocks around it.
bool SqlRewriter::isTableName(const Scope& scope, const std::string& name)
{
    for (const Scope* s = &scope; s != nullptr; s = s->outer) {
        for (const ScopeTable& table : s->tables) {
            if (table.alias == name)
                return true;
        }
    }
    return false;
}

// WITH names of enclosing blocks count too, so a nested query can refer to one declared further
// out.
bool Scope::isCte(const std::string& name) const
{
    for (const Scope* scope = this; scope != nullptr; scope = scope->outer) {
        if (std::find(scope->ctes.begin(), scope->ctes.end(), name) != scope->ctes.end())
            return true;
    }
    return false;
}

// Only references and a view of the text are kept, so the context, statement text, tokens and
// result must outlive the rewriter.
SqlRewriter::SqlRewriter(const TranslationContext& context, std::string_view sql, const std::vector<SqlToken>& tokens,
                         Translation& result)
    : context_(context), sql_(sql), tokens_(tokens), result_(result)
{
}

bool SqlRewriter::isKeyword(std::string_view word)
{
    return isKeywordWord(word);
}

int SqlRewriter::offsetOf(const SqlNode& node) const
{
    // A synthetic group stands where its first node came from.
    const SqlNode* at = &node;
    while (at->token < 0 && at->kind == SqlNode::Kind::Group && !at->children.empty())
        at = &at->children.front();
    // A node without a usable token reports offset 0, the start of the statement, rather than
    // indexing outside tokens_.
    if (at->token >= 0 && static_cast<std::size_t>(at->token) < tokens_.size())
        return static_cast<int>(tokens_[static_cast<std::size_t>(at->token)].offset);
    return 0;
}

// The schema prefix stays outside the quoted part, so its dot separates schema and name instead of
// belonging to the name.
std::string SqlRewriter::storedReference(const std::string& stored) const
{
    return unqualified_ ? SqlEmitter::quoted(stored) : "sys." + SqlEmitter::quoted(stored);
}

// The positions must be ascending and inside the list. N separators give N + 1 parts, some
// possibly empty, and no separators give the whole list as one part. The nodes are moved out, so
// the caller must not read the old list afterwards.
std::vector<NodeList> SqlRewriter::split(NodeList&& list, const std::vector<std::size_t>& at)
{
    std::vector<NodeList> parts;
    std::size_t begin = 0;
    for (const std::size_t index : at) {
        parts.emplace_back(std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(begin)),
                           std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(index)));
        begin = index + 1;
    }
    parts.emplace_back(std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(begin)),
                       std::make_move_iterator(list.end()));
    return parts;
}

// Commas inside parentheses belong to the children of a group and are not seen: f(a, b), c is the
// nodes f, group, comma, c and yields only position 2.
std::vector<std::size_t> SqlRewriter::commas(const NodeList& list) const
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (isSymbol(list[i], ","))
            at.push_back(i);
    }
    return at;
}

// The new commas are generated text, not tokens, so commas() does not find them in the joined
// list.
NodeList SqlRewriter::joinWithCommas(std::vector<NodeList>&& parts)
{
    NodeList out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out.push_back(SqlNode::makeText(",", -1));
        for (auto& node : parts[i])
            out.push_back(std::move(node));
    }
    return out;
}

std::string SqlRewriter::expressionName(const NodeList& nodes) const
{
    std::string name;
    for (const SqlNode& node : nodes)
        appendExpressionName(node, name);
    return name;
}

void SqlRewriter::appendExpressionName(const SqlNode& node, std::string& name) const
{
    if (node.kind == SqlNode::Kind::Group) {
        name += '(';
        for (const SqlNode& child : node.children)
            appendExpressionName(child, name);
        name += ')';
        return;
    }
    // Generated nodes add nothing to the name, so it has to be taken before rewriting replaces the
    // original tokens.
    if (node.kind == SqlNode::Kind::Text || node.token < 0)
        return;
    const SqlToken& t = tokens_[static_cast<std::size_t>(node.token)];
    // Reading the statement text rather than the token's value keeps the quotes and case of a
    // quoted identifier. Everything else is upper-cased, literals included: nvl(a, 'x') becomes
    // NVL(A,'X').
    const std::string_view original = sql_.substr(t.offset, t.length);
    if (t.kind == TokenKind::QuotedIdentifier) {
        name.append(original);
        return;
    }
    for (const char ch : original)
        name += ascii::toUpper(ch);
}

std::optional<OracleType> SqlRewriter::infer(const NodeList& item, const Scope& scope)
{
    TypeInference inference(
        [&](const std::optional<std::string>& qualifier, const std::string& column) -> std::optional<OracleType> {
            // The nearest block that knows the column wins, and outer blocks are tried after it,
            // so correlated columns get a type as well.
            for (const Scope* s = &scope; s != nullptr; s = s->outer) {
                for (const auto& table : s->tables) {
                    // A derived table has no stored name to ask the catalog about, so it is passed
                    // over.
                    if (table.stored.empty() || (qualifier && table.alias != *qualifier))
                        continue;
                    if (auto type = context_.catalog->columnType(table.stored, column))
                        return type;
                }
            }
            return std::nullopt;
        },
        context_.maxBytesPerChar);
    return inference.infer(item, tokens_);
}

} // namespace oraemu
