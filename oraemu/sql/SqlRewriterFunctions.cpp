// Function calls and CAST: Oracle's functions as the SQLite functions that stand for them.
#include "oraemu/sql/SqlRewriter.h"

#include <cstdlib>

namespace oraemu {

namespace {

/// One Oracle function the rewriter knows: its SQLite name and argument counts.
struct FunctionSpec {
    // Upper case, as names are compared exactly.
    std::string_view oracle;
    // Empty for DECODE and NVL2, which rewriteFunctions expands to a CASE before this name would
    // be used.
    std::string_view sqlite;
    // Both bounds are inclusive.
    int minArgs;
    int maxArgs;
};

// The counts also keep apart functions that share a SQLite name: max with one argument is the
// aggregate MAX, with two or more the scalar GREATEST. A function missing here is refused, unless
// processExpression has renamed it earlier.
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

// Null for an unknown name, which the caller reports as an invalid identifier.
const FunctionSpec* findFunction(std::string_view name)
{
    for (const auto& spec : kFunctions) {
        if (spec.oracle == name)
            return &spec;
    }
    return nullptr;
}

} // namespace

// Expects CAST at list[at] and its group right after it. CAST(x AS TIMESTAMP(3) WITH TIME ZONE)
// becomes ora_cast_timestamp(x, 3, target, source) and CAST(x AS DATE) becomes
// ora_cast_datetime(x, -1). A cast to another type is left as it is for SQLite.
void SqlRewriter::rewriteCast(NodeList& list, std::size_t at, int sourceCode)
{
    // SQLite's CAST to DATE or TIMESTAMP would make a number of the value: those become a call.
    NodeList& inner = list[at + 1].children;
    std::size_t as = 0;
    while (as < inner.size() && !isWord(inner[as], "AS"))
        ++as;
    // Without an operand before AS or a type after it there is nothing to convert, and the list
    // stays unchanged.
    if (as == 0 || as + 1 >= inner.size())
        return;
    int precision = 0;
    int target = typecode::kTimestamp;
    if (isWord(inner[as + 1], "DATE") && as + 2 == inner.size()) {
        // No real precision is negative, so -1 serves below as the mark of a DATE target.
        precision = -1;
    } else if (isWord(inner[as + 1], "TIMESTAMP")) {
        // Oracle's default when TIMESTAMP has no precision.
        precision = 6;
        std::size_t end = as + 2;
        // Only a group with one node is read as a precision. For TIMESTAMP() end stays on the
        // group, which then fails below as an unexpected trailing node.
        if (end < inner.size() && inner[end].kind == SqlNode::Kind::Group && inner[end].children.size() == 1) {
            const SqlToken* digits = token(inner[end].children[0]);
            if (digits == nullptr || digits->kind != TokenKind::Number)
                fail(ora::kInvalidNumber, inner[end]);
            precision = static_cast<int>(std::strtol(digits->value.c_str(), nullptr, 10));
            if (precision > 9)
                fail(30088, inner[end]); // datetime/interval precision is out of range
            ++end;
        }
        // The exact distance to the end makes sure nothing follows the zone clause; leftover nodes
        // reach the last branch and raise an error.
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
    // Cuts AS and the type off. It comes after the checks because their errors point at nodes in
    // the part that is removed.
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

// Renames each call at this level and checks its argument count. Nested arguments are not visited;
// processExpression has already done them.
void SqlRewriter::rewriteFunctions(NodeList& list)
{
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (!isAnyWord(list[i]) || list[i + 1].kind != SqlNode::Kind::Group)
            continue;
        const std::string name = nameOf(list[i]);
        // A keyword before a group is syntax and not a call, and a name after a dot is not a
        // built-in.
        if (isKeyword(name) || (i > 0 && isSymbol(list[i - 1], ".")))
            continue;
        if (name == "CAST") {
            // processExpression has already replaced the casts to DATE or TIMESTAMP for which it
            // read the operand's type. Here no type is known, hence 0.
            rewriteCast(list, i, 0);
            continue;
        }
        const FunctionSpec* spec = findFunction(name);
        if (spec == nullptr)
            fail(ora::kInvalidIdentifier, list[i], "\"" + name + "\"");
        SqlNode& group = list[i + 1];
        const auto separators = commas(group.children);
        // Commas plus one, except that an empty group has no arguments. COUNT(*) counts as one.
        const int count = group.children.empty() ? 0 : static_cast<int>(separators.size()) + 1;
        if (count < spec->minArgs || count > spec->maxArgs)
            fail(ora::kInvalidArgumentCount, list[i]);
        const int origin = list[i].token;
        if (name == "DECODE" || name == "NVL2") {
            // Moves the arguments out, leaving the group hollow until it is erased below.
            auto args = split(std::move(group.children), separators);
            NodeList out;
            out.push_back(SqlNode::makeText("CASE", origin));
            // Copies the argument, since DECODE repeats its first one in each WHEN. The group
            // around it keeps operators inside the argument from binding to the CASE's words.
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
                // Takes search and result in pairs. DECODE(a, 1, 'x', 2, 'y', 'z') has six
                // arguments: k = 1 and k = 3 give two WHENs, and the loop stops at 5.
                for (; k + 1 < args.size(); k += 2) {
                    out.push_back(SqlNode::makeText("WHEN", -1));
                    out.push_back(wrap(args[0]));
                    out.push_back(SqlNode::makeText("IS", -1));
                    out.push_back(wrap(args[k]));
                    out.push_back(SqlNode::makeText("THEN", -1));
                    out.push_back(wrap(args[k + 1]));
                }
                // One argument left over is the default, 'z' in that example. Without it there is
                // no ELSE, and CASE yields NULL when nothing matches.
                if (k < args.size()) {
                    out.push_back(SqlNode::makeText("ELSE", -1));
                    out.push_back(wrap(args[k]));
                }
            }
            out.push_back(SqlNode::makeText("END", -1));
            // One group around the whole CASE lets it stand as a single operand in the surrounding
            // expression.
            SqlNode replacement = SqlNode::makeGroup(std::move(out), -1);
            list[i] = std::move(replacement);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            continue;
        }
        list[i] = SqlNode::makeText(std::string(spec->sqlite), origin);
        // Steps over the argument group, which needs nothing more.
        ++i;
    }
}

} // namespace oraemu
