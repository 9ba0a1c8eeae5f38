#include "oraemu/sql/SqlRewriter.h"

#include "foundation/util/Fnv1a.h"
#include "oraemu/Ascii.h"
#include "oraemu/sql/TypeInference.h"
#include "oraemu/values/OracleDateTime.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace oraemu {

namespace {

/// Oracle reserved words and the keywords the rewriter steers by; none of them is an identifier.
bool isKeywordWord(std::string_view word)
{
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

bool isJoinWord(std::string_view word)
{
    return word == "JOIN" || word == "INNER" || word == "LEFT" || word == "RIGHT" || word == "FULL" ||
           word == "CROSS" || word == "NATURAL" || word == "OUTER";
}

bool isClauseWord(std::string_view word)
{
    return word == "FROM" || word == "WHERE" || word == "GROUP" || word == "HAVING" || word == "ORDER" ||
           word == "CONNECT" || word == "START" || word == "FOR" || word == "UNION" || word == "INTERSECT" ||
           word == "MINUS";
}

/// One Oracle function the rewriter knows: its SQLite name and argument counts.
struct FunctionSpec {
    std::string_view oracle;
    std::string_view sqlite;
    int minArgs;
    int maxArgs;
};

constexpr FunctionSpec kFunctions[] = {
    {"AVG", "avg", 1, 1},
    {"BITAND", "ora_bitand", 2, 2},
    {"COALESCE", "coalesce", 2, 255},
    {"COUNT", "count", 1, 1},
    {"DECODE", "", 3, 255},
    {"FLOOR", "ora_floor", 1, 1},
    {"HEXTORAW", "ora_hextoraw", 1, 1},
    // SQLite's max and min of two or more arguments are scalar and give NULL when one is NULL, as these do.
    {"GREATEST", "max", 2, 255},
    {"INSTR", "ora_instr", 2, 4},
    {"LEAST", "min", 2, 255},
    {"LENGTH", "ora_length", 1, 1},
    {"LOWER", "ora_lower", 1, 1},
    {"LTRIM", "ora_ltrim", 1, 2},
    {"MAX", "max", 1, 1},
    {"MIN", "min", 1, 1},
    {"MOD", "ora_mod", 2, 2},
    {"NUMTODSINTERVAL", "ora_numtodsinterval", 2, 2},
    {"NUMTOYMINTERVAL", "ora_numtoyminterval", 2, 2},
    {"NLS_CHARSET_DECL_LEN", "ora_nls_charset_decl_len", 2, 2},
    {"NLS_CHARSET_ID", "ora_nls_charset_id", 1, 1},
    {"NLS_CHARSET_NAME", "ora_nls_charset_name", 1, 1},
    {"NVL", "coalesce", 2, 2},
    {"NVL2", "", 3, 3},
    {"REPLACE", "ora_replace", 2, 3},
    {"RTRIM", "ora_rtrim", 1, 2},
    {"SIGN", "ora_sign", 1, 1},
    {"SUBSTR", "ora_substr", 2, 3},
    {"SUM", "sum", 1, 1},
    {"TO_CHAR", "ora_to_char", 1, 2},
    {"TO_DATE", "ora_to_date", 1, 3},
    {"TO_NUMBER", "ora_to_number", 1, 2},
    {"TO_TIMESTAMP", "ora_to_timestamp", 1, 2},
    {"TRUNC", "ora_trunc", 1, 2},
    {"TZ_OFFSET", "ora_tz_offset", 1, 1},
    {"UPPER", "ora_upper", 1, 1},
};

const FunctionSpec* findFunction(std::string_view name)
{
    for (const auto& spec : kFunctions) {
        if (spec.oracle == name)
            return &spec;
    }
    return nullptr;
}

/// Pseudo-columns that become calls: SYSDATE, USER ...
struct PseudoColumn {
    std::string_view word;
    std::string_view call;
    int typeCode;
};

constexpr PseudoColumn kPseudoColumns[] = {
    {"SYSDATE", "ora_sysdate()", typecode::kDate},
    {"SYSTIMESTAMP", "ora_systimestamp()", typecode::kTimestampTz},
    {"USER", "ora_user()", typecode::kVarchar2},
    {"UID", "ora_uid()", typecode::kNumber},
    {"DBTIMEZONE", "ora_dbtimezone()", typecode::kVarchar2},
    {"SESSIONTIMEZONE", "ora_sessiontimezone()", typecode::kVarchar2},
};

const PseudoColumn* findPseudoColumn(std::string_view word)
{
    for (const auto& pseudo : kPseudoColumns) {
        if (pseudo.word == word)
            return &pseudo;
    }
    return nullptr;
}

/// A stable small number for a stored table, the object part of its row ids.
std::uint32_t objectNumber(const std::string& stored)
{
    orvo::util::Fnv1a32 hash;
    for (const char ch : stored)
        hash.mix(static_cast<unsigned char>(ch));
    return (hash.value() % 999983U) + 1;
}

} // namespace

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

bool Scope::isCte(const std::string& name) const
{
    for (const Scope* scope = this; scope != nullptr; scope = scope->outer) {
        if (std::find(scope->ctes.begin(), scope->ctes.end(), name) != scope->ctes.end())
            return true;
    }
    return false;
}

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
    if (at->token >= 0 && static_cast<std::size_t>(at->token) < tokens_.size())
        return static_cast<int>(tokens_[static_cast<std::size_t>(at->token)].offset);
    return 0;
}

std::string SqlRewriter::storedReference(const std::string& stored) const
{
    return unqualified_ ? SqlEmitter::quoted(stored) : "sys." + SqlEmitter::quoted(stored);
}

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

std::vector<std::size_t> SqlRewriter::commas(const NodeList& list) const
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (isSymbol(list[i], ","))
            at.push_back(i);
    }
    return at;
}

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
    if (node.kind == SqlNode::Kind::Text || node.token < 0)
        return;
    const SqlToken& t = tokens_[static_cast<std::size_t>(node.token)];
    const std::string_view original = sql_.substr(t.offset, t.length);
    if (t.kind == TokenKind::QuotedIdentifier) {
        name.append(original);
        return;
    }
    for (const char ch : original)
        name += ascii::toUpper(ch);
}

// Queries ----------------------------------------------------------------------------------------

void SqlRewriter::processQuery(NodeList& list, std::size_t start, const Scope* outer, std::vector<SelectItem>* items)
{
    Scope cteScope;
    cteScope.outer = outer;
    const bool compoundBranch = compoundBranch_;
    std::size_t i = start;
    if (i < list.size() && isWord(list[i], "WITH")) {
        ++i;
        if (i < list.size() && isWord(list[i], "RECURSIVE"))
            fail(ora::kMissingKeyword, list[i]);
        for (;;) {
            if (i >= list.size() || !isName(list[i]))
                failAt(ora::kMissingExpression, list, i);
            cteScope.ctes.push_back(nameOf(list[i]));
            ++i;
            if (i < list.size() && list[i].kind == SqlNode::Kind::Group && !isQueryGroup(list[i]))
                ++i; // column list
            if (i >= list.size() || !isWord(list[i], "AS"))
                failAt(ora::kMissingKeyword, list, i);
            ++i;
            if (i >= list.size() || !isQueryGroup(list[i]))
                failAt(ora::kMissingLeftParenthesis, list, i);
            processQuery(list[i].children, 0, &cteScope, nullptr);
            ++i;
            if (i < list.size() && isSymbol(list[i], ",")) {
                ++i;
                continue;
            }
            break;
        }
        outer = &cteScope;
    }
    // Each branch is rewritten in a list of its own and then moved to the result: a long compound costs what its
    // branches cost.
    NodeList out(std::make_move_iterator(list.begin()),
                 std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(i)));
    const auto isSetOperator = [&](const SqlNode& node) {
        return isWord(node, "UNION") || isWord(node, "INTERSECT") || isWord(node, "MINUS");
    };
    bool firstBranch = true;
    std::size_t branches = 0;
    std::vector<SelectItem> branchItems;
    while (i < list.size()) {
        std::size_t end = i;
        // A branch runs to the next set operator at this level.
        while (end < list.size() && !isSetOperator(list[end]))
            ++end;
        if (++branches > kMaxCompoundBranches)
            fail(ora::kOutOfSharedMemory, list[i]);
        if (end == i)
            fail(ora::kMissingExpression, list[i]);
        NodeList branch(std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(i)),
                        std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(end)));
        std::vector<SelectItem>* target = items == nullptr ? nullptr : (firstBranch ? items : &branchItems);
        branchItems.clear();
        if (isQueryGroup(branch.front())) {
            // SQLite takes no parentheses around a branch: select from it instead.
            SqlNode group = std::move(branch.front());
            processQuery(group.children, 0, outer, target);
            branch.front() = SqlNode::makeText("SELECT * FROM", group.token);
            branch.insert(branch.begin() + 1, std::move(group));
            processRange(branch, 2, branch.size(), [&](NodeList& rest) {
                if (!rest.empty() && isWord(rest.front(), "ORDER"))
                    processExpression(rest, Scope{});
                else if (!rest.empty())
                    fail(ora::kNotProperlyEnded, rest.front());
            });
        } else if (isWord(branch.front(), "SELECT")) {
            compoundBranch_ = !firstBranch;
            processBlock(branch, 0, branch.size(), outer, target);
            compoundBranch_ = compoundBranch;
        } else {
            fail(ora::kMissingExpression, branch.front());
        }
        if (!firstBranch && items != nullptr) {
            if (branchItems.size() == items->size()) {
                // A column takes its type from the first branch that says more than a bare NULL.
                for (std::size_t k = 0; k < items->size(); ++k) {
                    auto& type = (*items)[k].type;
                    const auto& other = branchItems[k].type;
                    if (type && type->code == typecode::kVarchar2 && type->size == 0 && other)
                        type = other;
                    else if (type && other && type->isCharacter() && other->isCharacter())
                        type->size = std::max(type->size, other->size);
                }
            }
        }
        firstBranch = false;
        out.insert(out.end(), std::make_move_iterator(branch.begin()), std::make_move_iterator(branch.end()));
        i = end;
        if (i < list.size()) {
            if (isWord(list[i], "MINUS"))
                list[i] = SqlNode::makeText("EXCEPT", list[i].token);
            out.push_back(std::move(list[i++]));
            if (i < list.size() && isWord(list[i], "ALL"))
                out.push_back(std::move(list[i++]));
            if (i >= list.size())
                failAtEnd(ora::kMissingExpression);
        }
    }
    if (firstBranch)
        failAtEnd(ora::kMissingExpression);
    list = std::move(out);
}

std::size_t SqlRewriter::processBlock(NodeList& list, std::size_t begin, std::size_t end, const Scope* outer,
                                      std::vector<SelectItem>* items)
{
    // Split the block into its clauses, each a list of its own.
    struct Clause {
        NodeList keyword;
        NodeList body;
    };
    NodeList head;
    head.push_back(std::move(list[begin]));
    std::size_t i = begin + 1;
    if (i < end && (isWord(list[i], "DISTINCT") || isWord(list[i], "UNIQUE") || isWord(list[i], "ALL"))) {
        if (isWord(list[i], "UNIQUE"))
            list[i] = SqlNode::makeText("DISTINCT", list[i].token);
        head.push_back(std::move(list[i]));
        ++i;
    }
    NodeList selectList;
    while (i < end && !(isAnyWord(list[i]) && isClauseWord(token(list[i])->value)))
        selectList.push_back(std::move(list[i++]));
    if (selectList.empty())
        failAt(ora::kMissingExpression, list, i < end ? i : list.size());
    std::vector<Clause> clauses;
    while (i < end) {
        Clause clause;
        clause.keyword.push_back(std::move(list[i++]));
        const std::string word = token(clause.keyword.front())->value;
        if ((word == "GROUP" || word == "ORDER" || word == "CONNECT") && i < end && isWord(list[i], "BY"))
            clause.keyword.push_back(std::move(list[i++]));
        else if (word == "START" && i < end && isWord(list[i], "WITH"))
            clause.keyword.push_back(std::move(list[i++]));
        while (i < end && !(isAnyWord(list[i]) && isClauseWord(token(list[i])->value)))
            clause.body.push_back(std::move(list[i++]));
        clauses.push_back(std::move(clause));
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(begin), list.begin() + static_cast<std::ptrdiff_t>(end));

    Scope scope;
    scope.outer = outer;
    Clause* fromClause = nullptr;
    Clause* whereClause = nullptr;
    for (auto& clause : clauses) {
        if (isWord(clause.keyword.front(), "FROM"))
            fromClause = &clause;
        else if (isWord(clause.keyword.front(), "WHERE"))
            whereClause = &clause;
    }
    if (fromClause != nullptr) {
        if (fromClause->body.empty())
            failAtEnd(903);
        if (whereClause == nullptr || !processOuterJoins(fromClause->body, whereClause->body, scope))
            processFrom(fromClause->body, scope);
        if (whereClause != nullptr && whereClause->body.empty())
            whereClause->keyword.clear();
    }
    // The position of a select item that is the pseudo-column USER, for the ORDER BY of a compound query.
    std::size_t userPosition = 0;
    if (compoundBranch_) {
        std::size_t position = 1;
        std::size_t start = 0;
        for (std::size_t k = 0; k <= selectList.size(); ++k) {
            if (k < selectList.size() && !isSymbol(selectList[k], ","))
                continue;
            const std::size_t size = k - start;
            if (userPosition == 0 && size >= 1 && isWord(selectList[start], "USER") &&
                (size == 1 || (size == 2 && isName(selectList[start + 1])) ||
                 (size == 3 && isWord(selectList[start + 1], "AS"))))
                userPosition = position;
            ++position;
            start = k + 1;
        }
    }
    processSelectList(selectList, scope, items);
    for (auto& clause : clauses) {
        if (clause.keyword.empty())
            continue;
        const SqlNode& keyword = clause.keyword.front();
        if (isWord(keyword, "FROM"))
            continue;
        if (compoundBranch_ && isWord(keyword, "ORDER")) {
            processCompoundOrder(clause.body, userPosition);
            if (clause.body.empty()) {
                clause.keyword.clear();
                continue;
            }
        }
        if (isWord(keyword, "FOR")) {
            // Row locks have no meaning here: FOR UPDATE is dropped.
            clause.keyword.clear();
            clause.body.clear();
            continue;
        }
        if (isWord(keyword, "CONNECT") || isWord(keyword, "START"))
            fail(ora::kInvalidSqlStatement, keyword);
        processExpression(clause.body, scope);
    }

    NodeList out = std::move(head);
    for (auto& node : selectList)
        out.push_back(std::move(node));
    for (auto& clause : clauses) {
        for (auto& node : clause.keyword)
            out.push_back(std::move(node));
        for (auto& node : clause.body)
            out.push_back(std::move(node));
    }
    const std::size_t size = out.size();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(begin), std::make_move_iterator(out.begin()),
                std::make_move_iterator(out.end()));
    return begin + size;
}

void SqlRewriter::processSelectList(NodeList& list, Scope& scope, std::vector<SelectItem>* items)
{
    auto parts = split(std::move(list), commas(list));
    for (auto& part : parts) {
        if (part.empty())
            failAtEnd(ora::kMissingExpression);
        SelectItem item;
        // A trailing name after a complete expression (optionally after AS) is the alias.
        std::optional<SqlNode> alias;
        // INTERVAL is no reserved word: after AS it names a column (the partitioned tables' INTERVAL).
        const bool intervalAlias =
            part.size() >= 3 && isWord(part.back(), "INTERVAL") && isWord(part[part.size() - 2], "AS");
        if (part.size() >= 2 && (isName(part.back()) || intervalAlias)) {
            const SqlNode& before = part[part.size() - 2];
            const bool operatorBefore = token(before) != nullptr && token(before)->kind == TokenKind::Symbol;
            if (isWord(before, "AS") ||
                (!operatorBefore && !isWord(before, "PRIOR") && !isWord(before, "DISTINCT") && !isWord(before, "AT"))) {
                alias = std::move(part.back());
                part.pop_back();
                if (isWord(part.back(), "AS"))
                    part.pop_back();
            }
        }
        const bool star = isSymbol(part.back(), "*") && (part.size() == 1 || isSymbol(part[part.size() - 2], "."));
        if (alias) {
            item.name = nameOf(*alias);
        } else if (star) {
            item.star = true;
        } else {
            bool columnReference = isName(part.front()) && part.size() % 2 == 1;
            for (std::size_t k = 1; columnReference && k < part.size(); k += 2)
                columnReference = isSymbol(part[k], ".") && k + 1 < part.size() && isName(part[k + 1]);
            item.name = columnReference ? nameOf(part.back()) : expressionName(part);
        }
        if (items != nullptr && !star) {
            // A plain column reference remembers its table, for the types kept in the catalog.
            if (part.size() == 1 && isName(part[0]) && !findPseudoColumn(nameOf(part[0]))) {
                for (const auto& table : scope.tables) {
                    if (!table.stored.empty() && context_.catalog->columnType(table.stored, nameOf(part[0]))) {
                        item.table = table.stored;
                        item.column = nameOf(part[0]);
                        break;
                    }
                }
            } else if (part.size() == 3 && isName(part[0]) && isSymbol(part[1], ".") && isName(part[2])) {
                for (const auto& table : scope.tables) {
                    if (table.alias == nameOf(part[0]) && !table.stored.empty()) {
                        item.table = table.stored;
                        item.column = nameOf(part[2]);
                    }
                }
            }
            item.type = infer(part, scope);
        }
        processExpression(part, scope);
        if (!star)
            part.push_back(SqlNode::makeText("AS " + SqlEmitter::quoted(item.name), alias ? alias->token : -1));
        if (items != nullptr)
            items->push_back(std::move(item));
    }
    list = joinWithCommas(std::move(parts));
}

void SqlRewriter::processFrom(NodeList& list, Scope& scope)
{
    auto parts = split(std::move(list), commas(list));
    for (auto& part : parts) {
        if (part.empty())
            failAtEnd(903);
        processFromItem(part, scope);
    }
    list = joinWithCommas(std::move(parts));
}

void SqlRewriter::processFromItem(NodeList& list, Scope& scope)
{
    std::size_t i = processTableReference(list, 0, scope, ObjectAccess::Select);
    while (i < list.size()) {
        if (!isAnyWord(list[i]) || !isJoinWord(token(list[i])->value))
            fail(ora::kNotProperlyEnded, list[i]);
        while (i < list.size() && isAnyWord(list[i]) && isJoinWord(token(list[i])->value) && !isWord(list[i], "JOIN"))
            ++i;
        if (i >= list.size() || !isWord(list[i], "JOIN"))
            failAt(ora::kMissingKeyword, list, i);
        ++i;
        if (i >= list.size())
            failAtEnd(903);
        i = processTableReference(list, i, scope, ObjectAccess::Select);
        if (i < list.size() && isWord(list[i], "ON")) {
            ++i;
            std::size_t end = i;
            while (end < list.size() && !(isAnyWord(list[end]) && isJoinWord(token(list[end])->value)))
                ++end;
            i = processRange(list, i, end, [&](NodeList& condition) { processExpression(condition, scope); });
        } else if (i < list.size() && isWord(list[i], "USING")) {
            i += 2;
        }
    }
}

std::vector<NodeList> SqlRewriter::conjuncts(NodeList&& condition) const
{
    std::vector<std::size_t> at;
    bool between = false;
    for (std::size_t k = 0; k < condition.size(); ++k) {
        if (isWord(condition[k], "OR"))
            return {std::move(condition)};
        if (isWord(condition[k], "BETWEEN"))
            between = true;
        else if (isWord(condition[k], "AND")) {
            if (between)
                between = false;
            else
                at.push_back(k);
        }
    }
    return split(std::move(condition), at);
}

std::optional<std::string> SqlRewriter::itemAlias(const NodeList& item) const
{
    for (const SqlNode& node : item) {
        if (isAnyWord(node) && isJoinWord(token(node)->value))
            return std::nullopt;
    }
    if (item.empty() || !isName(item.back()))
        return std::nullopt;
    return nameOf(item.back());
}

void SqlRewriter::collectQualifiers(const NodeList& nodes, std::vector<std::string>& out) const
{
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        if (nodes[k].kind == SqlNode::Kind::Group) {
            if (!startsQuery(nodes[k].children))
                collectQualifiers(nodes[k].children, out);
            continue;
        }
        if (isName(nodes[k]) && k + 1 < nodes.size() && isSymbol(nodes[k + 1], ".") &&
            (k == 0 || !isSymbol(nodes[k - 1], ".")))
            out.push_back(nameOf(nodes[k]));
    }
}

bool SqlRewriter::processOuterJoins(NodeList& from, NodeList& where, Scope& scope)
{
    if (std::none_of(where.begin(), where.end(), [&](const SqlNode& node) { return isOuterMarker(node); }))
        return false;
    const auto separators = commas(from);
    std::vector<NodeList> items = split(std::move(from), separators);
    std::vector<std::optional<std::string>> aliases;
    for (const NodeList& item : items) {
        if (item.empty())
            failAtEnd(903);
        aliases.push_back(itemAlias(item));
    }
    const auto indexOf = [&](const std::string& alias) -> std::optional<std::size_t> {
        for (std::size_t k = 0; k < aliases.size(); ++k) {
            if (aliases[k] == alias)
                return k;
        }
        return std::nullopt;
    };
    struct Join {
        bool outer = false;
        std::vector<NodeList> on;
        std::vector<std::size_t> needs;
        int firstMarker = -1;
    };
    std::vector<Join> joins(items.size());
    std::vector<NodeList> kept;
    for (NodeList& conjunct : conjuncts(std::move(where))) {
        for (const SqlNode& node : conjunct) {
            if (isWord(node, "OR"))
                throw OraError(ora::kOuterJoinWithOr, {}, offsetOf(node));
        }
        std::optional<std::size_t> target;
        int markerOffset = -1;
        for (std::size_t k = 0; k < conjunct.size(); ++k) {
            if (!isOuterMarker(conjunct[k]))
                continue;
            // The marker follows the column of the outer-joined table: "t.c (+)".
            if (k < 3 || !isName(conjunct[k - 1]) || !isSymbol(conjunct[k - 2], ".") || !isName(conjunct[k - 3]))
                fail(ora::kOuterJoinOnCorrelation, conjunct[k]);
            const auto index = indexOf(nameOf(conjunct[k - 3]));
            if (!index)
                fail(ora::kOuterJoinOnCorrelation, conjunct[k]);
            if (target && *target != *index)
                fail(ora::kOuterJoinOneTable, conjunct[k]);
            target = index;
            if (markerOffset < 0)
                markerOffset = offsetOf(conjunct[k]);
        }
        if (!target) {
            kept.push_back(std::move(conjunct));
            continue;
        }
        conjunct.erase(
            std::remove_if(conjunct.begin(), conjunct.end(), [&](const SqlNode& node) { return isOuterMarker(node); }),
            conjunct.end());
        std::vector<std::string> named;
        collectQualifiers(conjunct, named);
        Join& join = joins[*target];
        for (const std::string& alias : named) {
            const auto index = indexOf(alias);
            if (index && *index != *target &&
                std::find(join.needs.begin(), join.needs.end(), *index) == join.needs.end())
                join.needs.push_back(*index);
        }
        join.outer = true;
        if (join.firstMarker < 0)
            join.firstMarker = markerOffset;
        join.on.push_back(std::move(conjunct));
    }
    // Inner tables first, in their order; then each outer table once every table its ON names is placed.
    std::vector<std::size_t> order;
    std::vector<bool> placed(items.size(), false);
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (!joins[k].outer) {
            order.push_back(k);
            placed[k] = true;
        }
    }
    while (order.size() < items.size()) {
        bool progress = false;
        for (std::size_t k = 0; k < items.size() && !progress; ++k) {
            if (placed[k] || order.empty())
                continue;
            if (std::all_of(joins[k].needs.begin(), joins[k].needs.end(), [&](std::size_t n) { return placed[n]; })) {
                order.push_back(k);
                placed[k] = true;
                progress = true;
            }
        }
        if (!progress) {
            for (std::size_t k = 0; k < items.size(); ++k) {
                if (!placed[k])
                    throw OraError(ora::kOuterJoinEachOther, {}, joins[k].firstMarker);
            }
        }
    }
    NodeList out;
    for (const std::size_t k : order) {
        NodeList& item = items[k];
        if (joins[k].outer)
            out.push_back(SqlNode::makeText("LEFT JOIN", -1));
        else if (!out.empty())
            out.push_back(SqlNode::makeText(",", -1));
        processFromItem(item, scope);
        for (SqlNode& node : item)
            out.push_back(std::move(node));
        if (!joins[k].outer)
            continue;
        out.push_back(SqlNode::makeText("ON", -1));
        bool first = true;
        for (NodeList& condition : joins[k].on) {
            if (!first)
                out.push_back(SqlNode::makeText("AND", -1));
            first = false;
            processExpression(condition, scope);
            out.push_back(SqlNode::makeGroup(std::move(condition)));
        }
    }
    from = std::move(out);
    NodeList rest;
    for (NodeList& condition : kept) {
        if (!rest.empty())
            rest.push_back(SqlNode::makeText("AND", -1));
        rest.push_back(SqlNode::makeGroup(std::move(condition)));
    }
    where = std::move(rest);
    return true;
}

void SqlRewriter::processCompoundOrder(NodeList& body, std::size_t userPosition)
{
    const auto separators = commas(body);
    std::vector<NodeList> terms = split(std::move(body), separators);
    std::vector<NodeList> kept;
    for (NodeList& term : terms) {
        const bool user =
            !term.empty() && isWord(term.front(), "USER") &&
            (term.size() == 1 || isWord(term[1], "ASC") || isWord(term[1], "DESC") || isWord(term[1], "NULLS"));
        if (!user) {
            kept.push_back(std::move(term));
            continue;
        }
        // A constant orders nothing; SQLite takes only result columns after a set operator.
        if (userPosition != 0) {
            term.front() = SqlNode::makeText(std::to_string(userPosition), term.front().token, true);
            kept.push_back(std::move(term));
        }
    }
    body = kept.empty() ? NodeList() : joinWithCommas(std::move(kept));
}

std::size_t SqlRewriter::processTableReference(NodeList& list, std::size_t at, Scope& scope, ObjectAccess access)
{
    std::size_t i = at;
    ScopeTable entry;
    if (list[i].kind == SqlNode::Kind::Group) {
        if (isQueryGroup(list[i]))
            processQuery(list[i].children, 0, scope.outer, nullptr);
        else
            processFromItem(list[i].children, scope);
        ++i;
    } else {
        if (!isName(list[i]))
            fail(903, list[i]);
        const std::size_t nameStart = i;
        std::optional<std::string> schema;
        std::string name = nameOf(list[i]);
        ++i;
        if (i + 1 < list.size() && isSymbol(list[i], ".") && isName(list[i + 1])) {
            schema = name;
            name = nameOf(list[i + 1]);
            i += 2;
        }
        if (i < list.size() && isSymbol(list[i], "@"))
            fail(ora::kRemoteDatabase, list[i]);
        if (!schema && scope.isCte(name)) {
            entry.alias = name;
            list[nameStart] = SqlNode::makeText(SqlEmitter::quoted(name), list[nameStart].token, true);
        } else {
            ResolvedObject object;
            try {
                object = context_.catalog->resolve(schema, name, access);
            } catch (OraError& error) {
                error.setOffset(offsetOf(list[nameStart]));
                throw;
            }
            const int origin = list[nameStart].token;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(nameStart),
                       list.begin() + static_cast<std::ptrdiff_t>(i));
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(nameStart),
                        SqlNode::makeText(storedReference(object.storedName), origin, true));
            i = nameStart + 1;
            entry.alias = object.name;
            entry.stored = object.storedName;
            if (access == ObjectAccess::Insert) {
                // SQLite's INSERT takes no table alias: the one Oracle allows is dropped.
                if (i < list.size() && isName(list[i]))
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                scope.tables.push_back(entry);
                return i;
            }
            const bool hasAlias = i < list.size() && (isName(list[i]) || isWord(list[i], "AS"));
            if (!hasAlias) {
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(i),
                            SqlNode::makeText("AS " + SqlEmitter::quoted(name), -1));
                ++i;
                scope.tables.push_back(entry);
                return i;
            }
        }
    }
    if (i < list.size() && isWord(list[i], "AS"))
        ++i;
    if (i < list.size() && isName(list[i])) {
        entry.alias = nameOf(list[i]);
        ++i;
    }
    scope.tables.push_back(entry);
    return i;
}

// Expressions ------------------------------------------------------------------------------------

int SqlRewriter::sourceTypeCode(const NodeList& operand, const Scope& scope)
{
    const auto type = infer(operand, scope);
    return type ? type->code : 0;
}

void SqlRewriter::rewriteAtLocal(NodeList& list, const Scope& scope)
{
    for (std::size_t k = 1; k + 1 < list.size(); ++k) {
        if (!isWord(list[k], "AT") || !isWord(list[k + 1], "LOCAL"))
            continue;
        // The primary before AT: a name (qualified), a call, a group, a literal or a DATE or TIMESTAMP literal.
        std::size_t start = k - 1;
        if (list[start].kind == SqlNode::Kind::Group) {
            if (start > 0 && isAnyWord(list[start - 1]) && !isKeyword(nameOf(list[start - 1])))
                --start;
        } else if (const SqlToken* t = token(list[start]); t != nullptr && t->kind == TokenKind::String) {
            if (start > 0 && (isWord(list[start - 1], "TIMESTAMP") || isWord(list[start - 1], "DATE")))
                --start;
        } else if (isName(list[start])) {
            while (start >= 2 && isSymbol(list[start - 1], ".") && isName(list[start - 2]))
                start -= 2;
        } else if (!(list[start].kind == SqlNode::Kind::Text && list[start].operand)) {
            fail(ora::kMissingExpression, list[k]);
        }
        NodeList operand(std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(start)),
                         std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(k)));
        const int code = sourceTypeCode(operand, scope);
        if (code != 0 && !OracleType{code, 0, 0, 0, true}.isDateTime())
            fail(ora::kInconsistentDatatypes, operand.front());
        const int origin = list[k].token;
        operand.push_back(SqlNode::makeText(",", -1));
        operand.push_back(SqlNode::makeText(std::to_string(code), -1, true));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(start),
                   list.begin() + static_cast<std::ptrdiff_t>(k) + 2);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(start), SqlNode::makeText("ora_at_local", origin));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(start) + 1, SqlNode::makeGroup(std::move(operand)));
        k = start + 1;
    }
}

void SqlRewriter::processExpression(NodeList& list, const Scope& scope)
{
    markDatetimeArithmetic(list, scope);
    rewriteAtLocal(list, scope);
    for (std::size_t k = 0; k < list.size(); ++k) {
        SqlNode& node = list[k];
        if (node.kind != SqlNode::Kind::Group)
            continue;
        if (startsQuery(node.children)) {
            processQuery(node.children, 0, &scope, nullptr);
            continue;
        }
        if (k > 0 && isWord(list[k - 1], "CAST") && !(k > 1 && isSymbol(list[k - 2], "."))) {
            // The operand's type decides how a zoned value converts; it is read before the operand is rewritten.
            std::size_t as = 0;
            while (as < node.children.size() && !isWord(node.children[as], "AS"))
                ++as;
            const bool datetime = as + 1 < node.children.size() &&
                                  (isWord(node.children[as + 1], "TIMESTAMP") || isWord(node.children[as + 1], "DATE"));
            if (datetime && as > 0) {
                const NodeList operand(node.children.begin(), node.children.begin() + static_cast<std::ptrdiff_t>(as));
                rewriteCast(list, k - 1, sourceTypeCode(operand, scope));
            }
        }
        if (k > 0 && isWord(list[k - 1], "EXTRACT") && node.children.size() >= 3 && isAnyWord(node.children[0]) &&
            isWord(node.children[1], "FROM")) {
            // EXTRACT(field FROM x) becomes a call with the field's name.
            const std::string field = nameOf(node.children[0]);
            if (field != "YEAR" && field != "MONTH" && field != "DAY" && field != "HOUR" && field != "MINUTE" &&
                field != "SECOND")
                fail(ora::kInvalidExtractField, node.children[0]);
            // A DATE has no time fields to extract (its time of day is read through TO_CHAR).
            if (field == "HOUR" || field == "MINUTE" || field == "SECOND") {
                const NodeList operand(node.children.begin() + 2, node.children.end());
                if (sourceTypeCode(operand, scope) == typecode::kDate)
                    fail(ora::kInvalidExtractField, node.children[0]);
            }
            const int origin = node.children[0].token;
            node.children.erase(node.children.begin(), node.children.begin() + 2);
            node.children.insert(node.children.begin(), SqlNode::makeText(",", -1));
            node.children.insert(node.children.begin(),
                                 SqlNode::makeText(SqlEmitter::stringLiteral(field), origin, true));
            list[k - 1] = SqlNode::makeText("ora_extract", list[k - 1].token);
        }
        if (k > 0 && isWord(list[k - 1], "TO_CHAR") && !(k > 1 && isSymbol(list[k - 2], ".")) &&
            !node.children.empty()) {
            // A TIMESTAMP WITH LOCAL TIME ZONE, held in the database's zone, is shown in the session's.
            const auto separators = commas(node.children);
            const std::size_t end = separators.empty() ? node.children.size() : separators.front();
            const NodeList operand(node.children.begin(), node.children.begin() + static_cast<std::ptrdiff_t>(end));
            if (end > 0 && sourceTypeCode(operand, scope) == typecode::kTimestampLtz) {
                NodeList args(std::make_move_iterator(node.children.begin()),
                              std::make_move_iterator(node.children.begin() + static_cast<std::ptrdiff_t>(end)));
                const std::string code = std::to_string(typecode::kTimestampLtz);
                for (const std::string& extra : {std::string("9"), code, code}) {
                    args.push_back(SqlNode::makeText(",", -1));
                    args.push_back(SqlNode::makeText(extra, -1, true));
                }
                NodeList call;
                call.push_back(SqlNode::makeText("ora_cast_timestamp", -1));
                call.push_back(SqlNode::makeGroup(std::move(args)));
                node.children.erase(node.children.begin(), node.children.begin() + static_cast<std::ptrdiff_t>(end));
                node.children.insert(node.children.begin(), SqlNode::makeGroup(std::move(call)));
            }
        }
        // TRANSLATE(x USING CHAR_CS | NCHAR_CS) converts to the database or national character set.
        const std::size_t size = node.children.size();
        if (k > 0 && isWord(list[k - 1], "TRANSLATE") && size >= 3 && isWord(node.children[size - 2], "USING") &&
            (isWord(node.children[size - 1], "CHAR_CS") || isWord(node.children[size - 1], "NCHAR_CS"))) {
            node.children.resize(size - 2);
            list[k - 1] = SqlNode::makeText("ora_translate_using", list[k - 1].token);
        }
        if (k > 0 && isWord(list[k - 1], "IN")) {
            const auto separators = commas(node.children);
            if (separators.size() >= kMaxListExpressions)
                failAt(ora::kTooManyListExpressions, node.children, separators[kMaxListExpressions - 1] + 1);
        }
        processExpression(node.children, scope);
    }
    rewriteLiterals(list, scope);
    rewriteFunctions(list);
    rewriteOperators(list);
}

void SqlRewriter::rewriteLiterals(NodeList& list, const Scope& scope)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const SqlToken* t = token(list[i]);
        if (t == nullptr)
            continue;
        if (t->kind == TokenKind::String && t->value.empty()) {
            list[i] = SqlNode::makeText("NULL", list[i].token, true);
            continue;
        }
        if (t->kind == TokenKind::Bind) {
            if (result_.binds.find(t->value) == result_.binds.end()) {
                const int number = static_cast<int>(result_.binds.size()) + 1;
                result_.binds.emplace(t->value, number);
            }
            continue;
        }
        if (t->kind != TokenKind::Word)
            continue;
        const bool qualified = i > 0 && isSymbol(list[i - 1], ".");
        const bool called = i + 1 < list.size() && list[i + 1].kind == SqlNode::Kind::Group;
        const SqlToken* next = i + 1 < list.size() ? token(list[i + 1]) : nullptr;
        if ((t->value == "DATE" || t->value == "TIMESTAMP") && next != nullptr && next->kind == TokenKind::String) {
            const auto value = DateTimeValue::parse(next->value);
            if (!value || (t->value == "DATE" && (value->nanos != 0 || value->hasZone)))
                fail(ora::kLiteralMismatch, list[i + 1]);
            const bool date = t->value == "DATE";
            const int code = date ? typecode::kDate : (value->hasZone ? typecode::kTimestampTz : typecode::kTimestamp);
            list[i] = SqlNode::makeText(SqlEmitter::stringLiteral(value->toText(!date)), list[i].token, true, code);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            continue;
        }
        if (t->value == "INTERVAL" && next != nullptr && next->kind == TokenKind::String) {
            std::size_t end = i + 2;
            bool yearMonth = false;
            while (end < list.size() && (list[end].kind == SqlNode::Kind::Group ||
                                         (isAnyWord(list[end]) &&
                                          (token(list[end])->value == "YEAR" || token(list[end])->value == "MONTH" ||
                                           token(list[end])->value == "DAY" || token(list[end])->value == "HOUR" ||
                                           token(list[end])->value == "MINUTE" || token(list[end])->value == "SECOND" ||
                                           token(list[end])->value == "TO")))) {
                if (isWord(list[end], "YEAR") || isWord(list[end], "MONTH"))
                    yearMonth = true;
                ++end;
            }
            std::string text;
            if (yearMonth) {
                const auto value = IntervalYearMonth::parse(next->value);
                if (!value)
                    fail(ora::kLiteralMismatch, list[i + 1]);
                text = value->toText();
            } else {
                const auto value = IntervalDaySecond::parse(next->value);
                if (!value)
                    fail(ora::kLiteralMismatch, list[i + 1]);
                text = value->toText();
            }
            list[i] = SqlNode::makeText(SqlEmitter::stringLiteral(text), list[i].token, true,
                                        yearMonth ? typecode::kIntervalYm : typecode::kIntervalDs);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                       list.begin() + static_cast<std::ptrdiff_t>(end));
            continue;
        }
        if ((t->value == "NEXTVAL" || t->value == "CURRVAL") && qualified && !called && i >= 2 && isName(list[i - 2]) &&
            !isTableName(scope, nameOf(list[i - 2]))) {
            // sequence.NEXTVAL or schema.sequence.NEXTVAL; t.NEXTVAL of a table t in scope stays a column.
            std::size_t start = i - 2;
            std::string owner = context_.currentSchema;
            if (i >= 4 && isSymbol(list[i - 3], ".") && isName(list[i - 4])) {
                owner = nameOf(list[i - 4]);
                start = i - 4;
            }
            const bool draws =
                t->value == "NEXTVAL" && drawnSequences_.insert(owner + "." + nameOf(list[i - 2])).second;
            const std::string call = std::string(draws ? "ora_nextval(" : "ora_currval(") +
                                     SqlEmitter::stringLiteral(owner) + ", " +
                                     SqlEmitter::stringLiteral(nameOf(list[i - 2])) + ")";
            const int origin = list[start].token;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(start),
                       list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(start),
                        SqlNode::makeText(call, origin, true, typecode::kNumber));
            i = start;
            continue;
        }
        if (qualified || called)
            continue;
        if (const PseudoColumn* pseudo = findPseudoColumn(t->value)) {
            list[i] = SqlNode::makeText(std::string(pseudo->call), list[i].token, true, pseudo->typeCode);
            continue;
        }
        if (t->value == "ROWID") {
            // An unqualified row id belongs to the only table of the block; "t.ROWID" names its table.
            const ScopeTable* table = nullptr;
            std::size_t start = i;
            if (i >= 2 && isSymbol(list[i - 1], ".") && isName(list[i - 2])) {
                for (const auto& candidate : scope.tables) {
                    if (candidate.alias == nameOf(list[i - 2]))
                        table = &candidate;
                }
                start = i - 2;
            } else if (scope.tables.size() == 1) {
                table = &scope.tables.front();
            }
            if (table == nullptr || table->stored.empty())
                fail(ora::kInvalidIdentifier, list[i], "\"ROWID\"");
            const std::string call = "ora_rowid(" + std::to_string(objectNumber(table->stored)) + ", " +
                                     SqlEmitter::quoted(table->alias) + ".rowid)";
            const int origin = list[start].token;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(start),
                       list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(start),
                        SqlNode::makeText(call, origin, true, typecode::kRowid));
            i = start;
        }
    }
}

void SqlRewriter::rewriteCast(NodeList& list, std::size_t at, int sourceCode)
{
    // SQLite's CAST to DATE or TIMESTAMP would make a number of the value: those become a call.
    NodeList& inner = list[at + 1].children;
    std::size_t as = 0;
    while (as < inner.size() && !isWord(inner[as], "AS"))
        ++as;
    if (as == 0 || as + 1 >= inner.size())
        return;
    int precision = 0;
    int target = typecode::kTimestamp;
    if (isWord(inner[as + 1], "DATE") && as + 2 == inner.size()) {
        precision = -1;
    } else if (isWord(inner[as + 1], "TIMESTAMP")) {
        precision = 6;
        std::size_t end = as + 2;
        if (end < inner.size() && inner[end].kind == SqlNode::Kind::Group && inner[end].children.size() == 1) {
            const SqlToken* digits = token(inner[end].children[0]);
            if (digits == nullptr || digits->kind != TokenKind::Number)
                fail(ora::kInvalidNumber, inner[end]);
            precision = static_cast<int>(std::strtol(digits->value.c_str(), nullptr, 10));
            if (precision > 9)
                fail(30088, inner[end]); // datetime/interval precision is out of range
            ++end;
        }
        if (end + 3 == inner.size() && isWord(inner[end], "WITH") && isWord(inner[end + 1], "TIME") &&
            isWord(inner[end + 2], "ZONE")) {
            target = typecode::kTimestampTz;
        } else if (end + 4 == inner.size() && isWord(inner[end], "WITH") && isWord(inner[end + 1], "LOCAL") &&
                   isWord(inner[end + 2], "TIME") && isWord(inner[end + 3], "ZONE")) {
            target = typecode::kTimestampLtz;
        } else if (end != inner.size()) {
            fail(ora::kMissingRightParenthesis, inner[end]);
        }
    } else {
        return;
    }
    inner.resize(as);
    inner.push_back(SqlNode::makeText(",", -1));
    inner.push_back(SqlNode::makeText(std::to_string(precision), -1, true));
    if (precision < 0) {
        list[at] = SqlNode::makeText("ora_cast_datetime", list[at].token);
        return;
    }
    inner.push_back(SqlNode::makeText(",", -1));
    inner.push_back(SqlNode::makeText(std::to_string(target), -1, true));
    inner.push_back(SqlNode::makeText(",", -1));
    inner.push_back(SqlNode::makeText(std::to_string(sourceCode), -1, true));
    list[at] = SqlNode::makeText("ora_cast_timestamp", list[at].token);
}

void SqlRewriter::rewriteFunctions(NodeList& list)
{
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (!isAnyWord(list[i]) || list[i + 1].kind != SqlNode::Kind::Group)
            continue;
        const std::string name = nameOf(list[i]);
        if (isKeyword(name) || (i > 0 && isSymbol(list[i - 1], ".")))
            continue;
        if (name == "CAST") {
            rewriteCast(list, i, 0);
            continue;
        }
        const FunctionSpec* spec = findFunction(name);
        if (spec == nullptr)
            fail(ora::kInvalidIdentifier, list[i], "\"" + name + "\"");
        SqlNode& group = list[i + 1];
        const auto separators = commas(group.children);
        const int count = group.children.empty() ? 0 : static_cast<int>(separators.size()) + 1;
        if (count < spec->minArgs || count > spec->maxArgs)
            fail(ora::kInvalidArgumentCount, list[i]);
        const int origin = list[i].token;
        if (name == "DECODE" || name == "NVL2") {
            auto args = split(std::move(group.children), separators);
            NodeList out;
            out.push_back(SqlNode::makeText("CASE", origin));
            const auto wrap = [](NodeList& nodes) { return SqlNode::makeGroup(nodes); };
            if (name == "NVL2") {
                out.push_back(SqlNode::makeText("WHEN", -1));
                out.push_back(wrap(args[0]));
                out.push_back(SqlNode::makeText("IS NOT NULL THEN", -1));
                out.push_back(wrap(args[1]));
                out.push_back(SqlNode::makeText("ELSE", -1));
                out.push_back(wrap(args[2]));
            } else {
                // NULL matches NULL, so each search is compared with IS; only the chosen branch is evaluated.
                std::size_t k = 1;
                for (; k + 1 < args.size(); k += 2) {
                    out.push_back(SqlNode::makeText("WHEN", -1));
                    out.push_back(wrap(args[0]));
                    out.push_back(SqlNode::makeText("IS", -1));
                    out.push_back(wrap(args[k]));
                    out.push_back(SqlNode::makeText("THEN", -1));
                    out.push_back(wrap(args[k + 1]));
                }
                if (k < args.size()) {
                    out.push_back(SqlNode::makeText("ELSE", -1));
                    out.push_back(wrap(args[k]));
                }
            }
            out.push_back(SqlNode::makeText("END", -1));
            SqlNode replacement = SqlNode::makeGroup(std::move(out), -1);
            list[i] = std::move(replacement);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            continue;
        }
        list[i] = SqlNode::makeText(std::string(spec->sqlite), origin);
        ++i;
    }
}

std::size_t SqlRewriter::primaryEnd(const NodeList& list, std::size_t at) const
{
    // Signs and PRIOR go before the operand they apply to.
    while (at < list.size() && (isSymbol(list[at], "+") || isSymbol(list[at], "-") || isWord(list[at], "PRIOR")))
        ++at;
    if (at >= list.size())
        return std::string::npos;
    const SqlNode& node = list[at];
    if (node.kind == SqlNode::Kind::Group)
        return at + 1;
    if (node.kind == SqlNode::Kind::Text) {
        if (node.operand)
            return at + 1;
        // A rewritten call: the SQLite function name (lower case, unlike emitted keywords) and its arguments.
        const bool callee = !node.text.empty() && node.text[0] >= 'a' && node.text[0] <= 'z';
        if (callee && at + 1 < list.size() && list[at + 1].kind == SqlNode::Kind::Group)
            return at + 2;
        return std::string::npos;
    }
    const SqlToken& t = *token(node);
    switch (t.kind) {
    case TokenKind::Number:
    case TokenKind::String:
    case TokenKind::Bind:
        return at + 1;
    case TokenKind::Symbol:
        return std::string::npos;
    case TokenKind::Word:
        if (t.value == "NULL")
            return at + 1;
        if (t.value == "CASE") {
            int depth = 0;
            for (std::size_t k = at; k < list.size(); ++k) {
                if (isWord(list[k], "CASE"))
                    ++depth;
                else if (isWord(list[k], "END") && --depth == 0)
                    return k + 1;
            }
            return std::string::npos;
        }
        if (isKeyword(t.value))
            return std::string::npos;
        [[fallthrough]];
    case TokenKind::QuotedIdentifier: {
        std::size_t k = at + 1;
        while (k + 1 < list.size() && isSymbol(list[k], ".") && (isName(list[k + 1]) || isSymbol(list[k + 1], "*")))
            k += 2;
        if (k < list.size() && list[k].kind == SqlNode::Kind::Group)
            ++k;
        return k;
    }
    case TokenKind::End:
        break;
    }
    return std::string::npos;
}

std::size_t SqlRewriter::rewriteCaseOperators(NodeList& list, std::size_t at)
{
    // A CASE is not a group: its conditions and results stand in the list between its keywords, and the chain
    // around it takes it as one operand, so each part is rewritten on its own (a nested CASE with its part).
    std::size_t segment = at + 1;
    int depth = 0;
    for (std::size_t k = at + 1; k < list.size(); ++k) {
        if (isWord(list[k], "CASE")) {
            ++depth;
            continue;
        }
        const bool end = isWord(list[k], "END");
        if (depth > 0) {
            depth -= end ? 1 : 0;
            continue;
        }
        if (!end && !isWord(list[k], "WHEN") && !isWord(list[k], "THEN") && !isWord(list[k], "ELSE"))
            continue;
        k = processRange(list, segment, k, [&](NodeList& part) { rewriteOperators(part); });
        if (end)
            return k + 1;
        segment = k + 1;
    }
    return list.size();
}

void SqlRewriter::markDatetimeArithmetic(const NodeList& list, const Scope& scope)
{
    const auto isDatetime = [](const std::optional<OracleType>& type) { return type && type->isDateTime(); };
    // A DATE or TIMESTAMP literal is two tokens, read as one operand.
    const auto operandEnd = [&](std::size_t at) {
        std::size_t start = at;
        while (start < list.size() && (isSymbol(list[start], "+") || isSymbol(list[start], "-")))
            ++start;
        if (start + 1 < list.size() && (isWord(list[start], "DATE") || isWord(list[start], "TIMESTAMP"))) {
            const SqlToken* literal = token(list[start + 1]);
            if (literal != nullptr && literal->kind == TokenKind::String)
                return start + 2;
        }
        return primaryEnd(list, at);
    };
    std::size_t i = 0;
    while (i < list.size()) {
        std::size_t end = operandEnd(i);
        if (end == std::string::npos) {
            ++i;
            continue;
        }
        if (end >= list.size() || !isArithmetic(list[end])) {
            i = end;
            continue;
        }
        // The type of the chain so far, one operand at a time: a datetime plus or minus a number stays one.
        bool datetime = isDatetime(infer(
            NodeList(list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(end)),
            scope));
        while (end < list.size() && isArithmetic(list[end])) {
            const std::size_t next = operandEnd(end + 1);
            if (next == std::string::npos)
                break;
            const bool plus = isSymbol(list[end], "+");
            if (plus || isSymbol(list[end], "-")) {
                const bool right = isDatetime(infer(NodeList(list.begin() + static_cast<std::ptrdiff_t>(end + 1),
                                                             list.begin() + static_cast<std::ptrdiff_t>(next)),
                                                    scope));
                if ((datetime || (plus && right)) && list[end].token >= 0)
                    datetimeOperators_.insert(list[end].token);
                datetime = (datetime && !right) || (plus && right && !datetime);
            } else {
                datetime = false;
            }
            end = next;
        }
        i = end;
    }
}

void SqlRewriter::rewriteOperators(NodeList& list)
{
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (isWord(list[k], "CASE"))
            k = rewriteCaseOperators(list, k) - 1;
    }
    // Oracle gives || the precedence of + and -, and divides exactly; SQLite binds || tighter and
    // divides integers. Chains holding either are rebuilt with explicit calls.
    std::size_t i = 0;
    while (i < list.size()) {
        std::size_t end = primaryEnd(list, i);
        if (end == std::string::npos) {
            ++i;
            continue;
        }
        std::vector<std::pair<std::size_t, std::size_t>> operands{{i, end}};
        std::vector<std::size_t> operators;
        bool rewrite = false;
        while (end < list.size() && isArithmetic(list[end])) {
            const std::size_t next = primaryEnd(list, end + 1);
            if (next == std::string::npos)
                break;
            if (isSymbol(list[end], "||") || isSymbol(list[end], "/") || datetimeOperators_.count(list[end].token) != 0)
                rewrite = true;
            operators.push_back(end);
            operands.emplace_back(end + 1, next);
            end = next;
        }
        if (!rewrite) {
            i = end;
            continue;
        }
        // Each + and - nests the chain so far one group deeper, each / the term so far two: a chain that
        // would nest past the limit fails before it is built.
        std::size_t additions = 0;
        std::size_t divisions = 0;
        std::size_t deepestTerm = 0;
        for (const std::size_t op : operators) {
            if (isSymbol(list[op], "/")) {
                deepestTerm = std::max(deepestTerm, 2 * ++divisions);
            } else if (!isSymbol(list[op], "*")) {
                divisions = 0;
                if (!isSymbol(list[op], "||"))
                    ++additions;
            }
        }
        if (std::max(additions, deepestTerm) > static_cast<std::size_t>(SqlTree::kMaxRewrittenNesting))
            fail(ora::kOutOfSharedMemory, list[i]);
        const auto take = [&](std::size_t index) {
            NodeList nodes;
            for (std::size_t k = operands[index].first; k < operands[index].second; ++k)
                nodes.push_back(std::move(list[k]));
            return nodes;
        };
        const auto call = [](const char* function, NodeList left, NodeList right, int origin) {
            NodeList args = std::move(left);
            args.push_back(SqlNode::makeText(",", -1));
            for (auto& node : right)
                args.push_back(std::move(node));
            NodeList out;
            out.push_back(SqlNode::makeText(function, origin));
            out.push_back(SqlNode::makeGroup(std::move(args)));
            return SqlNode::makeGroup(std::move(out));
        };
        // Terms joined by * and / first, then the terms joined by +, - and ||, each left to right.
        std::vector<NodeList> terms;
        std::vector<std::size_t> additive;
        NodeList term = take(0);
        for (std::size_t k = 0; k < operators.size(); ++k) {
            SqlNode& op = list[operators[k]];
            NodeList right = take(k + 1);
            if (isSymbol(op, "/")) {
                NodeList folded;
                folded.push_back(call("ora_div", std::move(term), std::move(right), op.token));
                term = std::move(folded);
            } else if (isSymbol(op, "*")) {
                term.push_back(std::move(op));
                for (auto& node : right)
                    term.push_back(std::move(node));
            } else {
                terms.push_back(std::move(term));
                additive.push_back(operators[k]);
                term = std::move(right);
            }
        }
        terms.push_back(std::move(term));
        NodeList accumulated = std::move(terms[0]);
        bool concatenating = false;
        for (std::size_t k = 0; k < additive.size(); ++k) {
            SqlNode& op = list[additive[k]];
            NodeList& right = terms[k + 1];
            if (isSymbol(op, "||")) {
                if (concatenating) {
                    // Extend the running concatenation by one argument.
                    NodeList& args = accumulated.front().children[1].children;
                    args.push_back(SqlNode::makeText(",", -1));
                    for (auto& node : right)
                        args.push_back(std::move(node));
                } else {
                    NodeList folded;
                    folded.push_back(call("ora_concat", std::move(accumulated), std::move(right), op.token));
                    accumulated = std::move(folded);
                    concatenating = true;
                }
                continue;
            }
            if (datetimeOperators_.count(op.token) != 0) {
                // Days added to a date, or taken from it; a date less a date is the days between them.
                NodeList folded;
                folded.push_back(call(isSymbol(op, "+") ? "ora_datetime_add" : "ora_datetime_sub",
                                      std::move(accumulated), std::move(right), op.token));
                accumulated = std::move(folded);
                concatenating = false;
                continue;
            }
            NodeList grouped = std::move(accumulated);
            grouped.push_back(std::move(op));
            for (auto& node : right)
                grouped.push_back(std::move(node));
            accumulated.clear();
            accumulated.push_back(SqlNode::makeGroup(std::move(grouped)));
            concatenating = false;
        }
        const std::size_t chainEnd = operands.back().second;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(chainEnd));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), std::make_move_iterator(accumulated.begin()),
                    std::make_move_iterator(accumulated.end()));
        i += accumulated.size();
    }
}

std::optional<OracleType> SqlRewriter::infer(const NodeList& item, const Scope& scope)
{
    TypeInference inference(
        [&](const std::optional<std::string>& qualifier, const std::string& column) -> std::optional<OracleType> {
            for (const Scope* s = &scope; s != nullptr; s = s->outer) {
                for (const auto& table : s->tables) {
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
