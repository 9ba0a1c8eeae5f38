// ALTER TABLE ... SPLIT PARTITION and DROP PARTITION on range and list partitioned tables: the bounds are
// compared and the rows found through the translator, as the server evaluates a partition's high value.
#include "oraemu/Ascii.h"
#include "oraemu/OraError.h"
#include "oraemu/SqliteErrors.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/sql/DictionaryDdl.h"
#include "oraemu/sql/SqlTranslator.h"

#include <sqlite3.h>

#include <algorithm>

namespace oraemu {

namespace {

using B = DictionaryBuilder;

// These are the PARTTYPE values this code can place rows for; layoutOf turns down a table with any
// other value.
constexpr int kRange = 1;
constexpr int kList = 4;

/// The comma-separated parts of a bound list, outside parentheses and quotes, trimmed.
std::vector<std::string> boundParts(const std::string& text)
{
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    bool quoted = false;
    for (const char c : text) {
        // A doubled quote inside a literal flips the flag twice, so 'it''s, ok' stays one part
        // with its comma.
        if (c == '\'')
            quoted = !quoted;
        if (!quoted && c == '(')
            ++depth;
        if (!quoted && c == ')')
            --depth;
        // Only a comma at depth 0 ends a part: TO_DATE('2024-01-01', 'YYYY-MM-DD'), 10 gives two
        // parts, the whole call and 10.
        if (!quoted && depth == 0 && c == ',') {
            parts.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // The last part has no comma after it. Because of this push the result is never empty: an
    // empty text gives one empty part.
    parts.push_back(current);
    for (std::string& part : parts) {
        const std::size_t begin = part.find_first_not_of(" \t\r\n");
        const std::size_t end = part.find_last_not_of(" \t\r\n");
        part = begin == std::string::npos ? std::string() : part.substr(begin, end - begin + 1);
    }
    return parts;
}

// Only the text is folded to capitals, so the word itself must be passed in capitals. The literal
// 'NULL' with its quotes does not match the keyword NULL, as the lengths differ.
bool isWordText(const std::string& text, const char* word)
{
    if (text.size() != std::char_traits<char>::length(word))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (ascii::toUpper(text[i]) != word[i])
            return false;
    }
    return true;
}

/// An Oracle condition: the values (expressions) sort before the bound, MAXVALUE above everything and NULL above
/// every value but MAXVALUE, as range partitioning places keys.
std::string sortsBefore(const std::vector<std::string>& values, const std::vector<std::string>& bound)
{
    // The comparison is built from the last column back to the first, so each earlier column wraps
    // the later ones. Keys (a, b) against the bound (10, 5) give a < 10, or a = 10 and (b < 5, or
    // b = 5 and 1 = 0). The starting 1 = 0 makes the bound exclusive: a key equal to it in every
    // column does not sort before it. Columns beyond the shorter list are not compared.
    std::string condition = "1 = 0";
    for (std::size_t i = std::min(values.size(), bound.size()); i-- > 0;) {
        const bool valueMax = isWordText(values[i], "MAXVALUE");
        const bool boundMax = isWordText(bound[i], "MAXVALUE");
        std::string less;
        std::string equal;
        // MAXVALUE stands on the value side when two bounds are compared. It is a keyword and not
        // an expression, so it must be settled here and never reach the SQL text.
        if (valueMax) {
            less = "1 = 0";
            equal = boundMax ? "1 = 1" : "1 = 0";
        } else if (boundMax) {
            // Every value, NULL included, is below MAXVALUE, so the later columns no longer matter
            // and the equal branch can be false.
            less = "1 = 1";
            equal = "1 = 0";
        } else {
            // The IS NOT NULL test turns the unknown result of a null comparison into false. With
            // a single key column the whole condition is then false for a null key, so its
            // negation in holds is true and the row falls to a partition bounded by MAXVALUE.
            less = "((" + values[i] + ") IS NOT NULL AND (" + values[i] + ") < (" + bound[i] + "))";
            equal = "(" + values[i] + ") = (" + bound[i] + ")";
        }
        condition = "(" + less + " OR (" + equal + " AND " + condition + "))";
    }
    return condition;
}

/// An Oracle condition: the key is one of the list's values (NULL among them).
std::string inList(const std::string& key, const std::vector<std::string>& values)
{
    // NULL is kept out of the IN list because IN never matches a null; it gets its own IS NULL
    // test. For the key C the values 1, NULL, 2 give ((C) IN (1, 2) OR (C) IS NULL).
    std::string listed;
    bool null = false;
    for (const std::string& value : values) {
        if (isWordText(value, "NULL"))
            null = true;
        else
            listed += (listed.empty() ? "" : ", ") + value;
    }
    // An empty IN list is not valid SQL, so a list with no values, or with NULL alone, starts from
    // a false condition. A null key against a list without NULL gives unknown, not false, which
    // callers that negate the result must allow for.
    std::string condition = listed.empty() ? "1 = 0" : "(" + key + ") IN (" + listed + ")";
    if (null)
        condition = "(" + condition + " OR (" + key + ") IS NULL)";
    return condition;
}

/// The partitions of a table with what the server's partitioning needs to place a key.
struct Layout {
    // The key columns and the parts of a high value are matched by index, and a range partition
    // takes its lower bound from the entry before it, so both vectors must stay in position order.
    int table = 0;
    int method = 0;
    std::vector<std::string> keys; ///< quoted key columns
    std::vector<B::PartitionEntry> partitions;
};

Layout layoutOf(B& builder, int table, int offset)
{
    Layout layout;
    layout.table = table;
    // A table without a row in PARTOBJ$ is not partitioned.
    const auto method = builder.queryIntegers("SELECT \"PARTTYPE\" FROM \"PARTOBJ$\" WHERE \"OBJ#\" = ?1", {table});
    if (method.empty())
        throw OraError(14501, {}, offset); // object is not partitioned
    layout.method = static_cast<int>(method[0][0]);
    if (layout.method != kRange && layout.method != kList)
        throw OraError(14255, {}, offset);
    // The order by POS# matters: sortsBefore pairs the first key column with the first part of the
    // bound, and so on.
    SqliteStatement keys(builder.connection(),
                         "SELECT c.\"NAME\" FROM \"PARTCOL$\" p JOIN \"COL$\" c ON c.\"OBJ#\" = p.\"OBJ#\" AND"
                         " c.\"INTCOL#\" = p.\"INTCOL#\" WHERE p.\"OBJ#\" = ?1 ORDER BY p.\"POS#\"");
    keys.bind(1, static_cast<long long>(table));
    // The names are quoted because they are pasted into Oracle text, where an unquoted name would
    // be folded to capitals.
    while (keys.step())
        layout.keys.push_back(SqlEmitter::quoted(keys.text(0)));
    layout.partitions = builder.tablePartitions(table);
    return layout;
}

/// The Oracle condition of the rows a partition holds, given the high values in position order.
std::string holds(const Layout& layout, const std::vector<std::string>& highValues, std::size_t at)
{
    if (layout.method == kRange) {
        std::string condition = sortsBefore(layout.keys, boundParts(highValues[at]));
        // The high value of the partition before is the inclusive lower bound. With high values 10
        // and 20, the second partition holds the keys that are not below 10 and are below 20, so
        // key 10 belongs to it. The first partition has no lower bound.
        if (at > 0)
            condition = "NOT " + sortsBefore(layout.keys, boundParts(highValues[at - 1])) + " AND " + condition;
        return condition;
    }
    // A list partition is placed by the first key column alone; at() throws when there is none.
    const std::string& key = layout.keys.at(0);
    if (!isWordText(highValues[at], "DEFAULT"))
        return inList(key, boundParts(highValues[at]));
    // The default partition holds what no other partition lists, so the values of all the others
    // are gathered. When it is the only partition the gathered list is empty, inList gives a false
    // condition and every row is held.
    std::vector<std::string> others;
    for (std::size_t i = 0; i < highValues.size(); ++i) {
        if (i != at) {
            for (std::string& value : boundParts(highValues[i]))
                others.push_back(std::move(value));
        }
    }
    // A plain NOT would lose null keys, since NOT of unknown is still unknown. The ELSE branch
    // takes both false and unknown, so a null key counts as held here unless another partition
    // lists NULL.
    return "CASE WHEN " + inList(key, others) + " THEN 0 ELSE 1 END = 1";
}

/// Runs an Oracle statement on the dictionary's connection through the translator; a query gives its first
/// value as an integer.
long long runOracle(B& builder, const TranslationContext& context, const std::string& oracle)
{
    Translation translation = SqlTranslator(context).translate(oracle);
    sqlite3* db = builder.connection();
    // SQLite resolves names when it prepares a statement, so whatever these statements set up must
    // be there before the main one is prepared.
    for (const std::string& sql : translation.preStatements)
        execSql(db, sql);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, translation.sql.c_str(), -1, &stmt, nullptr);
    long long value = 0;
    if (rc == SQLITE_OK) {
        // One step is enough: a DELETE runs to its end in it, and of a query only the first row is
        // wanted. Without a row the value stays 0.
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        // The error is built before the statement is finalized, while the connection still
        // describes the failure. Finalizing before the throw keeps the statement from leaking;
        // after a failed prepare the pointer is null and finalizing does nothing.
        const OraError error = SqliteErrors::toOracle(db, rc, &translation);
        sqlite3_finalize(stmt);
        throw OraError::withMessage(error.code(), error.message());
    }
    sqlite3_finalize(stmt);
    return value;
}

// The CASE maps unknown to 0, so a comparison with a null counts as not true.
bool holdsTrue(B& builder, const TranslationContext& context, const std::string& condition)
{
    return runOracle(builder, context, "SELECT CASE WHEN " + condition + " THEN 1 ELSE 0 END FROM dual") != 0;
}

} // namespace

// Parses the clause at once but only queues the work: every check that needs the dictionary or the
// rows runs later, in the pushed change. Syntax errors are therefore raised here, and errors about
// the partition when the change is applied.
void DictionaryDdl::alterPartitions(const NodeList& nodes, std::size_t at, const std::string& owner,
                                    const std::string& table, int offset)
{
    const bool split = isWord(nodes[at], "SPLIT");
    // Steps over the verb and the word after it without looking at the latter, so the caller must
    // have matched both.
    at += 2;
    const std::string partition = readSimpleName(nodes, at);
    // SPLIT: AT (bound) for a range, VALUES (values) for a list, then the two partitions it makes.
    std::string splitValues;
    // Whether AT or VALUES suits the table is known only once its partitioning method is read, so
    // the form is remembered and checked in the queued change.
    bool listSplit = false;
    // The first entry takes the rows named by the split bound or values, the second the remainder.
    // Names and tablespaces left out of the statement stay empty.
    std::vector<B::SplitPartition> made(2);
    if (split) {
        listSplit = wordAt(nodes, at, "VALUES");
        if (!listSplit && !wordAt(nodes, at, "AT"))
            failAt(ora::kMissingKeyword, nodes, at);
        ++at;
        if (at >= nodes.size() || nodes[at].kind != SqlNode::Kind::Group)
            failAt(ora::kMissingLeftParenthesis, nodes, at);
        splitValues = textOf(nodes[at].children, 0, nodes[at].children.size());
        ++at;
        if (wordAt(nodes, at, "INTO")) {
            ++at;
            if (at >= nodes.size() || nodes[at].kind != SqlNode::Kind::Group)
                failAt(ora::kMissingLeftParenthesis, nodes, at);
            const NodeList& group = nodes[at++].children;
            const std::vector<std::size_t> separators = commas(group);
            // Exactly one comma is required, since a split makes exactly two partitions.
            if (separators.size() != 1)
                fail(ora::kMissingRightParenthesis, group.empty() ? nodes[at - 1] : group.back());
            const std::vector<NodeList> slices = SqlRewriter::split(NodeList(group), separators);
            for (std::size_t part = 0; part < 2; ++part) {
                const NodeList& slice = slices[part];
                std::size_t k = 0;
                if (!wordAt(slice, k, "PARTITION"))
                    failAt(ora::kMissingKeyword, slice, k);
                ++k;
                // The name is optional, so a word that opens a storage attribute must not be taken
                // for one: in PARTITION TABLESPACE x the partition stays unnamed.
                if (k < slice.size() && isName(slice[k]) && !isAny(slice[k], {"TABLESPACE", "LOGGING", "NOLOGGING"}))
                    made[part].name = nameOf(slice[k++]);
                Physical physical;
                // Any preset tablespace is cleared first, so that an empty one afterwards means
                // the statement named none.
                physical.segment.tablespace.clear();
                readPhysical(slice, k, physical);
                if (k < slice.size())
                    fail(ora::kNotProperlyEnded, slice[k]);
                made[part].tablespace = physical.segment.tablespace;
                made[part].logging = physical.logging;
            }
        }
    }
    // What becomes of the indexes: UPDATE INDEXES keeps them all usable, UPDATE GLOBAL INDEXES the global ones.
    bool keepLocal = false;
    bool keepGlobal = false;
    // The clauses may come in any order and may be repeated. INVALIDATE GLOBAL INDEXES asks for
    // what happens anyway, so it is read without setting a flag.
    while (at < nodes.size()) {
        if (wordAt(nodes, at, "UPDATE") && wordAt(nodes, at + 1, "INDEXES")) {
            keepLocal = keepGlobal = true;
            at += 2;
        } else if (wordAt(nodes, at, "UPDATE") && wordAt(nodes, at + 1, "GLOBAL") && wordAt(nodes, at + 2, "INDEXES")) {
            keepGlobal = true;
            at += 3;
        } else if (wordAt(nodes, at, "INVALIDATE") && wordAt(nodes, at + 1, "GLOBAL") &&
                   wordAt(nodes, at + 2, "INDEXES")) {
            at += 3;
        } else if (isAny(nodes[at], {"PARALLEL", "NOPARALLEL"})) {
            ++at;
            // The degree after PARALLEL is optional and has no effect here.
            if (at < nodes.size() && token(nodes[at]) != nullptr && token(nodes[at])->kind == TokenKind::Number)
                ++at;
        } else {
            fail(ora::kNotProperlyEnded, nodes[at]);
        }
    }
    // Copied to a local so that the queued change captures the context by value; naming the member
    // inside the lambda would capture this instead and read it when the change runs.
    const TranslationContext context = context_;
    const std::string target = SqlEmitter::quoted(owner) + "." + SqlEmitter::quoted(table);
    // The lambda is mutable because it fills in the high values of its own copy of the two new
    // partitions.
    result_.dictionaryChanges.push_back([=](B& builder) mutable {
        const auto found = builder.findObject(owner, table, 2);
        if (!found)
            throw OraError(ora::kTableNotFound, {}, offset);
        const int number = *found;
        const Layout layout = layoutOf(builder, number, offset);
        std::vector<std::string> highValues;
        // One past the last index stands for not found until the loop meets the name.
        std::size_t position = layout.partitions.size();
        for (std::size_t i = 0; i < layout.partitions.size(); ++i) {
            highValues.push_back(layout.partitions[i].highValue);
            if (layout.partitions[i].name == partition)
                position = i;
        }
        if (position == layout.partitions.size())
            throw OraError(2149, {}, offset); // specified partition does not exist
        if (!split) {
            if (layout.partitions.size() == 1)
                throw OraError(14083, {}, offset);
            // Rows that other tables' enabled foreign keys may name cannot go this way.
            if (!builder
                     .queryIntegers("SELECT 1 FROM \"CDEF$\" c JOIN \"CDEF$\" k ON k.\"CON#\" = c.\"RCON#\" WHERE"
                                    " k.\"OBJ#\" = ?1 AND c.\"OBJ#\" <> ?1 AND c.\"ENABLED\" IS NOT NULL",
                                    {number})
                     .empty())
                throw OraError(2266, {}, offset);
            // The partition's rows go with it; the global indexes become unusable when there were some.
            const std::string rows = holds(layout, highValues, position);
            // This must be asked before the DELETE, after which the same condition would find
            // nothing and the global indexes would wrongly keep their state.
            const bool hadRows =
                holdsTrue(builder, context, "EXISTS (SELECT 1 FROM " + target + " WHERE " + rows + ")");
            if (hadRows) {
                // The rows are found by condition, so they must go along with the partition. With
                // high values 10, 20 and 30, dropping the second makes the third start at 10, and
                // a row with key 15 left behind would then count as the third's.
                runOracle(builder, context, "DELETE FROM " + target + " WHERE " + rows);
                if (!keepGlobal)
                    builder.markGlobalIndexesUnusable(number);
            }
            builder.dropTablePartition(number, partition);
            return;
        }
        for (std::size_t part = 0; part < 2; ++part) {
            // A new partition may take the name of the one being split, since that one is
            // replaced; the name of any other partition is refused.
            for (const B::PartitionEntry& entry : layout.partitions) {
                if (!made[part].name.empty() && made[part].name == entry.name && entry.name != partition)
                    throw OraError(14013, {}, offset); // duplicate partition name
            }
        }
        if (!made[0].name.empty() && made[0].name == made[1].name)
            throw OraError(14013, {}, offset);
        const std::vector<std::string> values = boundParts(splitValues);
        const std::string& current = highValues[position];
        if (layout.method == kRange) {
            if (listSplit)
                throw OraError(14255, {}, offset);
            // The split bound lies strictly inside the partition's range.
            bool inside = holdsTrue(builder, context, sortsBefore(values, boundParts(current)));
            // Both comparisons are strict. In a partition from 10 up to 20, AT (15) passes, AT
            // (20) fails the first test and AT (10) this one, because either would leave one of
            // the halves without a range.
            if (inside && position > 0)
                inside = holdsTrue(builder, context, sortsBefore(boundParts(highValues[position - 1]), values));
            if (!inside)
                throw OraError(14080, {}, offset);
            // The upper half keeps the old high value, so the partition after it still starts
            // where it did: a high value of 20 split at 15 gives 15 and 20.
            made[0].highValue = splitValues;
            made[1].highValue = current;
        } else {
            if (!listSplit)
                throw OraError(14255, {}, offset);
            if (isWordText(current, "DEFAULT")) {
                // Values split from the default partition are in no other partition.
                for (const std::string& value : values) {
                    // The value itself is passed as the key, so the comparison is made by the
                    // database and not on the text, and NULL is found through its IS NULL test.
                    for (std::size_t i = 0; i < highValues.size(); ++i) {
                        if (i != position && !isWordText(highValues[i], "DEFAULT") &&
                            holdsTrue(builder, context, inList(value, boundParts(highValues[i]))))
                            throw OraError::withMessage(14312, "ORA-14312: Value " + value +
                                                                   " already exists in partition " +
                                                                   layout.partitions[i].name);
                    }
                }
                made[0].highValue = splitValues;
                made[1].highValue = current;
            } else {
                const std::vector<std::string> listed = boundParts(current);
                // Every value split off must be in the partition's own list; one that is not ends
                // the statement before anything is changed.
                for (const std::string& value : values) {
                    if (!holdsTrue(builder, context, inList(value, listed)))
                        throw OraError::withMessage(14313, "ORA-14313: Value " + value +
                                                               " does not exist in partition " + partition);
                }
                // The second partition keeps the values not named, in their old order: the list 1,
                // 2, 3, 4 split by VALUES (2, 4) leaves 1, 3.
                std::string rest;
                for (const std::string& value : listed) {
                    if (!holdsTrue(builder, context, inList(value, values)))
                        rest += (rest.empty() ? "" : ", ") + value;
                }
                // If all the values were named, the second partition would have an empty list.
                if (rest.empty())
                    throw OraError(14314, {}, offset);
                made[0].highValue = splitValues;
                made[1].highValue = rest;
            }
        }
        // The indexes stay usable when one of the new partitions is empty, as the server's split keeps them.
        std::vector<std::string> after = highValues;
        // The high values are laid out as they will be after the split, because holds needs the
        // neighbours as well. Splitting the second of 10, 20 at 15 gives 10, 15, 20, and the new
        // partitions sit at position and position + 1.
        after[position] = made[1].highValue;
        after.insert(after.begin() + static_cast<std::ptrdiff_t>(position), made[0].highValue);
        const auto hasRows = [&](std::size_t at) {
            return holdsTrue(builder, context,
                             "EXISTS (SELECT 1 FROM " + target + " WHERE " + holds(layout, after, at) + ")");
        };
        const bool bothHoldRows = hasRows(position) && hasRows(position + 1);
        // The last argument is true only when both halves hold rows and UPDATE INDEXES was not
        // given; UPDATE GLOBAL INDEXES alone does not affect it.
        builder.splitTablePartition(number, partition, made[0], made[1], bothHoldRows && !keepLocal);
        if (bothHoldRows && !keepGlobal)
            builder.markGlobalIndexesUnusable(number);
    });
}

// Handles TRUNCATE, MOVE and the MODIFY form that sets local indexes usable or unusable; a verb
// that is neither of the first two is read as the last. As with a split, the syntax is checked now
// and the dictionary is read and changed in the queued step.
void DictionaryDdl::maintainPartition(const NodeList& nodes, std::size_t at, const std::string& owner,
                                      const std::string& table, int offset)
{
    enum class Action { Truncate, Move, Unusable, Rebuild };
    const Action action = isWord(nodes[at], "TRUNCATE") ? Action::Truncate
                          : isWord(nodes[at], "MOVE")   ? Action::Move
                                                        : Action::Unusable;
    at += 2;
    const std::string partition = readSimpleName(nodes, at);
    // The parsing below branches on the verb, while this records what is finally to be done; the
    // two differ only for REBUILD UNUSABLE LOCAL INDEXES.
    Action done = action;
    bool keepLocal = false;
    bool keepGlobal = false;
    if (action == Action::Unusable) {
        // MODIFY PARTITION p [REBUILD] UNUSABLE LOCAL INDEXES
        if (wordAt(nodes, at, "REBUILD")) {
            done = Action::Rebuild;
            ++at;
        }
        if (!wordAt(nodes, at, "UNUSABLE") || !wordAt(nodes, at + 1, "LOCAL") || !wordAt(nodes, at + 2, "INDEXES"))
            fail(ora::kInvalidSqlStatement, at < nodes.size() ? nodes[at] : nodes[0],
                 "ALTER TABLE ... MODIFY PARTITION ... " + (at < nodes.size() ? textOf(nodes[at]) : std::string()));
        at += 3;
    }
    // The MODIFY form takes no further clauses, so it skips the loop and anything left over is
    // refused after it.
    while (at < nodes.size() && action != Action::Unusable) {
        if (wordAt(nodes, at, "UPDATE") && wordAt(nodes, at + 1, "INDEXES")) {
            keepLocal = keepGlobal = true;
            at += 2;
        } else if (wordAt(nodes, at, "UPDATE") && wordAt(nodes, at + 1, "GLOBAL") && wordAt(nodes, at + 2, "INDEXES")) {
            keepGlobal = true;
            at += 3;
        } else if (wordAt(nodes, at, "INVALIDATE") && wordAt(nodes, at + 1, "GLOBAL") &&
                   wordAt(nodes, at + 2, "INDEXES")) {
            at += 3;
        } else if ((wordAt(nodes, at, "DROP") || wordAt(nodes, at, "REUSE")) && wordAt(nodes, at + 1, "STORAGE") &&
                   action == Action::Truncate) {
            at += 2;
        } else if (action == Action::Move) {
            // The segment's attributes; the emulator keeps the partition's tablespace as it was.
            const std::size_t before = at;
            Physical ignored;
            readPhysical(nodes, at, ignored);
            // Nothing was read, so the next round would stand at the same node and the loop would
            // never end; the node is reported instead.
            if (at == before)
                fail(ora::kNotProperlyEnded, nodes[at]);
        } else {
            fail(ora::kNotProperlyEnded, nodes[at]);
        }
    }
    if (at < nodes.size())
        fail(ora::kNotProperlyEnded, nodes[at]);
    const TranslationContext context = context_;
    const std::string target = SqlEmitter::quoted(owner) + "." + SqlEmitter::quoted(table);
    result_.dictionaryChanges.push_back([=](B& builder) {
        const auto found = builder.findObject(owner, table, 2);
        if (!found)
            throw OraError(ora::kTableNotFound, {}, offset);
        const int number = *found;
        const std::vector<B::PartitionEntry> partitions = builder.tablePartitions(number);
        if (partitions.empty())
            throw OraError(14501, {}, offset); // object is not partitioned
        const auto entry = std::find_if(partitions.begin(), partitions.end(),
                                        [&](const B::PartitionEntry& part) { return part.name == partition; });
        if (entry == partitions.end())
            throw OraError(2149, {}, offset); // specified partition does not exist
        // Rebuild makes the index partitions usable and the plain form makes them unusable. Both
        // return before the partitioning method and the rows are looked at, so they work the same
        // for an empty partition.
        if (done == Action::Unusable || done == Action::Rebuild) {
            builder.setLocalIndexPartitionsUsable(number, entry->position, done == Action::Rebuild);
            return;
        }
        // The truncate of a partition with subpartitions is not stopped here; only the move is.
        if (action == Action::Move &&
            !builder.queryIntegers("SELECT 1 FROM \"ORAEMU_TAB_SUBPARTITIONS$\" WHERE \"POBJ#\" = ?1", {entry->number})
                 .empty())
            throw OraError(14257, {}, offset); // cannot move a composite partition
        // Only a partition that holds rows changes the indexes' states.
        const Layout layout = layoutOf(builder, number, offset);
        std::vector<std::string> highValues;
        for (const B::PartitionEntry& part : layout.partitions)
            highValues.push_back(part.highValue);
        // The index comes from one list and is used on the other; they agree because both come
        // from the same look-up with no change to the dictionary in between.
        const std::size_t index = static_cast<std::size_t>(entry - partitions.begin());
        const std::string rows = holds(layout, highValues, index);
        // An empty partition ends the work here, so its truncate also succeeds when enabled
        // foreign keys refer to the table.
        if (!holdsTrue(builder, context, "EXISTS (SELECT 1 FROM " + target + " WHERE " + rows + ")"))
            return;
        if (action == Action::Truncate) {
            // Here k is a key of this table and c a constraint of another table that refers to it.
            // References from the table to itself are left out, and a null ENABLED means the
            // constraint is disabled.
            if (!builder
                     .queryIntegers("SELECT 1 FROM \"CDEF$\" c JOIN \"CDEF$\" k ON k.\"CON#\" = c.\"RCON#\" WHERE"
                                    " k.\"OBJ#\" = ?1 AND c.\"OBJ#\" <> ?1 AND c.\"ENABLED\" IS NOT NULL",
                                    {number})
                     .empty())
                throw OraError(2266, {}, offset); // unique/primary keys referenced by enabled foreign keys
            runOracle(builder, context, "DELETE FROM " + target + " WHERE " + rows);
        } else if (!keepLocal) {
            // Reached by a move only: a truncate leaves the local index partitions as they were.
            // The entry's position picks the index partitions that go with the moved one.
            builder.setLocalIndexPartitionsUsable(number, entry->position, false);
        }
        // Both a truncate and a move of a partition with rows come here, and either UPDATE clause
        // prevents the marking.
        if (!keepGlobal)
            builder.markGlobalIndexesUnusable(number);
    });
}

} // namespace oraemu
