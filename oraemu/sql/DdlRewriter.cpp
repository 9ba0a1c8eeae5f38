/*
 * Rewrites the node tree of an Oracle DDL statement into DDL for SQLite. The statement methods
 * read the object's name, check it and the user's rights against the catalog, and replace the
 * nodes with generated text; statements that have to go before it are queued in
 * result_.preStatements. A node list left empty means that SQLite has nothing to run and the
 * change concerns the dictionary alone. Nodes are moved out as they are used, so whatever is
 * needed from one must be read first. Stored objects are addressed as sys. plus the name the
 * catalog gives them.
 */
#include "oraemu/sql/DdlRewriter.h"
#include "oraemu/sql/TypeInference.h"

#include <algorithm>

#include <utility>

namespace oraemu {

bool DdlRewriter::isAnyOf(const SqlNode& node, std::initializer_list<const char*> words) const
{
    for (const char* word : words) {
        if (isWord(node, word))
            return true;
    }
    return false;
}

bool DdlRewriter::isColumnAttribute(const SqlNode& node) const
{
    // The words after which a column definition's type ends.
    return isAnyOf(
        node, {"DEFAULT", "CONSTRAINT", "NOT", "NULL", "PRIMARY", "UNIQUE", "CHECK", "REFERENCES", "GENERATED", "AS"});
}

// Reads NAME or OWNER.NAME and moves the caller's index past it, by one node or by three. Without
// an owner the current schema is taken. Name.at keeps the index of the first node, which later
// errors point to.
DdlRewriter::Name DdlRewriter::readName(const NodeList& nodes, std::size_t& at) const
{
    if (at >= nodes.size() || !isName(nodes[at]))
        failAt(903, nodes, at);
    Name name{context_.currentSchema, nameOf(nodes[at]), at};
    ++at;
    // The dot counts only when a name follows it; otherwise it stays for the caller to deal with.
    if (at + 1 < nodes.size() && isSymbol(nodes[at], ".") && isName(nodes[at + 1])) {
        name.owner = name.object;
        name.object = nameOf(nodes[at + 1]);
        at += 2;
    }
    return name;
}

ResolvedObject DdlRewriter::resolve(const NodeList& nodes, const Name& name, ObjectAccess access) const
{
    try {
        return context_.catalog->resolve(name.owner, name.object, access);
    } catch (OraError& error) {
        // The catalog does not know where the name stands in the statement, so the position is
        // added here. The bare throw passes on the same exception object with its type and code.
        error.setOffset(offsetOf(nodes[name.at]));
        throw;
    }
}

namespace {

bool isAnyCode(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

// Handles CREATE for tables, views and indexes. The prefix words are read first, then the kind and
// the name, then the privilege is checked; after that each kind builds its own output, which
// replaces the nodes only at the end because the branches still read from them.
void DdlRewriter::create(NodeList& nodes)
{
    std::size_t i = 1;
    bool replace = false;
    if (i + 1 < nodes.size() && isWord(nodes[i], "OR") && isWord(nodes[i + 1], "REPLACE")) {
        replace = true;
        i += 2;
    }
    bool force = false;
    // These words are accepted in whatever order and number. Only FORCE has an effect below; the
    // others do not reach the generated text.
    while (i < nodes.size() && isAnyOf(nodes[i], {"FORCE", "NOFORCE", "GLOBAL", "TEMPORARY"})) {
        force = force || isWord(nodes[i], "FORCE");
        ++i;
    }
    bool unique = false;
    if (i < nodes.size() && isAnyOf(nodes[i], {"UNIQUE", "BITMAP"})) {
        // BITMAP is accepted but makes an ordinary index, as only UNIQUE is remembered.
        unique = isWord(nodes[i], "UNIQUE");
        ++i;
    }
    if (i >= nodes.size() || !isAnyOf(nodes[i], {"TABLE", "VIEW", "INDEX"}))
        failAt(901, nodes, i);
    const std::string what = nameOf(nodes[i]);
    ++i;
    const Name name = readName(nodes, i);
    // Another schema's objects take SYS or the ANY privilege of their kind.
    if (name.owner != context_.user && context_.user != "SYS" &&
        !context_.catalog->hasSystemPrivilege("CREATE ANY " + what))
        fail(ora::kInsufficientPrivileges, nodes[name.at]);
    const std::string stored = context_.catalog->storedNameFor(name.owner, name.object);
    const int origin = nodes[name.at].token;
    NodeList out;
    if (what == "VIEW") {
        result_.functionCode = 10;
        // SQLite has no CREATE OR REPLACE VIEW, so the old view is dropped beforehand; IF EXISTS
        // covers the case where there is none.
        if (replace)
            result_.preStatements.push_back("DROP VIEW IF EXISTS sys." + SqlEmitter::quoted(stored));
        out.push_back(SqlNode::makeText("CREATE VIEW sys." + SqlEmitter::quoted(stored), origin));
        // createView switches unqualified names on and switches them off only when it succeeds, so
        // the handler has to reset the mode before it does anything else.
        try {
            createView(nodes, i, out);
        } catch (const OraError& error) {
            // FORCE makes a view whose query does not compile (a missing object, column or privilege): the
            // dictionary keeps it invalid and SQLite has none.
            setUnqualified(false);
            // ViewNeedsCompile goes on to the caller even with FORCE, and so do errors outside
            // this list, such as the 928 for a missing query.
            if (dynamic_cast<const ViewNeedsCompile*>(&error) != nullptr || !force ||
                !isAnyCode(error.code(), {ora::kInvalidIdentifier, ora::kAmbiguousColumn, ora::kTableNotFound,
                                          ora::kInsufficientPrivileges, ora::kInconsistentDatatypes, 980, 4063}))
                throw;
            // The view counts as created with errors. With OR REPLACE, the DROP VIEW queued above
            // stays queued, so the earlier definition does not live on in SQLite.
            result_.compilationErrors = true;
            nodes.clear();
            return;
        }
    } else if (what == "INDEX") {
        result_.functionCode = 20;
        if (i >= nodes.size() || !isWord(nodes[i], "ON"))
            failAt(ora::kMissingKeyword, nodes, i);
        ++i;
        // A cluster's index lives in the dictionary only.
        if (i < nodes.size() && isWord(nodes[i], "CLUSTER")) {
            nodes.clear();
            return;
        }
        // The table is resolved with index access, so a missing table is reported even when the
        // index turns out to have no SQLite form.
        const ResolvedObject table = resolve(nodes, readName(nodes, i), ObjectAccess::Index);
        if (i >= nodes.size() || nodes[i].kind != SqlNode::Kind::Group)
            failAt(ora::kMissingLeftParenthesis, nodes, i);
        // SQLite keeps an index of plain columns (a unique one enforces its key); expressions live in the
        // dictionary only.
        for (const SqlNode& child : nodes[i].children) {
            // A plain key such as (a, b DESC) passes. In (UPPER(a)) the inner parentheses are a
            // group node, which is none of the allowed kinds, so no SQLite statement is made.
            if (!isName(child) && !isSymbol(child, ",") && !isWord(child, "ASC") && !isWord(child, "DESC")) {
                nodes.clear();
                return;
            }
        }
        out.push_back(SqlNode::makeText(std::string(unique ? "CREATE UNIQUE INDEX sys." : "CREATE INDEX sys.") +
                                            SqlEmitter::quoted(stored) + " ON " + SqlEmitter::quoted(table.storedName),
                                        origin));
        // The key list is reused as written, ASC and DESC included. Whatever follows it is
        // dropped.
        out.push_back(std::move(nodes[i]));
    } else {
        result_.functionCode = 1;
        out.push_back(SqlNode::makeText("CREATE TABLE sys." + SqlEmitter::quoted(stored), origin));
        createTable(nodes, i, out, name);
    }
    nodes = std::move(out);
}

void DdlRewriter::createView(NodeList& nodes, std::size_t i, NodeList& out)
{
    // A group before AS is the list of column names unless it holds a query.
    if (i < nodes.size() && nodes[i].kind == SqlNode::Kind::Group && !isQueryGroup(nodes[i]))
        out.push_back(std::move(nodes[i++])); // the column names
    if (i >= nodes.size() || !isWord(nodes[i], "AS"))
        failAt(ora::kMissingKeyword, nodes, i);
    out.push_back(SqlNode::makeText("AS", nodes[i].token));
    ++i;
    NodeList query;
    while (i < nodes.size()) {
        // WITH READ ONLY and WITH CHECK OPTION end the query; any other WITH begins a factoring clause.
        if (isWord(nodes[i], "WITH") && i + 1 < nodes.size() && isAnyOf(nodes[i + 1], {"READ", "CHECK"}))
            break;
        query.push_back(std::move(nodes[i++]));
    }
    // The check runs on the collected nodes, so an AS with nothing after it fails here too.
    if (!startsQuery(query))
        failAtEnd(928);
    // A view may only name objects of its own database, so its body goes without the schema.
    setUnqualified(true);
    // The query is rewritten in place, with unqualified names switched on around this one call
    // only.
    processQuery(query, 0, nullptr, nullptr);
    setUnqualified(false);
    for (auto& node : query)
        out.push_back(std::move(node));
}

// Appends the column list, the query after AS, or both to out. The table's own name is passed down
// so that a foreign key can recognize a reference to the table being created.
void DdlRewriter::createTable(NodeList& nodes, std::size_t i, NodeList& out, const Name& table)
{
    if (i < nodes.size() && nodes[i].kind == SqlNode::Kind::Group) {
        SqlNode definitions = std::move(nodes[i++]);
        // The comma positions are taken before the next line moves the children away.
        const auto separators = commas(definitions.children);
        auto elements = split(std::move(definitions.children), separators);
        std::vector<NodeList> kept;
        for (auto& element : elements) {
            // Two commas in a row, or one at either end, leave an empty element, and tableElement
            // relies on having a first node.
            if (element.empty())
                failAtEnd(904);
            NodeList rebuilt = tableElement(std::move(element), table);
            // An empty result is a constraint that SQLite does not get; joining it would leave a
            // stray comma.
            if (!rebuilt.empty())
                kept.push_back(std::move(rebuilt));
        }
        out.push_back(SqlNode::makeGroup(joinWithCommas(std::move(kept)), definitions.token));
    }
    // Physical attributes (TABLESPACE, STORAGE ...) are dropped; AS makes the table from a query.
    // (LOB ... STORE AS is no query.)
    while (i < nodes.size() && !(isWord(nodes[i], "AS") && !(i > 0 && isWord(nodes[i - 1], "STORE"))))
        ++i;
    if (i < nodes.size()) {
        out.push_back(SqlNode::makeText("AS", nodes[i].token));
        // The query starts one node after AS and takes everything up to the end of the statement.
        NodeList query(std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                       std::make_move_iterator(nodes.end()));
        if (!startsQuery(query))
            failAtEnd(928);
        processQuery(query, 0, nullptr, nullptr);
        for (auto& node : query)
            out.push_back(std::move(node));
    }
}

// Rebuilds one element of a table definition, a column or a table constraint, for SQLite. The
// element must not be empty. For a column, rebuilt[0] is the name and rebuilt[1] the type, and the
// virtual column step depends on these positions. An empty result means the element is to be left
// out.
NodeList DdlRewriter::tableElement(NodeList element, const Name& table)
{
    NodeList rebuilt;
    std::size_t k = 0;
    const bool tableConstraint = isAnyOf(element[0], {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"});
    // Constraints that the dictionary's row checks enforce are no SQLite constraints, which would hold even when
    // disabled or dropped.
    const bool columnOnly = context_.rowChecks;
    if (!tableConstraint) {
        if (!isName(element[0]))
            fail(ora::kInvalidIdentifier, element[0]);
        rebuilt.push_back(std::move(element[k++]));
        // A column such as c AS (a + b) has no declared type. The empty text holds its place until
        // the expression is reached, so that the type still comes before GENERATED.
        if (k < element.size() && isAnyOf(element[k], {"GENERATED", "AS"}))
            rebuilt.push_back(SqlNode::makeText("", -1)); // a virtual column's type is its expression's
        else
            rebuilt.push_back(declaredType(element, k));
    }
    // Expressions in a table definition are processed with an empty scope, as there is no query
    // around them.
    Scope none;
    while (k < element.size()) {
        if (!tableConstraint && isAnyOf(element[k], {"GENERATED", "AS"})) {
            // A virtual column: SQLite computes it on every read, as a server does.
            if (isWord(element[k], "GENERATED")) {
                // GENERATED must be followed by ALWAYS AS. Both this form and a bare AS end up
                // with k on the parenthesized expression and are written out the same way.
                if (k + 2 >= element.size() || !isWord(element[k + 1], "ALWAYS") || !isWord(element[k + 2], "AS"))
                    failAt(ora::kMissingKeyword, element, k + 1);
                k += 2;
            }
            ++k;
            if (k >= element.size() || element[k].kind != SqlNode::Kind::Group)
                failAt(906, element, k); // missing left parenthesis
            // The type is inferred before the expression is rewritten and moved, while its nodes
            // are still as the statement gave them.
            if (rebuilt[1].kind == SqlNode::Kind::Text && rebuilt[1].text.empty())
                rebuilt[1] = SqlNode::makeText(virtualColumnType(element[k].children), -1);
            processExpression(element[k].children, none);
            rebuilt.push_back(SqlNode::makeText("GENERATED ALWAYS AS", -1));
            rebuilt.push_back(std::move(element[k++]));
            rebuilt.push_back(SqlNode::makeText("VIRTUAL", -1));
            if (k < element.size() && isWord(element[k], "VIRTUAL"))
                ++k;
            continue;
        }
        // This test comes before the one that skips words under row checks, so a default value
        // reaches SQLite in both modes.
        if (isWord(element[k], "DEFAULT") && !tableConstraint) {
            std::size_t end = ++k;
            // The first node belongs to the value whatever it is. In DEFAULT NULL NOT NULL the
            // first NULL is taken and the scan stops at NOT, although NULL would otherwise end the
            // expression.
            if (end < element.size())
                ++end; // DEFAULT NULL NOT NULL
            while (end < element.size() && !isColumnAttribute(element[end]))
                ++end;
            NodeList expression(std::make_move_iterator(element.begin() + static_cast<std::ptrdiff_t>(k)),
                                std::make_move_iterator(element.begin() + static_cast<std::ptrdiff_t>(end)));
            processExpression(expression, none);
            rebuilt.push_back(SqlNode::makeText("DEFAULT", -1));
            // SQLite wants parentheses around a default that is more than a simple literal, so all
            // of them get a group.
            rebuilt.push_back(SqlNode::makeGroup(std::move(expression)));
            k = end;
        } else if (columnOnly && !isWord(element[k], "REFERENCES")) {
            // With row checks on, the remaining constraint words are passed over one at a time.
            // REFERENCES goes on to its own branch, because its parent table is still looked up.
            ++k;
        } else if (isWord(element[k], "CHECK") && k + 1 < element.size() &&
                   element[k + 1].kind == SqlNode::Kind::Group) {
            rebuilt.push_back(std::move(element[k]));
            processExpression(element[k + 1].children, none);
            rebuilt.push_back(std::move(element[k + 1]));
            k += 2;
        } else if (isWord(element[k], "REFERENCES")) {
            if (!columnOnly)
                rebuilt.push_back(std::move(element[k]));
            ++k;
            // The parent is read and resolved even when no SQLite constraint is written, so a
            // missing table or privilege still raises an error. A parent without an owner is
            // looked for in the current schema.
            const Name parentName = readName(element, k);
            // A foreign key names its parent without a schema: both live in the same database file. A table that
            // references itself is not there yet.
            const std::string parent = parentName.owner == table.owner && parentName.object == table.object
                                           ? context_.catalog->storedNameFor(table.owner, table.object)
                                           : resolve(element, parentName, ObjectAccess::References).storedName;
            if (!columnOnly)
                rebuilt.push_back(SqlNode::makeText(SqlEmitter::quoted(parent), element[parentName.at].token));
        } else if (isWord(element[k], "USING")) {
            // The index clause has no counterpart either; everything up to the constraint's state
            // or the end of the element is passed over.
            ++k;
            while (k < element.size() && !isAnyOf(element[k], {"ENABLE", "DISABLE"}))
                ++k;
        } else if (isWord(element[k], "INITIALLY") ||
                   (isWord(element[k], "NOT") && k + 1 < element.size() && isWord(element[k + 1], "DEFERRABLE"))) {
            // Both forms are two words long, as in INITIALLY DEFERRED. NOT DEFERRABLE has to be
            // caught here, or the last branch would keep its NOT. If INITIALLY is the last word, k
            // goes one past the end, which the loop condition allows.
            k += 2;
        } else if (isAnyOf(element[k],
                           {"ENABLE", "DISABLE", "VALIDATE", "NOVALIDATE", "RELY", "NORELY", "DEFERRABLE"})) {
            // Constraint states have no SQLite counterpart.
            ++k;
        } else {
            // What is left is kept as written, for example NOT NULL, PRIMARY KEY, a constraint's
            // name or its column list.
            rebuilt.push_back(std::move(element[k++]));
        }
    }
    if (tableConstraint && columnOnly)
        rebuilt.clear();
    return rebuilt;
}

// Gives the type text for a virtual column declared without one. It must run before the expression
// is rewritten.
std::string DdlRewriter::virtualColumnType(const NodeList& expression) const
{
    // The lookup knows no columns and answers nothing for each, so the type comes from the rest of
    // the expression. If none can be told, the column becomes a NUMBER.
    const TypeInference inference([](const auto&, const auto&) { return std::optional<OracleType>(); },
                                  context_.maxBytesPerChar);
    const std::optional<OracleType> type = inference.infer(expression, tokens_);
    if (!type || type->code == typecode::kNumber)
        return "NUMBER";
    if (type->code == typecode::kDate)
        return "DATE";
    // A size of 30 gives 'VARCHAR2(30)', and an unknown size counts as 4000. The quotes make it
    // one type name for SQLite.
    return "'VARCHAR2(" + std::to_string(type->size > 0 ? type->size : 4000) + ")'";
}

// Joins the nodes of a type into one text and leaves k on the first column attribute or at the end
// of the element. The type is plain only as a single word with purely numeric arguments, as in
// NUMBER(10,2). VARCHAR2(10 CHAR) has a word in its parentheses and comes out as a quoted string.
SqlNode DdlRewriter::declaredType(const NodeList& element, std::size_t& k) const
{
    // The type as Oracle writes it ("VARCHAR2(10 CHAR)", "TIMESTAMP(6) WITH TIME ZONE"), quoted when
    // SQLite's type syntax would not take it.
    std::string type;
    bool plain = true;
    bool afterGroup = false;
    const int origin = k < element.size() ? element[k].token : -1;
    while (k < element.size() && !isColumnAttribute(element[k])) {
        const SqlNode& part = element[k];
        if (part.kind == SqlNode::Kind::Group) {
            type += '(';
            bool first = true;
            for (const SqlNode& child : part.children) {
                const SqlToken* t = token(child);
                if (t == nullptr)
                    fail(ora::kInvalidIdentifier, child);
                if (t->value == ",") {
                    type += ',';
                    // Starting afresh after a comma keeps a space from being put there: (10, 2)
                    // becomes (10,2).
                    first = true;
                    continue;
                }
                if (!first) {
                    type += ' ';
                    plain = false;
                }
                plain = plain && t->kind == TokenKind::Number; // NUMBER(*,0)
                type += t->value;
                first = false;
            }
            type += ')';
            afterGroup = true;
        } else {
            const SqlToken* t = token(part);
            // A type of another schema: owner.name.
            const bool owned = t != nullptr && t->isSymbol(".") && !type.empty() && type.back() != '.' &&
                               k + 1 < element.size() && token(element[k + 1]) != nullptr;
            if (t == nullptr || (t->kind != TokenKind::Word && t->kind != TokenKind::QuotedIdentifier &&
                                 t->kind != TokenKind::Number && !owned))
                fail(902, part); // invalid datatype
            // SQLite takes one word or words that are no keywords of its own (TO, WITH): others go quoted.
            plain = plain && !afterGroup && type.empty() && t->kind == TokenKind::Word;
            // For SCOTT.ADDR the dot is added without a space before it, and the text then ends in
            // a dot, so ADDR follows directly. DOUBLE PRECISION gets its space.
            if (!type.empty() && type.back() != '.' && !owned)
                type += ' ';
            type += t->value;
        }
        ++k;
    }
    // A column whose name is followed directly by an attribute, such as c NOT NULL, has no type
    // and fails here.
    if (type.empty())
        failAt(902, element, k);
    if (type == "LONG")
        type = "LONG TEXT"; // TEXT affinity: SQLite keeps LONG text exactly as written
    return SqlNode::makeText(plain ? type : SqlEmitter::stringLiteral(type), origin);
}

// Drops a stored table, view or index. Only the kind and the name reach the generated text, so
// trailing words such as CASCADE CONSTRAINTS or PURGE are left out.
void DdlRewriter::drop(NodeList& nodes)
{
    if (nodes.size() < 3)
        failAtEnd(ora::kMissingKeyword);
    if (!isAnyOf(nodes[1], {"TABLE", "VIEW", "INDEX"}))
        fail(ora::kInvalidSqlStatement, nodes[1]);
    const std::string what = nameOf(nodes[1]);
    std::size_t i = 2;
    const Name name = readName(nodes, i);
    std::string stored;
    if (what == "INDEX") {
        // An index is not resolved through the catalog here, so its owner is checked directly and
        // its stored name is worked out from the name alone.
        if (name.owner != context_.user && context_.user != "SYS")
            fail(ora::kInsufficientPrivileges, nodes[name.at]);
        stored = context_.catalog->storedNameFor(name.owner, name.object);
    } else {
        // Only an unqualified name takes synonyms into account, as for queries.
        const bool qualified = i > name.at + 1;
        // name.at is 2 here. EMP leaves i at 3, which counts as unqualified; SCOTT.EMP leaves it
        // at 5 and counts as qualified.
        try {
            stored = context_.catalog
                         ->resolve(qualified ? std::optional<std::string>(name.owner) : std::nullopt, name.object,
                                   ObjectAccess::Ddl)
                         .storedName;
        } catch (OraError& error) {
            error.setOffset(offsetOf(nodes[name.at]));
            throw;
        }
    }
    result_.functionCode = what == "TABLE" ? 8 : (what == "VIEW" ? 7 : 21);
    NodeList out;
    // An index of expressions has no stored index, a view made with FORCE over what does not compile no view.
    out.push_back(
        SqlNode::makeText("DROP " + what + (what != "TABLE" ? " IF EXISTS" : "") + " sys." + SqlEmitter::quoted(stored),
                          nodes[name.at].token));
    nodes = std::move(out);
}

// Sorts out the forms of ALTER TABLE in turn: ADD, dropping columns, renaming a column, renaming
// the table. Forms that leave the stored table alone end with an empty node list, but the table is
// resolved first in those cases too, so that a missing table or privilege is still reported.
void DdlRewriter::alterTable(NodeList& nodes)
{
    std::size_t i = 2;
    const Name name = readName(nodes, i);
    if (i < nodes.size() && isWord(nodes[i], "ADD")) {
        addColumns(nodes, name, i + 1);
        return;
    }
    // Both DROP COLUMN c and DROP (a, b) are column drops. Other drops, such as DROP CONSTRAINT,
    // go on to the dictionary case further down.
    if (i + 1 < nodes.size() && isWord(nodes[i], "DROP") &&
        (isWord(nodes[i + 1], "COLUMN") || nodes[i + 1].kind == SqlNode::Kind::Group)) {
        const ResolvedObject table = resolve(nodes, name, ObjectAccess::Alter);
        if (context_.rowChecks) {
            // The dictionary drops the stored column after the row checks that name it.
            result_.functionCode = 15;
            nodes.clear();
            return;
        }
        std::vector<std::string> columns;
        if (isWord(nodes[i + 1], "COLUMN")) {
            if (i + 2 >= nodes.size() || !isName(nodes[i + 2]))
                failAt(ora::kInvalidIdentifier, nodes, i + 2);
            columns.push_back(nameOf(nodes[i + 2]));
        } else {
            for (const SqlNode& child : nodes[i + 1].children) {
                if (isName(child))
                    columns.push_back(nameOf(child));
            }
        }
        result_.functionCode = 15;
        // SQLite drops one column per statement. For DROP (a, b, c) the drops of a and b are
        // queued, and the one of c becomes the statement itself.
        for (std::size_t k = 0; k + 1 < columns.size(); ++k)
            result_.preStatements.push_back("ALTER TABLE sys." + SqlEmitter::quoted(table.storedName) +
                                            " DROP COLUMN " + SqlEmitter::quoted(columns[k]));
        NodeList out;
        out.push_back(SqlNode::makeText("ALTER TABLE sys." + SqlEmitter::quoted(table.storedName) + " DROP COLUMN " +
                                            SqlEmitter::quoted(columns.back()),
                                        nodes[name.at].token));
        nodes = std::move(out);
        return;
    }
    if (i + 4 < nodes.size() + 0 && isWord(nodes[i], "RENAME") && isWord(nodes[i + 1], "COLUMN")) {
        const ResolvedObject table = resolve(nodes, name, ObjectAccess::Alter);
        // The five nodes must read RENAME COLUMN old TO new; the condition above has made sure
        // that all of them exist.
        if (!isName(nodes[i + 2]) || !isWord(nodes[i + 3], "TO") || !isName(nodes[i + 4]))
            fail(ora::kMissingKeyword, nodes[i + 2]);
        result_.functionCode = 15;
        if (context_.rowChecks) {
            // The dictionary renames the stored column after the row checks that name it.
            nodes.clear();
            return;
        }
        result_.preStatements.push_back("PRAGMA legacy_alter_table = ON");
        NodeList out;
        out.push_back(SqlNode::makeText("ALTER TABLE sys." + SqlEmitter::quoted(table.storedName) + " RENAME COLUMN " +
                                            SqlEmitter::quoted(nameOf(nodes[i + 2])) + " TO " +
                                            SqlEmitter::quoted(nameOf(nodes[i + 4])),
                                        nodes[name.at].token));
        nodes = std::move(out);
        return;
    }
    // Constraints, column attributes and physical attributes live in the dictionary.
    if (i + 1 >= nodes.size() || !isWord(nodes[i], "RENAME") || !isWord(nodes[i + 1], "TO")) {
        resolve(nodes, name, ObjectAccess::Alter);
        result_.functionCode = 15;
        nodes.clear();
        return;
    }
    i += 2;
    if (i >= nodes.size() || !isName(nodes[i]))
        failAt(903, nodes, i);
    // The position of the new name is kept because i moves on, and the check for a name in use
    // needs it for its error.
    const std::size_t newAt = i;
    const std::string newName = nameOf(nodes[i++]);
    // The new name takes no owner: a table keeps its schema.
    if (i < nodes.size())
        fail(ora::kNotProperlyEnded, nodes[i]);
    if (name.owner != context_.user && context_.user != "SYS" &&
        !context_.catalog->hasSystemPrivilege("ALTER ANY TABLE"))
        fail(ora::kInsufficientPrivileges, nodes[name.at]);
    const ResolvedObject table = resolve(nodes, name, ObjectAccess::Alter);
    // The new name counts as taken until the lookup says that there is no such object. Other
    // errors do not answer the question and go on to the caller.
    bool taken = true;
    try {
        context_.catalog->resolve(name.owner, newName, ObjectAccess::Alter);
    } catch (const OraError& error) {
        if (error.code() != ora::kTableNotFound)
            throw;
        taken = false;
    }
    if (taken)
        fail(ora::kNameInUse, nodes[newAt]);
    result_.functionCode = 15;
    // Oracle leaves views naming the old table as they are (they name whatever takes its place), so SQLite
    // must not rewrite them, nor check them after the rename.
    result_.preStatements.push_back("PRAGMA legacy_alter_table = ON");
    NodeList out;
    // The new stored name is worked out for the table's present owner, so the table stays in its
    // schema.
    out.push_back(SqlNode::makeText("ALTER TABLE sys." + SqlEmitter::quoted(table.storedName) + " RENAME TO " +
                                        SqlEmitter::quoted(context_.catalog->storedNameFor(name.owner, newName)),
                                    nodes[name.at].token));
    nodes = std::move(out);
}

// Handles RENAME old TO new, which is exactly four nodes. Another node count, or row checks being
// on, leaves the work to the dictionary; the function code is set in either case.
void DdlRewriter::rename(NodeList& nodes)
{
    result_.functionCode = 15;
    if (context_.rowChecks || nodes.size() != 4) {
        nodes.clear();
        return;
    }
    std::size_t i = 1;
    const Name name = readName(nodes, i);
    const ResolvedObject table = resolve(nodes, name, ObjectAccess::Ddl);
    const std::string newName = nameOf(nodes[3]);
    result_.preStatements.push_back("PRAGMA legacy_alter_table = ON");
    NodeList out;
    out.push_back(SqlNode::makeText("ALTER TABLE sys." + SqlEmitter::quoted(table.storedName) + " RENAME TO " +
                                        SqlEmitter::quoted(context_.catalog->storedNameFor(name.owner, newName)),
                                    nodes[name.at].token));
    nodes = std::move(out);
}

// Turns ALTER TABLE ADD into one SQLite statement per column. i is the index just after ADD.
// Constraints among the elements are passed over, so a statement that adds nothing else leaves the
// node list empty.
void DdlRewriter::addColumns(NodeList& nodes, const Name& name, std::size_t i)
{
    const ResolvedObject table = resolve(nodes, name, ObjectAccess::Alter);
    result_.functionCode = 15;
    NodeList elements;
    // ADD (a NUMBER, b DATE) brings its elements in one group that ends the statement. ADD a
    // NUMBER has none, so the remaining nodes are the elements.
    if (i < nodes.size() && nodes[i].kind == SqlNode::Kind::Group && i + 1 == nodes.size())
        elements = std::move(nodes[i].children);
    else
        elements.assign(std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(i)),
                        std::make_move_iterator(nodes.end()));
    const auto separators = commas(elements);
    auto parts = split(std::move(elements), separators);
    std::vector<std::string> statements;
    // The list starts with the table's columns and grows with each one added, so ADD (a NUMBER, a
    // DATE) fails at the second a even if the table had none.
    std::vector<std::string> present = context_.catalog->columnNames(table.storedName);
    for (auto& part : parts) {
        if (part.empty())
            failAtEnd(904);
        // A constraint goes to the dictionary alone.
        if (isAnyOf(part[0], {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"}))
            continue;
        if (!isName(part[0]))
            fail(ora::kInvalidIdentifier, part[0]);
        const std::string added = nameOf(part[0]);
        if (std::find(present.begin(), present.end(), added) != present.end())
            fail(1430, part[0]); // column being added already exists in table
        present.push_back(added);
        // The whole element is searched before any of its text is built, and the error points to
        // the word that makes the column virtual.
        for (const SqlNode& word : part) {
            if (isAnyOf(word, {"GENERATED", "AS"}))
                throw OraError(ora::kInvalidSqlStatement, "ALTER TABLE ADD virtual column", offsetOf(word));
        }
        std::size_t k = 1;
        // declaredType moves k from the node after the name to the first attribute, where a
        // DEFAULT is looked for next.
        SqlNode type = declaredType(part, k);
        std::string sql = "ALTER TABLE sys." + SqlEmitter::quoted(table.storedName) + " ADD COLUMN " +
                          SqlEmitter::quoted(nameOf(part[0])) + " " + type.text;
        if (k < part.size() && isWord(part[k], "DEFAULT")) {
            std::size_t end = ++k;
            if (end < part.size())
                ++end; // DEFAULT NULL NOT NULL
            while (end < part.size() && !isColumnAttribute(part[end]))
                ++end;
            NodeList expression(std::make_move_iterator(part.begin() + static_cast<std::ptrdiff_t>(k)),
                                std::make_move_iterator(part.begin() + static_cast<std::ptrdiff_t>(end)));
            Scope none;
            processExpression(expression, none);
            // The statement is put together as a string and not as nodes, so the default has to be
            // turned into text right here. The group gives it its parentheses.
            SqlEmitter emitter(tokens_, result_.binds);
            NodeList group;
            group.push_back(SqlNode::makeGroup(std::move(expression)));
            emitter.emit(group);
            sql += " DEFAULT " + emitter.text();
        }
        statements.push_back(sql);
    }
    nodes.clear();
    if (statements.empty())
        return;
    // SQLite adds one column per statement: all but the last are queued in order, and the last
    // takes the place of the original statement.
    for (std::size_t k = 0; k + 1 < statements.size(); ++k)
        result_.preStatements.push_back(statements[k]);
    nodes.push_back(SqlNode::makeText(statements.back(), -1));
}

// Stores a materialized view as an ordinary table filled from its query. The words between the
// name and AS are passed over, apart from BUILD DEFERRED.
void DdlRewriter::createMaterializedView(NodeList& nodes)
{
    std::size_t i = 1;
    // Without the word VIEW the index ends up past the last node, and readName raises 903.
    while (i < nodes.size() && !isWord(nodes[i], "VIEW"))
        ++i;
    ++i;
    const Name name = readName(nodes, i);
    // Another schema takes SYS or either one of the two privileges.
    if (name.owner != context_.user && context_.user != "SYS" &&
        !context_.catalog->hasSystemPrivilege("CREATE ANY MATERIALIZED VIEW") &&
        !context_.catalog->hasSystemPrivilege("CREATE ANY SNAPSHOT"))
        fail(ora::kInsufficientPrivileges, nodes[name.at]);
    bool deferred = false;
    while (i < nodes.size() && !isWord(nodes[i], "AS")) {
        deferred = deferred || (isWord(nodes[i], "BUILD") && i + 1 < nodes.size() && isWord(nodes[i + 1], "DEFERRED"));
        ++i;
    }
    if (i >= nodes.size())
        failAtEnd(ora::kMissingKeyword);
    NodeList query(std::make_move_iterator(nodes.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                   std::make_move_iterator(nodes.end()));
    if (!startsQuery(query))
        failAtEnd(928);
    // The container table holds the rows of the query when it is built (not BUILD DEFERRED); a refresh is not run.
    processQuery(query, 0, nullptr, nullptr);
    result_.functionCode = 1;
    NodeList out;
    // The query is wrapped as a subquery so that a condition can be added after it whatever
    // clauses it has. WHERE 0 is never true, so a deferred build creates the columns and no rows.
    out.push_back(SqlNode::makeText("CREATE TABLE sys." +
                                        SqlEmitter::quoted(context_.catalog->storedNameFor(name.owner, name.object)) +
                                        " AS SELECT * FROM (",
                                    nodes[name.at].token));
    for (auto& node : query)
        out.push_back(std::move(node));
    out.push_back(SqlNode::makeText(deferred ? ") WHERE 0" : ")", -1));
    nodes = std::move(out);
}

// Drops the table behind a materialized view. The name starts at node 3, after DROP MATERIALIZED
// VIEW, and is not looked up in the catalog here.
void DdlRewriter::dropMaterializedView(NodeList& nodes)
{
    std::size_t i = 3;
    const Name name = readName(nodes, i);
    result_.functionCode = 12;
    bool preserveTable = false;
    // The two words have to stand next to each other somewhere after the name.
    for (std::size_t k = i; k + 1 < nodes.size(); ++k)
        preserveTable = preserveTable || (isWord(nodes[k], "PRESERVE") && isWord(nodes[k + 1], "TABLE"));
    NodeList out;
    // PRESERVE TABLE keeps the container's stored rows: the drop names no stored table.
    const std::string stored =
        preserveTable ? std::string("oraemu_no_table") : context_.catalog->storedNameFor(name.owner, name.object);
    // With IF EXISTS the statement does nothing when the table is not there, which is also what
    // lets the substitute name above work.
    out.push_back(SqlNode::makeText("DROP TABLE IF EXISTS sys." + SqlEmitter::quoted(stored), nodes[name.at].token));
    nodes = std::move(out);
}

} // namespace oraemu
