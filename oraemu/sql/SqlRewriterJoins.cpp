// Oracle's (+) outer joins, turned into ANSI joins.
#include "oraemu/sql/SqlRewriter.h"

#include "oraemu/sql/SqlRewriterInternal.h"

#include <algorithm>

namespace oraemu {

// Turns a comma-separated FROM list and a WHERE with (+) markers into LEFT JOINs with ON
// conditions. processOuterJoins splits the WHERE into its ANDed parts, gives each marked part to
// the table its marker names, and leaves the others in the WHERE. It then orders the tables so
// that each outer one follows the tables its conditions use, and writes the new FROM. FROM items
// and ON conditions are rewritten on the way, while the remaining WHERE parts are only put in
// groups.
bool isJoinWord(std::string_view word)
{
    return word == "JOIN" || word == "INNER" || word == "LEFT" || word == "RIGHT" || word == "FULL" ||
           word == "CROSS" || word == "NATURAL" || word == "OUTER";
}

// Splits at the ANDs of this level only; a group stays whole. In "a BETWEEN 1 AND 5 AND b = 2" the
// first AND belongs to BETWEEN, so the result is two parts.
std::vector<NodeList> SqlRewriter::conjuncts(NodeList&& condition) const
{
    std::vector<std::size_t> at;
    bool between = false;
    for (std::size_t k = 0; k < condition.size(); ++k) {
        // With an OR at this level the parts cannot be separated, so the condition comes back
        // whole. processOuterJoins then finds the OR in it and raises the error.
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

// The last name of the item: E for "EMP E" and EMP for "HR.EMP". An item with an ANSI join has no
// single alias and gives none, so no marker can refer to it.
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

// Collects the first name of each dotted reference, so S.T.C adds only S. Subqueries are skipped,
// and repeated names are kept for the caller to filter.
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
    // Checked before anything is moved, so on false both lists are unchanged.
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
        // Set once a marked condition names this table; it will then be written as a LEFT JOIN.
        bool outer = false;
        std::vector<NodeList> on;
        // Indexes of the other FROM items its conditions name; they must be placed before it.
        std::vector<std::size_t> needs;
        // Offset of its first marker, for the error raised when the tables cannot be ordered.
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
            // All markers of one condition must name the same table: "a.x (+) = b.y (+)" is
            // refused.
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
        // The markers have done their work and must go before the condition is written into an ON.
        conjunct.erase(
            std::remove_if(conjunct.begin(), conjunct.end(), [&](const SqlNode& node) { return isOuterMarker(node); }),
            conjunct.end());
        std::vector<std::string> named;
        collectQualifiers(conjunct, named);
        Join& join = joins[*target];
        for (const std::string& alias : named) {
            const auto index = indexOf(alias);
            // A qualifier that is not in this FROM gives no index and places no demand on the
            // order.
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
    // Each pass places the first table that is ready and starts again. For FROM c, b, a with "a.x
    // = b.x (+) AND b.y = c.y (+)", a is placed first, c must wait for b, and the order becomes a,
    // b, c.
    while (order.size() < items.size()) {
        bool progress = false;
        for (std::size_t k = 0; k < items.size() && !progress; ++k) {
            // A LEFT JOIN needs a table on its left, so an outer table cannot come first.
            if (placed[k] || order.empty())
                continue;
            if (std::all_of(joins[k].needs.begin(), joins[k].needs.end(), [&](std::size_t n) { return placed[n]; })) {
                order.push_back(k);
                placed[k] = true;
                progress = true;
            }
        }
        // No table became ready, as when two tables are each outer to the other; without the throw
        // the loop would never end.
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
        // Done before the ON conditions below, which are processed against the same scope and name
        // this table.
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
            // Each condition gets its own group, so joining them with AND cannot change how its
            // operators bind.
            out.push_back(SqlNode::makeGroup(std::move(condition)));
        }
    }
    from = std::move(out);
    NodeList rest;
    // If every condition moved into an ON, the WHERE list comes out empty.
    for (NodeList& condition : kept) {
        if (!rest.empty())
            rest.push_back(SqlNode::makeText("AND", -1));
        rest.push_back(SqlNode::makeGroup(std::move(condition)));
    }
    where = std::move(rest);
    return true;
}

} // namespace oraemu
