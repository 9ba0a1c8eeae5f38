/*
 * Turns one Oracle statement into SQLite text, together with its kind, function code, binds,
 * session settings and a map of offsets back to the original. The translator cuts off a stored
 * unit's body, tokenizes the rest, checks limits on the bare tokens, builds a node tree, has it
 * rewritten in place and emits what is left of it. The statement rewriter picks a path by the
 * leading words; it and the DDL helpers work on the same tokens and write into one shared result.
 * A tree left empty means that the result carries the meaning and there is no statement text. The
 * limit checks must come before the tree is built, and the nesting check before the emitter, which
 * recurses.
 */
#include "oraemu/sql/SqlTranslator.h"

#include "oraemu/Ascii.h"
#include "oraemu/OraError.h"
#include "oraemu/sql/DdlRewriter.h"
#include "oraemu/sql/DictionaryDdl.h"
#include "oraemu/sql/SqlRewriter.h"
#include "oraemu/sql/SqlTokenizer.h"
#include "oraemu/sql/SqlTree.h"
#include "oraemu/values/OracleType.h"

#include <algorithm>
#include <optional>

namespace oraemu {

// Finds the last map entry that begins at or before the SQLite offset and returns that entry's
// original offset, without adding the distance into it. With entries (0, 0) and (10, 7), offset 12
// gives 7. The entries must be in ascending order of their first member for the binary search to
// work. A negative offset or an empty map gives -1.
int Translation::originalOffset(int sqliteOffset) const
{
    if (sqliteOffset < 0 || offsets.empty())
        return -1;
    const auto position = static_cast<std::size_t>(sqliteOffset);
    // upper_bound stops at the first entry past the position, so the step back below lands on the
    // entry that holds it; a position equal to an entry's start finds that very entry.
    auto it = std::upper_bound(offsets.begin(), offsets.end(), position,
                               [](std::size_t value, const auto& entry) { return value < entry.first; });
    // Stepping back from the first entry would leave the vector, so a position before it takes the
    // first entry's original offset.
    if (it == offsets.begin())
        return static_cast<int>(offsets.front().second);
    --it;
    return static_cast<int>(it->second);
}

namespace {

/// Dispatches a statement by its first words and rewrites the statements other than queries and DDL.
class StatementRewriter : public SqlRewriter {
public:
    using SqlRewriter::SqlRewriter;

    void run(NodeList& nodes);

private:
    bool isAnyOf(const SqlNode& node, std::initializer_list<const char*> words) const
    {
        for (const char* word : words) {
            if (isWord(node, word))
                return true;
        }
        return false;
    }
    /// DDL: the dictionary's changes from an untouched copy of the tree, and the SQLite statement that changes
    /// the stored table, view or index, where there is one.
    void processDdl(NodeList& nodes);
    void processInsert(NodeList& nodes);
    /// INSERT ... VALUES with DEFAULT among the values: those values and their columns left out. Returns the
    /// position of the values then, npos when every column takes its default.
    std::size_t leaveOutDefaults(NodeList& nodes, std::optional<std::size_t> columnsAt, std::size_t valuesAt,
                                 const Scope& scope);
    void processUpdate(NodeList& nodes);
    /// The function that stores a value as the column does and its arguments after the value
    /// ("ora_store, 96, 5, 0"), or nothing when the column takes values as they are.
    std::optional<std::string> storeArguments(const std::string& stored, const std::string& column);
    /// The value as a call of the store function with its arguments.
    static NodeList storedValue(NodeList&& value, const std::string& arguments);
    /// The target columns of INSERT: those listed, else the table's.
    std::vector<std::string> insertColumns(const NodeList& nodes, std::optional<std::size_t> columnsAt,
                                           const std::string& stored);
    /// INSERT ... query: the query's columns stored as the target's columns store them.
    void storeQueryColumns(NodeList& nodes, std::size_t at, const std::vector<std::string>& columns,
                           const std::string& stored);
    void processDelete(NodeList& nodes);
    void processAlterSession(NodeList& nodes);
    void processSetTransaction(NodeList& nodes);
};

// Sets the kind and, outside DDL, the function code before handing the tree to the branch that
// rewrites it. Branches that have nothing for SQLite to run clear the nodes, and the kind alone
// then tells the caller what to do.
void StatementRewriter::run(NodeList& nodes)
{
    // The test goes over the flat token list, not the tree, so a semicolon inside parentheses is
    // refused as well as one at the end of the statement. The error carries its offset.
    for (const SqlToken& t : tokens_) {
        if (t.isSymbol(";"))
            throw OraError(ora::kInvalidCharacter, {}, static_cast<int>(t.offset));
    }
    if (nodes.empty())
        failAtEnd(ora::kInvalidSqlStatement);
    const SqlNode& first = nodes.front();
    // A statement may open with a parenthesized query, which is a group node and has no first word
    // to compare.
    if (isWord(first, "SELECT") || isWord(first, "WITH") || isQueryGroup(first)) {
        result_.kind = StatementKind::Query;
        result_.functionCode = 4;
        processQuery(nodes, 0, nullptr, &result_.items);
    } else if (isWord(first, "INSERT")) {
        result_.kind = StatementKind::Insert;
        result_.functionCode = 3;
        processInsert(nodes);
    } else if (isWord(first, "UPDATE")) {
        result_.kind = StatementKind::Update;
        result_.functionCode = 5;
        processUpdate(nodes);
    } else if (isWord(first, "DELETE")) {
        result_.kind = StatementKind::Delete;
        result_.functionCode = 9;
        // ALTER SESSION has to be kept out here, or it would be taken as DDL and never reach its
        // own branch below.
        processDelete(nodes);
    } else if (isAnyOf(first, {"CREATE", "DROP", "ALTER", "COMMENT", "GRANT", "REVOKE", "RENAME"}) &&
               !(isWord(first, "ALTER") && nodes.size() > 1 && isWord(nodes[1], "SESSION"))) {
        result_.kind = StatementKind::Ddl;
        processDdl(nodes);
    } else if (isWord(first, "ALTER") && nodes.size() > 1 && isWord(nodes[1], "SESSION")) {
        result_.kind = StatementKind::AlterSession;
        processAlterSession(nodes);
    } else if (isWord(first, "SET") && nodes.size() > 1 && isWord(nodes[1], "TRANSACTION")) {
        result_.kind = StatementKind::SetTransaction;
        processSetTransaction(nodes);
    } else if (isWord(first, "COMMIT") || isWord(first, "ROLLBACK")) {
        // Words after COMMIT or ROLLBACK are ignored, except TO: ROLLBACK TO a savepoint must
        // fail, since reporting it as a plain Rollback would undo the whole transaction.
        result_.kind = isWord(first, "COMMIT") ? StatementKind::Commit : StatementKind::Rollback;
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            if (isWord(nodes[i], "TO"))
                fail(ora::kInvalidSqlStatement, nodes[i]);
        }
        nodes.clear();
    } else {
        fail(ora::kInvalidSqlStatement, first);
    }
}

// The dictionary reads the statement first, so one it does not accept fails before any node is
// rewritten. Only then does the DDL rewriter, or the clearing of the nodes, settle what SQLite
// gets to run.
void StatementRewriter::processDdl(NodeList& nodes)
{
    const NodeList original = nodes;
    if (!DictionaryDdl(context_, sql_, tokens_, result_).read(original)) {
        // The error text quotes the leading words, four at most, and stops at the first node that
        // is not a word: CREATE followed by A B C D is reported as "CREATE A B C".
        std::string what = nameOf(nodes[0]);
        for (std::size_t i = 1; i < nodes.size() && i < 4 && isAnyWord(nodes[i]); ++i)
            what += " " + nameOf(nodes[i]);
        fail(ora::kInvalidSqlStatement, nodes[0], what);
    }
    DdlRewriter ddl(context_, sql_, tokens_, result_);
    // Steps over modifiers in whatever order they come and returns the position of the word naming
    // the object. In CREATE OR REPLACE FORCE VIEW it goes from 1 to 4. It returns nodes.size()
    // when nothing but modifiers follows, so callers must test the bound.
    const auto kindAt = [&](std::size_t at) {
        while (at < nodes.size() && isAnyOf(nodes[at], {"OR", "REPLACE", "FORCE", "NOFORCE", "GLOBAL", "TEMPORARY",
                                                        "UNIQUE", "BITMAP", "PUBLIC"}))
            ++at;
        return at;
    };
    const SqlNode& first = nodes[0];
    if (isWord(first, "CREATE")) {
        const std::size_t at = kindAt(1);
        // Kinds other than these have no SQLite counterpart: the dictionary's changes are the
        // whole effect, and the nodes are cleared.
        if (at < nodes.size() && isAnyOf(nodes[at], {"TABLE", "VIEW", "INDEX"}))
            ddl.create(nodes);
        else if (at + 1 < nodes.size() && isWord(nodes[at], "MATERIALIZED") && isWord(nodes[at + 1], "VIEW"))
            ddl.createMaterializedView(nodes);
        else
            nodes.clear();
    } else if (isWord(first, "DROP")) {
        if (nodes.size() > 1 && isAnyOf(nodes[1], {"TABLE", "VIEW", "INDEX"}))
            ddl.drop(nodes);
        else if (nodes.size() > 2 && isWord(nodes[1], "MATERIALIZED"))
            ddl.dropMaterializedView(nodes);
        else
            nodes.clear();
    } else if (isWord(first, "ALTER") && nodes.size() > 1 && isWord(nodes[1], "TABLE")) {
        ddl.alterTable(nodes);
    } else if (isWord(first, "ALTER") && nodes.size() > 1 && isWord(nodes[1], "INDEX")) {
        ddl.alterIndex(nodes);
    } else if (isWord(first, "RENAME")) {
        ddl.rename(nodes);
    } else {
        nodes.clear();
    }
    // Zero means that no code was set while the dictionary was read or the statement rewritten. A
    // code set there is more specific and must not be overwritten by this fallback.
    if (result_.functionCode == 0)
        result_.functionCode = isWord(first, "CREATE") ? 1 : isWord(first, "DROP") ? 12 : 15;
}

// Looks up the column's declared type in the catalog and builds the call's text from the parsed
// type. Nothing is returned for an empty name, an unknown column, a type that does not parse or
// one the switch does not list; callers then leave the value alone. Each returned string must be a
// function name, a comma and the further arguments, because storedValue cuts it at the first
// comma.
std::optional<std::string> StatementRewriter::storeArguments(const std::string& stored, const std::string& column)
{
    if (stored.empty() || column.empty())
        return std::nullopt;
    const auto declared = context_.catalog->columnDeclaredType(stored, column);
    if (!declared)
        return std::nullopt;
    const auto type = parseDeclaredType(*declared, 1);
    if (!type)
        return std::nullopt;
    const auto arguments = [](int code, int size, int flag) {
        return "ora_store, " + std::to_string(code) + ", " + std::to_string(size) + ", " + std::to_string(flag);
    };
    switch (type->code) {
    case typecode::kChar: {
        // Blank-padded to the declared length: characters for CHAR(n CHAR) and NCHAR, bytes otherwise.
        std::string upper;
        // The declared type may be written in any case, and the two searches below compare
        // capitals.
        for (const char ch : *declared)
            upper += ascii::toUpper(ch);
        // The parsed size of an NCHAR is halved to get its characters, so a size of 20 is passed
        // as 10 with flag 1. CHAR(5 CHAR) contains " CHAR)" and passes flag 1 too, while CHAR(5)
        // does not and passes 0.
        const bool national = upper.rfind("NCHAR", 0) == 0;
        const bool characters = national || upper.find(" CHAR)") != std::string::npos;
        return arguments(typecode::kChar, national ? type->size / 2 : type->size, characters ? 1 : 0);
    }
    // Scale -127 marks a number without a fixed scale, which goes to the general function.
    // Precision 5 and scale 2 give "ora_store_number, 5, 2" instead.
    case typecode::kNumber:
        // A fixed-point number is rounded to its scale.
        if (type->scale != -127)
            return "ora_store_number, " + std::to_string(type->precision) + ", " + std::to_string(type->scale);
        return arguments(typecode::kNumber, 0, 0);
    case typecode::kIntervalYm:
    case typecode::kIntervalDs:
        return "ora_store_interval, " + std::to_string(type->code) + ", " + std::to_string(type->precision) + ", " +
               std::to_string(type->scale);
    // Binary floating-point columns share the call of a NUMBER without a fixed scale, so the store
    // function is given the NUMBER code and not the column's own.
    case typecode::kBinaryFloat:
    case typecode::kBinaryDouble:
        return arguments(typecode::kNumber, 0, 0);
    case typecode::kDate:
        return arguments(typecode::kDate, 0, 0);
    case typecode::kTimestamp:
    case typecode::kTimestampTz:
    case typecode::kTimestampLtz:
        // The scale travels in the place where a CHAR passes its length, and the column's own code
        // tells the three timestamp types apart.
        return arguments(type->code, type->scale, 0);
    default:
        return std::nullopt;
    }
}

// Builds the call as nodes: value x with "ora_store, 96, 5, 0" becomes (ora_store(x, 96, 5, 0)).
// The text from the first comma on is appended after the value as it is, so the arguments must
// contain a comma. The outer group makes the result a single node, whatever the length of the
// value.
NodeList StatementRewriter::storedValue(NodeList&& value, const std::string& arguments)
{
    // The function's name, then its arguments after the value.
    const std::size_t comma = arguments.find(',');
    NodeList args = std::move(value);
    args.push_back(SqlNode::makeText(arguments.substr(comma), -1, true));
    NodeList out;
    out.push_back(SqlNode::makeText(arguments.substr(0, comma), -1));
    out.push_back(SqlNode::makeGroup(std::move(args)));
    NodeList wrapped;
    wrapped.push_back(SqlNode::makeGroup(std::move(out)));
    return wrapped;
}

// The result runs parallel to the values of the INSERT: entry k names the target of value k.
// Without a column list the catalog's column order decides, and with no stored table either the
// result is empty.
std::vector<std::string> StatementRewriter::insertColumns(const NodeList& nodes, std::optional<std::size_t> columnsAt,
                                                          const std::string& stored)
{
    if (!columnsAt)
        return stored.empty() ? std::vector<std::string>() : context_.catalog->columnNames(stored);
    std::vector<std::string> names;
    const NodeList& list = nodes[*columnsAt].children;
    std::size_t start = 0;
    // The loop runs one past the last node so that the end of the list closes a name just as a
    // comma does. For (a, t.b) it yields the names of a and b. A position without a name yields an
    // empty string, which keeps later positions aligned and makes storeArguments return nothing;
    // an empty list yields one such entry.
    for (std::size_t k = 0; k <= list.size(); ++k) {
        if (k < list.size() && !isSymbol(list[k], ","))
            continue;
        // A column named with its table ("t.c") is the last name.
        names.push_back(k > start && isName(list[k - 1]) ? nameOf(list[k - 1]) : std::string());
        start = k + 1;
    }
    return names;
}

// First rewrites the query in place, then wraps it in an outer SELECT if at least one target
// column converts its values. The wrapping reads the query's columns by name, so it is given up
// when those names cannot be listed or told apart.
void StatementRewriter::storeQueryColumns(NodeList& nodes, std::size_t at, const std::vector<std::string>& columns,
                                          const std::string& stored)
{
    std::vector<SelectItem> items;
    // This rewrite also collects the select items. It comes before the early returns below, so
    // each of them leaves a translated query in the nodes, only without the conversions.
    processRange(nodes, at, nodes.size(), [&](NodeList& query) { processQuery(query, 0, nullptr, &items); });
    if (items.size() != columns.size())
        return;
    std::vector<std::optional<std::string>> arguments;
    bool any = false;
    for (std::size_t k = 0; k < items.size(); ++k) {
        // A star stands for an unknown number of columns, so neither their names nor their targets
        // can be paired.
        if (items[k].star)
            return;
        // With SELECT a, A the outer query could not say which of the two it reads, so a repeated
        // name leaves the query unwrapped.
        for (std::size_t other = 0; other < k; ++other) {
            // SQLite names a query's columns without regard to case.
            const std::string& a = items[other].name;
            const std::string& b = items[k].name;
            if (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                    return ascii::toUpper(x) == ascii::toUpper(y);
                }))
                return;
        }
        arguments.push_back(storeArguments(stored, columns[k]));
        any = any || arguments.back().has_value();
    }
    if (!any)
        return;
    // The query is read as a subquery by its column names, each stored as its column stores it.
    NodeList query(std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(at)),
                   std::make_move_iterator(nodes.end()));
    // The nodes from here on were moved into the query above and are empty shells; they are
    // dropped so that the outer SELECT takes their place.
    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(at), nodes.end());
    std::vector<NodeList> values;
    for (std::size_t k = 0; k < items.size(); ++k) {
        NodeList value;
        value.push_back(SqlNode::makeText(SqlEmitter::quoted(items[k].name), -1, true));
        values.push_back(arguments[k] ? storedValue(std::move(value), *arguments[k]) : std::move(value));
    }
    // When only the first column converts, SELECT a, b FROM s becomes SELECT (ora_store("a",
    // ...)), "b" FROM (SELECT a, b FROM s). The order of the items is kept, since INSERT matches
    // them to its columns by position.
    nodes.push_back(SqlNode::makeText("SELECT", -1));
    for (SqlNode& node : joinWithCommas(std::move(values)))
        nodes.push_back(std::move(node));
    nodes.push_back(SqlNode::makeText("FROM", -1));
    nodes.push_back(SqlNode::makeGroup(std::move(query)));
}

// Reads the target table, an optional column list and then either VALUES or a query. For VALUES
// the order matters: values are wrapped in their store calls, DEFAULT entries are taken out, and
// the expression pass runs over what remains.
void StatementRewriter::processInsert(NodeList& nodes)
{
    std::size_t i = 1;
    if (i >= nodes.size() || !isWord(nodes[i], "INTO"))
        failAt(925, nodes, i);
    ++i;
    if (i >= nodes.size())
        failAtEnd(903);
    Scope scope;
    i = processTableReference(nodes, i, scope, ObjectAccess::Insert);
    std::optional<std::size_t> columnsAt;
    // A group after the table is the column list unless it holds a query, as in INSERT INTO t
    // (SELECT ...).
    if (i < nodes.size() && nodes[i].kind == SqlNode::Kind::Group && !isQueryGroup(nodes[i]))
        columnsAt = i++;
    if (i >= nodes.size())
        failAtEnd(ora::kMissingExpression);
    const std::string stored = scope.tables.empty() ? std::string() : scope.tables.front().stored;
    const std::vector<std::string> columns = insertColumns(nodes, columnsAt, stored);
    if (isWord(nodes[i], "VALUES")) {
        ++i;
        if (i >= nodes.size() || nodes[i].kind != SqlNode::Kind::Group)
            failAt(ora::kMissingLeftParenthesis, nodes, i);
        NodeList& values = nodes[i].children;
        const std::vector<std::size_t> valueCommas = commas(values);
        // Values are paired with columns by position, so this runs only if the counts agree: two
        // commas make three values for three columns. On a mismatch the values pass on
        // unconverted, and leaveOutDefaults reports the count if DEFAULT is among them.
        if (!values.empty() && valueCommas.size() + 1 == columns.size()) {
            // The commas stay the statement's own, which DEFAULT among the values is found by.
            NodeList wrapped;
            std::size_t start = 0;
            for (std::size_t k = 0; k < columns.size(); ++k) {
                const std::size_t end = k < valueCommas.size() ? valueCommas[k] : values.size();
                NodeList value(std::make_move_iterator(values.begin() + static_cast<std::ptrdiff_t>(start)),
                               std::make_move_iterator(values.begin() + static_cast<std::ptrdiff_t>(end)));
                // A lone DEFAULT must stay a bare word, because leaveOutDefaults recognizes it by
                // that; inside a store call it would not be found.
                const bool isDefault = value.size() == 1 && isWord(value[0], "DEFAULT");
                const auto arguments = isDefault || value.empty() ? std::nullopt : storeArguments(stored, columns[k]);
                for (SqlNode& node : arguments ? storedValue(std::move(value), *arguments) : std::move(value))
                    wrapped.push_back(std::move(node));
                // Each comma is moved across behind its value, and the last value has none. For
                // nodes 1 , 2 the comma is at index 1: the first value is [0, 1) and the next
                // starts at 2.
                if (end < values.size())
                    wrapped.push_back(std::move(values[end]));
                start = end + 1;
            }
            values = std::move(wrapped);
        }
        // The position is taken anew because a column list may have been inserted before VALUES.
        // npos means that the statement now ends in DEFAULT VALUES and no expression is left to
        // process.
        i = leaveOutDefaults(nodes, columnsAt, i, scope);
        if (i == std::string::npos)
            return;
        // The store calls are already in place here, so this pass runs over them too.
        // processUpdate works the other way round and wraps after its pass.
        processExpression(nodes[i].children, scope);
        if (i + 1 < nodes.size())
            fail(ora::kNotProperlyEnded, nodes[i + 1]);
        return;
    }
    // The parentheses around a query that ends the statement are removed so that the SELECT or
    // WITH test below sees its first word. The group is moved out first, because the erase
    // destroys the node that owns the children.
    if (isQueryGroup(nodes[i]) && i + 1 == nodes.size()) {
        SqlNode group = std::move(nodes[i]);
        nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i), nodes.end());
        for (SqlNode& node : group.children)
            nodes.push_back(std::move(node));
    }
    if (!isWord(nodes[i], "SELECT") && !isWord(nodes[i], "WITH"))
        fail(ora::kMissingExpression, nodes[i]);
    storeQueryColumns(nodes, i, columns, stored);
}

// Drops each DEFAULT together with its column: (a, b, c) VALUES (1, DEFAULT, 3) becomes (a, c)
// VALUES (1, 3). The returned position must replace the caller's, which may have shifted.
std::size_t StatementRewriter::leaveOutDefaults(NodeList& nodes, std::optional<std::size_t> columnsAt,
                                                std::size_t valuesAt, const Scope& scope)
{
    NodeList& values = nodes[valuesAt].children;
    const std::vector<std::size_t> valueCommas = commas(values);
    // The split works on a copy, so the early return below leaves the statement's values as they
    // were.
    std::vector<NodeList> valueList = split(NodeList(values), valueCommas);
    const auto isDefault = [&](const NodeList& value) { return value.size() == 1 && isWord(value[0], "DEFAULT"); };
    if (std::none_of(valueList.begin(), valueList.end(), isDefault))
        return valuesAt;
    // SQLite takes no DEFAULT among the values: the column is left out, and SQLite gives it its default.
    std::vector<NodeList> columnList;
    if (columnsAt) {
        columnList = split(NodeList(nodes[*columnsAt].children), commas(nodes[*columnsAt].children));
    } else {
        // Without a column list the values match the table's columns by position, and leaving one
        // out would shift the rest. The list is therefore written out from the catalog.
        const std::string stored = scope.tables.empty() ? std::string() : scope.tables.front().stored;
        for (const std::string& name : context_.catalog->columnNames(stored))
            columnList.push_back({SqlNode::makeText(SqlEmitter::quoted(name), -1)});
    }
    // The loop below reads columnList by the index of a value, so the counts must be equal before
    // it starts.
    if (columnList.size() != valueList.size())
        fail(valueList.size() < columnList.size() ? 947 : 913, nodes[valuesAt]); // not enough / too many values
    std::vector<NodeList> keptColumns;
    std::vector<NodeList> keptValues;
    for (std::size_t k = 0; k < valueList.size(); ++k) {
        if (isDefault(valueList[k]))
            continue;
        keptColumns.push_back(std::move(columnList[k]));
        keptValues.push_back(std::move(valueList[k]));
    }
    // The tail is cut from the column list on or, without one, from the word VALUES just before
    // the group: INSERT INTO t (a) VALUES (DEFAULT) becomes INSERT INTO t DEFAULT VALUES.
    if (keptValues.empty()) {
        // Every column takes its default.
        nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(columnsAt ? *columnsAt : valuesAt - 1), nodes.end());
        nodes.push_back(SqlNode::makeText("DEFAULT VALUES", -1));
        return std::string::npos;
    }
    // values refers into nodes, so it has to be assigned before the insert further down, which may
    // move the nodes.
    values = joinWithCommas(std::move(keptValues));
    SqlNode columns = SqlNode::makeGroup(joinWithCommas(std::move(keptColumns)), -1);
    if (columnsAt) {
        nodes[*columnsAt] = std::move(columns);
        return valuesAt;
    }
    // The new list goes in front of the word VALUES and pushes the group one place on. In INSERT
    // INTO t VALUES (...) the group is at 4, the list goes in at 3, and the group ends up at 5.
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(valuesAt) - 1, std::move(columns));
    return valuesAt + 1;
}

// Handles the table, the assignments and the condition in turn. Both expression passes use the
// scope that the table reference filled, so that reference must be processed first.
void StatementRewriter::processUpdate(NodeList& nodes)
{
    if (nodes.size() < 2)
        failAtEnd(903);
    Scope scope;
    std::size_t i = processTableReference(nodes, 1, scope, ObjectAccess::Update);
    if (i >= nodes.size() || !isWord(nodes[i], "SET"))
        failAt(ora::kMissingKeyword, nodes, i);
    ++i;
    std::size_t end = i;
    // Only a WHERE at the top level ends the assignments; one inside a subquery is a child of its
    // group and is not met here.
    while (end < nodes.size() && !isWord(nodes[end], "WHERE"))
        ++end;
    const std::string stored = scope.tables.empty() ? std::string() : scope.tables.front().stored;
    // The assignments can grow or shrink, so the position after them comes from processRange and
    // not from end. It is then at WHERE or at the end of the nodes.
    i = processRange(nodes, i, end, [&](NodeList& assignments) {
        processExpression(assignments, scope);
        // "c = value": the value stored as the column stores it.
        std::vector<NodeList> parts = split(std::move(assignments), commas(assignments));
        for (NodeList& part : parts) {
            // Only the shape name, =, value is converted. An assignment such as (a, b) = (SELECT
            // ...) starts with a group and is left alone, and a lone DEFAULT must remain a
            // keyword.
            if (part.size() < 3 || !isName(part[0]) || !isSymbol(part[1], "=") ||
                (part.size() == 3 && isWord(part[2], "DEFAULT")))
                continue;
            const auto arguments = storeArguments(stored, nameOf(part[0]));
            if (!arguments)
                continue;
            // The value is moved out before the part is cut back to its name and equals sign; the
            // wrapped value is then appended behind them.
            NodeList value(std::make_move_iterator(part.begin() + 2), std::make_move_iterator(part.end()));
            part.resize(2);
            for (SqlNode& node : storedValue(std::move(value), *arguments))
                part.push_back(std::move(node));
        }
        assignments = joinWithCommas(std::move(parts));
    });
    if (i < nodes.size())
        processRange(nodes, i + 1, nodes.size(), [&](NodeList& condition) { processExpression(condition, scope); });
}

// Oracle lets FROM be left out. It is inserted when missing, so DELETE t becomes DELETE FROM t and
// the table is expected at position 2 either way. A bare DELETE gets the word too and then fails
// for want of a table.
void StatementRewriter::processDelete(NodeList& nodes)
{
    std::size_t i = 1;
    if (i < nodes.size() && isWord(nodes[i], "FROM")) {
        ++i;
    } else {
        nodes.insert(nodes.begin() + 1, SqlNode::makeText("FROM", -1));
        ++i;
    }
    if (i >= nodes.size())
        failAtEnd(903);
    Scope scope;
    i = processTableReference(nodes, i, scope, ObjectAccess::Delete);
    if (i < nodes.size()) {
        if (!isWord(nodes[i], "WHERE"))
            fail(ora::kNotProperlyEnded, nodes[i]);
        processRange(nodes, i + 1, nodes.size(), [&](NodeList& condition) { processExpression(condition, scope); });
    }
}

// Reads name = value settings up to the end, with no separator between them: SET a = 1 b = 2 gives
// two entries in statement order. Each keeps the offset of its name. The caller applies them from
// the result, so no nodes remain.
void StatementRewriter::processAlterSession(NodeList& nodes)
{
    std::size_t i = 2;
    if (i >= nodes.size() || !isWord(nodes[i], "SET"))
        failAt(ora::kInvalidAlterSession, nodes, i);
    ++i;
    if (i >= nodes.size())
        failAtEnd(922);
    while (i < nodes.size()) {
        if (!isAnyWord(nodes[i]))
            fail(922, nodes[i]);
        SessionSetting setting;
        setting.name = nameOf(nodes[i]);
        setting.offset = offsetOf(nodes[i]);
        ++i;
        if (i >= nodes.size() || !isSymbol(nodes[i], "="))
            failAt(922, nodes, i);
        ++i;
        if (i >= nodes.size())
            failAtEnd(922);
        // A node without a token of its own, such as a parenthesized group, cannot be a setting's
        // value.
        const SqlToken* value = token(nodes[i]);
        if (value == nullptr)
            fail(922, nodes[i]);
        // A sign is a token separate from its number, so "-" and "5" are joined to "-5" and one
        // more node is consumed. Any other symbol, or a sign with nothing usable after it, is
        // refused below.
        if (value->kind == TokenKind::Symbol && (value->value == "+" || value->value == "-") && i + 1 < nodes.size() &&
            token(nodes[i + 1]) != nullptr) {
            setting.value = value->value + token(nodes[i + 1])->value;
            ++i;
        } else if (value->kind == TokenKind::Symbol) {
            fail(922, nodes[i]);
        } else {
            setting.value = value->value;
        }
        ++i;
        result_.settings.push_back(std::move(setting));
    }
    nodes.clear();
}

// Looks for READ directly followed by ONLY anywhere after the first two words. Other options are
// accepted without effect, and the flag in the result is all that is kept.
void StatementRewriter::processSetTransaction(NodeList& nodes)
{
    for (std::size_t i = 2; i + 1 < nodes.size(); ++i) {
        if (isWord(nodes[i], "READ") && isWord(nodes[i + 1], "ONLY"))
            result_.readOnlyTransaction = true;
    }
    nodes.clear();
}

/// The length of a stored unit's header (CREATE ... PROCEDURE, FUNCTION, PACKAGE, TYPE up to its AS, IS, UNDER or
/// the semicolon of an incomplete type; a trigger up to its body): the PL/SQL after it is kept as source, not read as
/// SQL. npos for other statements.
std::size_t unitHeaderLength(std::string_view sql)
{
    // The raw text is scanned by hand because the tokenizer may raise an error on a PL/SQL body.
    // index counts the words and quoted names passed and serves only to tell the first word from
    // later ones. For CREATE PROCEDURE p (a NUMBER) IS ... the result is the offset of IS, so the
    // header ends before that word.
    std::size_t pos = 0;
    int depth = 0;
    int index = 0;
    bool trigger = false;
    bool unit = false;
    bool type = false;
    while (pos < sql.size()) {
        const char ch = sql[pos];
        if (ch == '-' && pos + 1 < sql.size() && sql[pos + 1] == '-') {
            // The position stays on the line break, which the next round skips like other
            // characters outside words. An unterminated comment or quote returns npos, so the
            // tokenizer gets the whole text and can report it.
            pos = sql.find('\n', pos);
            if (pos == std::string_view::npos)
                return std::string_view::npos;
            continue;
        }
        if (ch == '/' && pos + 1 < sql.size() && sql[pos + 1] == '*') {
            pos = sql.find("*/", pos + 2);
            if (pos == std::string_view::npos)
                return std::string_view::npos;
            pos += 2;
            continue;
        }
        if (ch == '\'' || ch == '"') {
            // Quoted text is passed over whole, so a unit named "IS" does not end its own header.
            // A doubled quote reads as two adjacent quoted pieces, which ends at the same place.
            const std::size_t close = sql.find(ch, pos + 1);
            if (close == std::string_view::npos)
                return std::string_view::npos;
            pos = close + 1;
            ++index;
            continue;
        }
        // The words that end a header count only at depth 0, so those inside a parameter list or a
        // trigger's parenthesized condition are passed over.
        if (ch == '(' || ch == ')') {
            depth += ch == '(' ? 1 : -1;
            ++pos;
            continue;
        }
        const bool wordChar = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                              ch == '_' || ch == '$' || ch == '#';
        if (!wordChar) {
            // An incomplete type ends at its semicolon: CREATE TYPE name;
            if (ch == ';' && depth == 0 && unit)
                return pos;
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        while (pos < sql.size() &&
               ((sql[pos] >= 'A' && sql[pos] <= 'Z') || (sql[pos] >= 'a' && sql[pos] <= 'z') ||
                (sql[pos] >= '0' && sql[pos] <= '9') || sql[pos] == '_' || sql[pos] == '$' || sql[pos] == '#'))
            ++pos;
        std::string word(sql.substr(start, pos - start));
        for (char& c : word)
            c = ascii::toUpper(c);
        // Statements that do not begin with CREATE leave here after one word, so ordinary queries
        // are not scanned to their end.
        if (index == 0 && word != "CREATE")
            return std::string_view::npos;
        // Between CREATE and the kind of unit only these modifiers may stand. Another word, such
        // as TABLE, shows plain DDL, which is tokenized in full.
        if (!unit && !trigger && index > 0) {
            if (word == "PROCEDURE" || word == "FUNCTION" || word == "PACKAGE" || word == "TYPE") {
                unit = true;
                type = word == "TYPE";
            } else if (word == "TRIGGER")
                trigger = true;
            else if (word != "OR" && word != "REPLACE" && word != "EDITIONABLE" && word != "NONEDITIONABLE")
                return std::string_view::npos;
        } else if (depth == 0 && unit && (word == "AS" || word == "IS" || (type && word == "UNDER"))) {
            return start;
        } else if (depth == 0 && trigger && (word == "BEGIN" || word == "DECLARE" || word == "CALL")) {
            return start;
        }
        ++index;
    }
    return std::string_view::npos;
}

/// Refuses a compound query of more branches than the rewriter takes before the statement's tree is built, at the
/// first token of the branch past the limit, where the rewriter would: a crafted statement of a hundred thousand
/// branches then costs its tokens and no tree.
void refuseLongCompounds(const std::vector<SqlToken>& tokens)
{
    // The set operators met at each open parenthesis level, the outermost first.
    std::vector<std::size_t> operators(1, 0);
    // Each open parenthesis has its own count, so the operators of a subquery do not add to those
    // of the query around it. The outermost count is never popped, even by a stray closing
    // parenthesis, so back() stays valid.
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        const SqlToken& token = tokens[index];
        if (token.kind == TokenKind::Symbol) {
            if (token.value == "(")
                operators.push_back(0);
            else if (token.value == ")" && operators.size() > 1)
                operators.pop_back();
            continue;
        }
        if (token.kind != TokenKind::Word ||
            (token.value != "UNION" && token.value != "INTERSECT" && token.value != "MINUS"))
            continue;
        // n operators join n + 1 branches, so the operator that brings the count up to the limit
        // starts the first branch too many. With a limit of 3, that would be the third operator.
        if (++operators.back() < SqlRewriter::kMaxCompoundBranches)
            continue;
        // The error points at the branch itself, so the ALL of UNION ALL is stepped over.
        std::size_t branch = index + 1;
        if (branch < tokens.size() && tokens[branch].isWord("ALL"))
            ++branch;
        // A missing branch is the rewriter's error to report.
        if (branch < tokens.size() && tokens[branch].kind != TokenKind::End)
            throw OraError(ora::kOutOfSharedMemory, {}, static_cast<int>(tokens[branch].offset));
    }
}

/// Refuses an expression whose chain of operators, of AND and OR, or of CASE arms runs past what the rewriter and
/// SQLite take, before the statement's tree is built: a crafted chain of a million terms costs its tokens only.
/// A chain is refused at its first token (ORA-04031), a CASE at the argument past the 255th (ORA-00939).
void refuseLongChains(const std::vector<SqlToken>& tokens)
{
    // One pass keeps a stack of chains, one for each open parenthesis, and a stack of open CASE
    // expressions. Counts belong to a level, so leaving a parenthesis resumes the outer chain
    // where it stood.
    constexpr std::size_t kMaxChain = static_cast<std::size_t>(SqlTree::kMaxRewrittenNesting);
    constexpr std::size_t kMaxCaseArguments = 255;
    // operators counts within the current condition and starts again at each AND or OR; conditions
    // counts those words themselves.
    struct Chain {
        std::size_t operators = 0;
        std::size_t conditions = 0;
        std::size_t start = 0; ///< the token the chain begins at
    };
    // level is the size of the chain stack at the CASE word. WHEN, ELSE and END are matched to the
    // innermost CASE only at that same level.
    struct Case {
        std::size_t level;
        std::size_t arguments;
    };
    std::vector<Chain> levels(1);
    std::vector<Case> cases;
    // Decides whether +, - or * after this token joins two operands. In a - -b the second minus
    // follows a symbol and is a sign, so one operator is counted; the star of COUNT(*) follows "("
    // and counts none. The listed keywords are those that stand for a value or, like END, close
    // one.
    const auto endsOperand = [](const SqlToken& token) {
        switch (token.kind) {
        case TokenKind::Number:
        case TokenKind::String:
        case TokenKind::Bind:
        case TokenKind::QuotedIdentifier:
            return true;
        case TokenKind::Symbol:
            return token.value == ")";
        case TokenKind::Word:
            return !SqlRewriter::isKeyword(token.value) || token.value == "END" || token.value == "NULL" ||
                   token.value == "SYSDATE" || token.value == "USER" || token.value == "UID" ||
                   token.value == "ROWNUM" || token.value == "ROWID" || token.value == "LEVEL";
        case TokenKind::End:
            break;
        }
        return false;
    };
    const auto restart = [&](std::size_t next) { levels.back() = Chain{0, 0, next}; };
    const auto refuse = [&](int code, std::size_t index) {
        throw OraError(code, {}, static_cast<int>(tokens[index].offset));
    };
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        const SqlToken& token = tokens[index];
        const bool afterOperand = index > 0 && endsOperand(tokens[index - 1]);
        // This reference points into levels, and a push may move its storage. The parenthesis
        // branch therefore must not use it after pushing.
        Chain& chain = levels.back();
        if (token.kind == TokenKind::Symbol) {
            const std::string& symbol = token.value;
            if (symbol == "(") {
                // Deeper than the tree takes: refused here as the tree's builder would, at this parenthesis.
                if (levels.size() > static_cast<std::size_t>(SqlTree::kMaxNesting))
                    refuse(ora::kOutOfSharedMemory, index);
                // The stack holds one entry more than there are open parentheses, so the test
                // above lets kMaxNesting of them stand open and refuses the next. That is the
                // parenthesis at which the tokenizer stops, so a shortened token list does not
                // reach the tree builder.
                levels.push_back(Chain{0, 0, index + 1});
            } else if (symbol == ")") {
                if (levels.size() > 1)
                    levels.pop_back();
            } else if (symbol == ",") {
                // Items of a list are separate expressions, so each starts its own chain.
                restart(index + 1);
            } else if (symbol == "||" || symbol == "=" || symbol == "<>" || symbol == "!=" || symbol == "^=" ||
                       symbol == "<" || symbol == ">" || symbol == "<=" || symbol == ">=" || symbol == "/" ||
                       ((symbol == "+" || symbol == "-" || symbol == "*") && afterOperand)) {
                // The chain may reach the limit and fails one past it. The error is placed at the
                // first token of the chain, not at the operator that went over.
                if (++chain.operators > kMaxChain)
                    refuse(ora::kOutOfSharedMemory, chain.start);
            }
            continue;
        }
        if (token.kind != TokenKind::Word)
            continue;
        const std::string& word = token.value;
        if (word == "AND" || word == "OR") {
            // Each AND or OR begins a new condition, so a = 1 AND b = 2 counts one condition and
            // never more than one operator. The start is kept, because the whole chain is what
            // would be refused.
            if (++chain.conditions > kMaxChain)
                refuse(ora::kOutOfSharedMemory, chain.start);
            chain.operators = 0;
        } else if (word == "CASE") {
            // A simple CASE counts its selector among its arguments.
            const bool simple = index + 1 < tokens.size() && !tokens[index + 1].isWord("WHEN");
            cases.push_back(Case{levels.size(), simple ? 1U : 0U});
        } else if ((word == "WHEN" || word == "ELSE") && !cases.empty() && cases.back().level == levels.size()) {
            // WHEN adds two, its condition and its result, and ELSE adds one. A CASE without a
            // selector reaches 254 with 127 arms and 255 with an ELSE, which passes; a 128th arm
            // makes 256 and is refused. With a selector, 127 arms already make 255, so an ELSE is
            // one too many.
            cases.back().arguments += word == "WHEN" ? 2 : 1;
            if (cases.back().arguments > kMaxCaseArguments)
                refuse(ora::kTooManyArguments, index);
            // The arms of a CASE do not continue one another's chains, so the counts start again.
            // The start stays where it was, so a later refusal still points at the beginning of
            // the enclosing expression.
            chain.operators = 0;
            chain.conditions = 0;
        } else if (word == "THEN") {
            chain.operators = 0;
            chain.conditions = 0;
        } else if (word == "END" && !cases.empty() && cases.back().level == levels.size()) {
            cases.pop_back();
        } else if (word == "SELECT" || word == "FROM" || word == "WHERE" || word == "HAVING" || word == "BY" ||
                   word == "SET" || word == "VALUES" || word == "ON" || word == "INTO" || word == "UNION" ||
                   word == "INTERSECT" || word == "MINUS") {
            // These words open a new clause or query branch, whose expressions have nothing to do
            // with the chain before.
            restart(index + 1);
        }
    }
}

} // namespace

SqlTranslator::SqlTranslator(TranslationContext context) : context_(std::move(context)) {}

// Runs the stages in a fixed order, each relying on the one before; errors leave as exceptions, so
// no partial result is returned. The token vector must stay unchanged to the end, because the
// tree, the rewriter, the nesting check and the emitter all work with it.
Translation SqlTranslator::translate(std::string_view sql)
{
    // For a stored unit only the header is tokenized, so the offsets in its tokens still match the
    // full text, which begins with that header.
    const std::size_t header = unitHeaderLength(sql);
    const std::vector<SqlToken> tokens =
        // Past the depth the chain check refuses, the rest of a crafted text is never split into tokens.
        SqlTokenizer::tokenize(header == std::string_view::npos ? sql : sql.substr(0, header),
                               static_cast<std::size_t>(SqlTree::kMaxNesting));
    refuseLongCompounds(tokens);
    refuseLongChains(tokens);
    NodeList nodes = SqlTree::build(tokens);
    Translation result;
    StatementRewriter rewriter(context_, sql, tokens, result);
    rewriter.run(nodes);
    // The rewrite nests operator chains and calls; the emitter recurses over what it made.
    SqlTree::checkNesting(nodes, SqlTree::kMaxRewrittenNesting, tokens);
    SqlEmitter emitter(tokens, result.binds);
    emitter.emit(nodes);
    // The last token is the End token, and its leading text is what stood after the last real one.
    // With a cleared tree there is no statement for it to follow, so the SQL text stays empty.
    if (!nodes.empty())
        emitter.emitTrailing(tokens.back().leading);
    result.sql = emitter.text();
    // This is the map that originalOffset searches.
    result.offsets = emitter.takeOffsets();
    return result;
}

} // namespace oraemu
