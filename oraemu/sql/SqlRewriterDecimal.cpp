// Decimal arithmetic in the operand of TO_CHAR, where the digits of the result show.
#include "oraemu/sql/SqlRewriter.h"

namespace oraemu {

namespace {

/// Long literals keep digits a double would lose; shorter ones read the same either way.
constexpr std::size_t kExactLiteralLength = 15;

// Builds function(left, right) as one group, so the call takes a single place in a list and can
// serve as an operand of the next call. The origin token goes on the function name, which lets
// offsetOf lead an error back to the operator.
SqlNode callOf(const char* function, NodeList left, NodeList right, int origin)
{
    NodeList args = std::move(left);
    args.push_back(SqlNode::makeText(",", -1));
    for (auto& node : right)
        args.push_back(std::move(node));
    NodeList out;
    out.push_back(SqlNode::makeText(function, origin));
    out.push_back(SqlNode::makeGroup(std::move(args)));
    return SqlNode::makeGroup(std::move(out));
}

} // namespace

// Works in two phases. The scan records operand ranges and operator positions and returns at the
// first thing it cannot handle, before any node has been touched; only then are nodes moved and
// replaced. For a * 2 + 1 it records operands [0,1), [2,3), [4,5) and operators 1 and 3.
void SqlRewriter::rewriteDecimalArgument(NodeList& list)
{
    const auto separators = commas(list);
    // Nodes from the first comma on, such as a format argument, stay as they are.
    const std::size_t argumentEnd = separators.empty() ? list.size() : separators.front();
    std::vector<std::pair<std::size_t, std::size_t>> operands;
    std::vector<std::size_t> operators;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = primaryEnd(list, at);
        if (end == std::string::npos || end > argumentEnd)
            return;
        for (std::size_t k = at; k < end; ++k) {
            // A datetime or interval literal is no number.
            if (isWord(list[k], "PRIOR") || (list[k].typeHint != 0 && list[k].typeHint != typecode::kNumber))
                return;
        }
        operands.emplace_back(at, end);
        if (end == argumentEnd)
            break;
        const SqlNode& op = list[end];
        // Concatenation works on text, and operators listed by markDatetimeArithmetic work on
        // dates, so either one rules out decimal calls for the whole argument.
        if (!isArithmetic(op) || isSymbol(op, "||") || datetimeOperators_.count(op.token) != 0)
            return;
        operators.push_back(end);
        at = end + 1;
    }
    // An operand that is a signed number literal becomes its exact text; the decimal calls read text exactly.
    const auto take = [&](std::size_t index, bool alone) {
        // alone means the argument is this one operand. A lone literal of up to 15 characters then
        // stays as it is, while inside a calculation a literal of any length becomes text.
        const auto [begin, end] = operands[index];
        const SqlToken* literal = token(list[end - 1]);
        if (literal != nullptr && literal->kind == TokenKind::Number &&
            (!alone || literal->value.size() > kExactLiteralLength)) {
            bool negative = false;
            bool signsOnly = true;
            for (std::size_t k = begin; k + 1 < end; ++k) {
                signsOnly = signsOnly && (isSymbol(list[k], "-") || isSymbol(list[k], "+"));
                // Each minus flips the sign and a plus leaves it, so - - 5 is positive and - + 5
                // negative.
                negative = negative != isSymbol(list[k], "-");
            }
            if (signsOnly) {
                SqlNode text = SqlNode::makeText(SqlEmitter::stringLiteral((negative ? "-" : "") + literal->value),
                                                 list[end - 1].token, true);
                NodeList nodes;
                if (!alone) {
                    nodes.push_back(std::move(text));
                    return nodes;
                }
                NodeList args;
                args.push_back(std::move(text));
                NodeList call;
                // A lone literal has no decimal call around it to read its text, so it gets this
                // one.
                call.push_back(SqlNode::makeText("ora_xnum", -1));
                call.push_back(SqlNode::makeGroup(std::move(args)));
                nodes.push_back(SqlNode::makeGroup(std::move(call)));
                return nodes;
            }
        }
        // SUM and AVG of the operand's own values add in decimal too.
        if (end - begin == 2 && list[begin].kind == SqlNode::Kind::Text &&
            (list[begin].text == "sum" || list[begin].text == "avg"))
            list[begin].text = list[begin].text == "sum" ? "ora_xsum" : "ora_xavg";
        NodeList nodes;
        // Moves the nodes out, so each operand may be taken only once. The operators stay in list,
        // where the folding below still reads them.
        for (std::size_t k = begin; k < end; ++k)
            nodes.push_back(std::move(list[k]));
        return nodes;
    };
    NodeList accumulated;
    if (operators.empty()) {
        accumulated = take(0, true);
    } else {
        // Terms joined by * and / first, then the terms joined by + and -, each left to right.
        std::vector<NodeList> terms;
        // Holds positions in list; additive[k] stands between terms[k] and terms[k + 1].
        std::vector<std::size_t> additive;
        NodeList term = take(0, false);
        // For a - b * c + d the terms become a, ora_xmul(b, c) and d, and the loop after this one
        // builds ora_xadd(ora_xsub(a, ora_xmul(b, c)), d).
        for (std::size_t k = 0; k < operators.size(); ++k) {
            const SqlNode& op = list[operators[k]];
            NodeList right = take(k + 1, false);
            if (isSymbol(op, "*") || isSymbol(op, "/")) {
                NodeList folded;
                folded.push_back(
                    callOf(isSymbol(op, "*") ? "ora_xmul" : "ora_xdiv", std::move(term), std::move(right), op.token));
                term = std::move(folded);
            } else {
                terms.push_back(std::move(term));
                additive.push_back(operators[k]);
                term = std::move(right);
            }
        }
        terms.push_back(std::move(term));
        accumulated = std::move(terms[0]);
        for (std::size_t k = 0; k < additive.size(); ++k) {
            const SqlNode& op = list[additive[k]];
            NodeList folded;
            folded.push_back(callOf(isSymbol(op, "+") ? "ora_xadd" : "ora_xsub", std::move(accumulated),
                                    std::move(terms[k + 1]), op.token));
            accumulated = std::move(folded);
        }
    }
    // The erase has to wait until here because the folding refers to operator nodes by their
    // positions in list. It clears the emptied operands and the operators, and the result goes in
    // front of any remaining arguments.
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(argumentEnd));
    list.insert(list.begin(), std::make_move_iterator(accumulated.begin()), std::make_move_iterator(accumulated.end()));
}

} // namespace oraemu
