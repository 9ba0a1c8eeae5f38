// Queries: subqueries and their blocks, select lists, FROM items and table references.
#include "oraemu/sql/SqlRewriter.h"

#include "oraemu/sql/SqlRewriterInternal.h"

#include <algorithm>

namespace oraemu {

namespace {

// These words end the clause before them in processBlock. It compares only nodes of its own list,
// so the words inside a parenthesized subquery do not split the outer block.
bool isClauseWord(std::string_view word)
{
    return word == "FROM" || word == "WHERE" || word == "GROUP" || word == "HAVING" || word == "ORDER" ||
           word == "CONNECT" || word == "START" || word == "FOR" || word == "UNION" || word == "INTERSECT" ||
           word == "MINUS";
}

} // namespace

// Rewrites a whole query in place: an optional WITH list, then the branches between set operators.
// Nodes before `start` are kept. `items`, when given, receives the columns of the first branch,
// with types refined by the later ones; with null no columns are collected.
void SqlRewriter::processQuery(NodeList& list, std::size_t start, const Scope* outer, std::vector<SelectItem>* items)
{
    Scope cteScope;
    cteScope.outer = outer;
    // Blocks read compoundBranch_ after their nested queries have run, so each query puts back the
    // value it found. Otherwise a subquery in FROM would change how the enclosing block treats its
    // ORDER BY.
    const bool compoundBranch = compoundBranch_;
    std::size_t i = start;
    if (i < list.size() && isWord(list[i], "WITH")) {
        ++i;
        if (i < list.size() && isWord(list[i], "RECURSIVE"))
            fail(ora::kMissingKeyword, list[i]);
        for (;;) {
            if (i >= list.size() || !isName(list[i]))
                failAt(ora::kMissingExpression, list, i);
            // The name is registered before its body is processed, so a body can refer to itself
            // and to the names before it, but not to later ones.
            cteScope.ctes.push_back(nameOf(list[i]));
            ++i;
            // A group that is not a query can only be the column list here; the query group itself
            // has to follow AS.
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
        // From here the branches look names up through the WITH names first. cteScope lives on
        // this call's stack, so the pointer must not outlive the call.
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
        // An empty branch means a set operator stands where a query should begin, as in a text
        // that starts with UNION.
        if (end == i)
            fail(ora::kMissingExpression, list[i]);
        NodeList branch(std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(i)),
                        std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(end)));
        // The first branch fills the caller's list directly; later ones fill a scratch list,
        // cleared for each branch, that is merged below.
        std::vector<SelectItem>* target = items == nullptr ? nullptr : (firstBranch ? items : &branchItems);
        branchItems.clear();
        if (isQueryGroup(branch.front())) {
            // SQLite takes no parentheses around a branch: select from it instead.
            SqlNode group = std::move(branch.front());
            processQuery(group.children, 0, outer, target);
            // The front node was moved into `group`, so its slot is free for the text. group.token
            // is read here, before the next statement moves the group away.
            branch.front() = SqlNode::makeText("SELECT * FROM", group.token);
            branch.insert(branch.begin() + 1, std::move(group));
            // Nodes 0 and 1 are now the SELECT text and the group, so the rest starts at 2. Only
            // an ORDER BY may follow a parenthesized branch.
            processRange(branch, 2, branch.size(), [&](NodeList& rest) {
                if (!rest.empty() && isWord(rest.front(), "ORDER"))
                    processExpression(rest, Scope{});
                else if (!rest.empty())
                    fail(ora::kNotProperlyEnded, rest.front());
            });
        } else if (isWord(branch.front(), "SELECT")) {
            // Second and later branches are marked. The split is at set operators only, so an
            // ORDER BY for the whole compound arrives as a clause of the last branch, and
            // processBlock needs the mark to handle it.
            compoundBranch_ = !firstBranch;
            processBlock(branch, 0, branch.size(), outer, target);
            compoundBranch_ = compoundBranch;
        } else {
            fail(ora::kMissingExpression, branch.front());
        }
        if (!firstBranch && items != nullptr) {
            // Columns are matched by position, so the types are merged only when both branches
            // have the same number of items.
            if (branchItems.size() == items->size()) {
                // A column takes its type from the first branch that says more than a bare NULL.
                for (std::size_t k = 0; k < items->size(); ++k) {
                    auto& type = (*items)[k].type;
                    const auto& other = branchItems[k].type;
                    // A bare NULL shows up as VARCHAR2 of size 0: NULL in the first branch and a
                    // number in the second make the column a number. Two character types keep the
                    // larger size, so 3 and 10 give 10.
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
            // EXCEPT is SQLite's word for MINUS; the token index is kept so the node still points
            // to its place in the source.
            if (isWord(list[i], "MINUS"))
                list[i] = SqlNode::makeText("EXCEPT", list[i].token);
            out.push_back(std::move(list[i++]));
            if (i < list.size() && isWord(list[i], "ALL"))
                out.push_back(std::move(list[i++]));
            if (i >= list.size())
                failAtEnd(ora::kMissingExpression);
        }
    }
    // No branch was read at all, for example when a WITH list has no query after it.
    if (firstBranch)
        failAtEnd(ora::kMissingExpression);
    list = std::move(out);
}

// Rewrites one SELECT block at [begin, end) in place and returns the index just past the result,
// whose length may differ. The node at `begin` is taken as the SELECT keyword unchecked. FROM is
// handled before the select list, although it is written after it, because names and types there
// depend on the tables it puts in the scope.
std::size_t SqlRewriter::processBlock(NodeList& list, std::size_t begin, std::size_t end, const Scope* outer,
                                      std::vector<SelectItem>* items)
{
    // Split the block into its clauses, each a list of its own.
    struct Clause {
        // One or two nodes, such as GROUP BY. Clearing it is how later steps drop a clause.
        NodeList keyword;
        NodeList body;
    };
    NodeList head;
    head.push_back(std::move(list[begin]));
    std::size_t i = begin + 1;
    if (i < end && (isWord(list[i], "DISTINCT") || isWord(list[i], "UNIQUE") || isWord(list[i], "ALL"))) {
        // UNIQUE is Oracle's synonym for DISTINCT, which SQLite does not know.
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
    // All nodes of the block have been moved out by now; the emptied slots go, and the rebuilt
    // block is inserted at the same place at the end.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(begin), list.begin() + static_cast<std::ptrdiff_t>(end));

    Scope scope;
    scope.outer = outer;
    Clause* fromClause = nullptr;
    Clause* whereClause = nullptr;
    // The pointers stay valid because no clause is added or removed after this loop.
    for (auto& clause : clauses) {
        if (isWord(clause.keyword.front(), "FROM"))
            fromClause = &clause;
        else if (isWord(clause.keyword.front(), "WHERE"))
            whereClause = &clause;
    }
    if (fromClause != nullptr) {
        if (fromClause->body.empty())
            failAtEnd(903);
        // With a WHERE clause, processOuterJoins gets the first try on both bodies. Only when it
        // returns false, or there is no WHERE, does processFrom fill the scope, so the tables are
        // not registered twice.
        if (whereClause == nullptr || !processOuterJoins(fromClause->body, whereClause->body, scope))
            processFrom(fromClause->body, scope);
        // A WHERE with no conditions left must not be emitted; without its keyword the loops below
        // pass over it.
        if (whereClause != nullptr && whereClause->body.empty())
            whereClause->keyword.clear();
    }
    // The position of a select item that is the pseudo-column USER, for the ORDER BY of a compound query.
    std::size_t userPosition = 0;
    if (compoundBranch_) {
        std::size_t position = 1;
        std::size_t start = 0;
        // The loop runs one step past the last node so that the last item is closed too. For a,
        // USER the comma at 1 closes item 1 and the end at 3 closes item 2, giving position 2.
        // USER x and USER AS x count as well, and the first match is kept. This has to happen
        // before processSelectList rewrites the items.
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
            // An ORDER BY whose terms were all dropped goes with its keyword. Otherwise the
            // remaining terms still pass through processExpression below.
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
        // Hierarchical queries are rejected instead of being passed on to SQLite, which has no
        // CONNECT BY.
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

// Gives each item other than a star an explicit AS with its result name, so that SQLite reports
// that name and not one made from the rewritten text. Names and types are read while the part
// still holds the Oracle form.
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
            // In a - b the name after the symbol is an operand, not an alias. A group has no such
            // token, so in COUNT(x) n the n is taken as the alias.
            const bool operatorBefore = token(before) != nullptr && token(before)->kind == TokenKind::Symbol;
            if (isWord(before, "AS") ||
                (!operatorBefore && !isWord(before, "PRIOR") && !isWord(before, "DISTINCT") && !isWord(before, "AT"))) {
                alias = std::move(part.back());
                part.pop_back();
                if (isWord(part.back(), "AS"))
                    part.pop_back();
            }
        }
        // A lone * or one after a dot selects all columns; any other * is a multiplication.
        const bool star = isSymbol(part.back(), "*") && (part.size() == 1 || isSymbol(part[part.size() - 2], "."));
        if (alias) {
            item.name = nameOf(*alias);
        } else if (star) {
            item.star = true;
        } else {
            // A plain reference alternates names and dots, so its length is odd: s.t.c has five
            // nodes and is named after the last. Anything else gets its name from expressionName.
            bool columnReference = isName(part.front()) && part.size() % 2 == 1;
            for (std::size_t k = 1; columnReference && k < part.size(); k += 2)
                columnReference = isSymbol(part[k], ".") && k + 1 < part.size() && isName(part[k + 1]);
            item.name = columnReference ? nameOf(part.back()) : expressionName(part);
        }
        if (items != nullptr && !star) {
            // A plain column reference remembers its table, for the types kept in the catalog.
            if (part.size() == 1 && isName(part[0]) && !findPseudoColumn(nameOf(part[0]))) {
                // Only entries with a stored name can be asked for a column type; subqueries and
                // WITH names have none. The first table that has the column is used.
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
            // Inference has to come before processExpression, which rewrites the part.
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

// Items are handled left to right, so the tables of earlier items are already in the scope when
// the join conditions of a later one are rewritten.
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
        // Skips the words in front of JOIN, such as LEFT OUTER; they are emitted unchanged.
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
            // The condition extends to the next join word at this level. By now both sides of the
            // join are in the scope, and processRange gives back the position after the rewritten
            // condition.
            while (end < list.size() && !(isAnyWord(list[end]) && isJoinWord(token(list[end])->value)))
                ++end;
            i = processRange(list, i, end, [&](NodeList& condition) { processExpression(condition, scope); });
        } else if (i < list.size() && isWord(list[i], "USING")) {
            // USING and its column list stay as written.
            i += 2;
        }
    }
}

// Prepares the ORDER BY of a compound query, where USER cannot stand as an expression. With USER
// as column 2, USER DESC, 1 becomes 2 DESC, 1; with position 0, meaning not selected, only 1 is
// left. The body may end up empty, and the caller then drops the clause.
void SqlRewriter::processCompoundOrder(NodeList& body, std::size_t userPosition)
{
    const auto separators = commas(body);
    std::vector<NodeList> terms = split(std::move(body), separators);
    std::vector<NodeList> kept;
    for (NodeList& term : terms) {
        // Only a bare USER with an optional sort direction or NULLS matches; a longer expression
        // that starts with USER is kept as it is.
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

// Rewrites one table, subquery or parenthesized join at `at`, adds it to the scope and returns the
// index after it and its alias. There must be a node at `at`, since it is read unchecked.
std::size_t SqlRewriter::processTableReference(NodeList& list, std::size_t at, Scope& scope, ObjectAccess access)
{
    std::size_t i = at;
    ScopeTable entry;
    if (list[i].kind == SqlNode::Kind::Group) {
        // A subquery gets the scope around this block, not the block's own, so it cannot see the
        // other tables of the same FROM. A parenthesized join adds its tables to this scope
        // directly.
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
        // A WITH name hides a catalog object of the same name, but only when no schema is written.
        if (!schema && scope.isCte(name)) {
            entry.alias = name;
            list[nameStart] = SqlNode::makeText(SqlEmitter::quoted(name), list[nameStart].token, true);
        } else {
            ResolvedObject object;
            // The catalog works on names alone, so the position of the name in the statement is
            // added to its error here.
            try {
                object = context_.catalog->resolve(schema, name, access);
            } catch (OraError& error) {
                error.setOffset(offsetOf(list[nameStart]));
                throw;
            }
            // Read before the erase removes the node. The one or three nodes of the name, as in
            // s.t, are then replaced by a single one.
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
            // The stored name can differ from the one the query uses, so that name is added as an
            // alias and qualified column references still find the table.
            if (!hasAlias) {
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(i),
                            SqlNode::makeText("AS " + SqlEmitter::quoted(name), -1));
                ++i;
                scope.tables.push_back(entry);
                return i;
            }
        }
    }
    // Subqueries, WITH names and tables with an alias of their own all end here; a written alias
    // replaces the default one.
    if (i < list.size() && isWord(list[i], "AS"))
        ++i;
    if (i < list.size() && isName(list[i])) {
        entry.alias = nameOf(list[i]);
        ++i;
    }
    scope.tables.push_back(entry);
    return i;
}

} // namespace oraemu
