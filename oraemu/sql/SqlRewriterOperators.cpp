// Operators: CASE, datetime arithmetic, concatenation and division.
#include "oraemu/sql/SqlRewriter.h"

namespace oraemu {

// Returns the index one past the operand that starts at `at`, or npos where no operand starts. An
// index past the end gives npos as well, so callers can pass the position after an operator
// unchecked. For the nodes - a . b (x), starting at 0, the sign is skipped, the name runs over its
// dot and the argument group is included, giving 5.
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
        // Emitted text that is neither flagged as an operand nor a call with its argument group,
        // such as an upper-case keyword, ends a chain.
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
        // NULL and CASE are tried before the keyword test below, so they count as operands
        // whatever that test says of them.
        if (t.value == "NULL")
            return at + 1;
        if (t.value == "CASE") {
            // The operand runs to the END that closes this CASE: an inner CASE raises the depth
            // and its END only lowers it again. If the closing END is not in the list, there is no
            // operand.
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
        // Each step takes a dot and the name or * after it, so s.t.c is read as one operand of
        // five nodes.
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

// Takes the index of a CASE and returns the index after its END, or the list size if no END closes
// it. The parts between the keywords go back to rewriteOperators one by one. Inner CASE
// expressions are only skipped here, by depth, because the call for the part that holds them
// rewrites them.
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
        // Rewriting can shorten the part, so k is set to where the keyword now stands. In CASE
        // WHEN a / b THEN 1 END, the part at 2 to 5 becomes a single node, THEN moves from 5 to 3,
        // and the next part starts at 4.
        k = processRange(list, segment, k, [&](NodeList& part) { rewriteOperators(part); });
        if (end)
            return k + 1;
        segment = k + 1;
    }
    return list.size();
}

// Records the token index of each + or - that works on a datetime; rewriteOperators later looks
// these up to choose its calls, so marking has to come first. The list itself is not changed, and
// a group counts as one operand whose inside is not visited.
void SqlRewriter::markDatetimeArithmetic(const NodeList& list, const Scope& scope)
{
    const auto isDatetime = [](const std::optional<OracleType>& type) { return type && type->isDateTime(); };
    // A DATE or TIMESTAMP literal is two tokens, read as one operand.
    const auto operandEnd = [&](std::size_t at) {
        std::size_t start = at;
        while (start < list.size() && (isSymbol(list[start], "+") || isSymbol(list[start], "-")))
            ++start;
        // Signs are skipped before the two-token test, and any other operand is measured by
        // primaryEnd from the original position, signs included.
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
            // An operator with no operand after it ends the chain, and the scan goes on from that
            // operator.
            if (next == std::string::npos)
                break;
            const bool plus = isSymbol(list[end], "+");
            if (plus || isSymbol(list[end], "-")) {
                const bool right = isDatetime(infer(NodeList(list.begin() + static_cast<std::ptrdiff_t>(end + 1),
                                                             list.begin() + static_cast<std::ptrdiff_t>(next)),
                                                    scope));
                // Nodes made by the rewriter carry token -1; storing that value would mark all of
                // them at once. In d1 - d2 + 1, with two dates, the minus is marked and leaves a
                // number, so the plus is not. In 1 + d the right side alone marks the plus, and
                // the chain is a datetime from there.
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
    // CASE parts come first, while their keywords still stand at this level; afterwards a chain
    // may fold the whole CASE into a call. The -1 makes up for the loop's own increment.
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
        // Operands are half-open index ranges, and operators[k] stands between operands[k] and
        // operands[k + 1].
        std::vector<std::pair<std::size_t, std::size_t>> operands{{i, end}};
        std::vector<std::size_t> operators;
        bool rewrite = false;
        while (end < list.size() && isArithmetic(list[end])) {
            const std::size_t next = primaryEnd(list, end + 1);
            if (next == std::string::npos)
                break;
            // One such operator has the whole chain rebuilt; a chain without any, like a * b + c,
            // stays as it is.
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
        // With a / b / c + d - e the two divisions give a depth of 4 and the two additions 2, so 4
        // is compared. The check precedes the first take, which moves nodes out and would leave
        // list[i] empty for the error.
        if (std::max(additions, deepestTerm) > static_cast<std::size_t>(SqlTree::kMaxRewrittenNesting))
            fail(ora::kOutOfSharedMemory, list[i]);
        // Moves an operand's nodes out, so each operand can be taken once. The emptied slots stay
        // in the list until the erase below, which keeps the stored indexes valid.
        const auto take = [&](std::size_t index) {
            NodeList nodes;
            for (std::size_t k = operands[index].first; k < operands[index].second; ++k)
                nodes.push_back(std::move(list[k]));
            return nodes;
        };
        // Builds an outer group holding the function name and a group of arguments, so the result
        // is one node that later steps treat as one operand. The concatenation step below relies
        // on the arguments being child 1.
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
            // The whole term so far becomes the dividend: a * b / c gives ora_div(a * b, c), while
            // a / b * c multiplies the finished ora_div call by c.
            if (isSymbol(op, "/")) {
                NodeList folded;
                folded.push_back(call("ora_div", std::move(term), std::move(right), op.token));
                term = std::move(folded);
            } else if (isSymbol(op, "*")) {
                term.push_back(std::move(op));
                for (auto& node : right)
                    term.push_back(std::move(node));
            } else {
                // An additive operator closes the term, so additive[k] joins terms[k] and terms[k
                // + 1].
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
                // While the flag is set, the front node is an ora_concat call, so a || b || c
                // becomes one call with three arguments instead of nested ones. Other operators
                // clear it, since they wrap the call in a new node.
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
            // The group fixes the left-to-right order: a || b + 1 becomes the ora_concat of a and
            // b, plus 1, inside one pair of parentheses.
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
        // The result may be several nodes, as a / b * c leaves three. The move empties the nodes
        // but not the vector, so its size still tells how far to step past them.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), std::make_move_iterator(accumulated.begin()),
                    std::make_move_iterator(accumulated.end()));
        i += accumulated.size();
    }
}

} // namespace oraemu
