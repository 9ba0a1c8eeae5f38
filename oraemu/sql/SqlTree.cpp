/*
 * Turns a flat token list into nested nodes and writes such nodes back out as SQLite text. The
 * builder makes each parenthesised stretch a group and leaves other tokens as leaves that hold
 * only an index into the token list, so the same list must be at hand when the nodes are emitted.
 * Emission walks the nodes in order and funnels its output through one routine, which decides the
 * spacing and pairs output offsets with source offsets. Nesting is limited while building, and a
 * separate check takes its own limit for trees that have changed since.
 */
#include "oraemu/sql/SqlTree.h"

#include "oraemu/Ascii.h"
#include "oraemu/OraError.h"

#include <algorithm>
#include <string_view>

namespace oraemu {

SqlNode::~SqlNode()
{
    if (children.empty())
        return;
    // Children are moved out level by level, so that each destructor below finds no groups left.
    NodeList pending = std::move(children);
    // The node is moved out before pop_back because the pushes below may reallocate the list it
    // came from.
    while (!pending.empty()) {
        SqlNode last = std::move(pending.back());
        pending.pop_back();
        for (SqlNode& child : last.children)
            pending.push_back(std::move(child));
        // Only emptied shells remain here. Clearing them lets the destructor of this node return
        // at its first test.
        last.children.clear();
    }
}

SqlNode SqlNode::makeText(std::string text, int origin, bool operand, int typeHint)
{
    SqlNode node;
    node.kind = Kind::Text;
    node.text = std::move(text);
    node.token = origin;
    node.operand = operand;
    node.typeHint = typeHint;
    return node;
}

// The closing token stays -1, so the emitted ")" gets no offset pair of its own.
SqlNode SqlNode::makeGroup(std::vector<SqlNode> children, int origin)
{
    SqlNode node;
    node.kind = Kind::Group;
    node.children = std::move(children);
    node.token = origin;
    node.operand = true;
    return node;
}

namespace {

/// What a server says of a statement nested too deep for it: its parse tree does not fit in the shared pool.
[[noreturn]] void tooDeep(int offset)
{
    throw OraError(ora::kOutOfSharedMemory, {}, offset);
}

// Reads one level, with the index shared by all levels of the recursion. A nested call stops on
// its ")" without consuming it, and the caller checks for it and steps past. An openToken of -1
// marks the top level, where a ")" has nothing to close.
void buildLevel(const std::vector<SqlToken>& tokens, std::size_t& index, NodeList& out, int openToken, int depth)
{
    // CASE expressions open at this level: they nest as deep as parentheses do, without a group of their own.
    int cases = 0;
    while (index < tokens.size() && tokens[index].kind != TokenKind::End) {
        const SqlToken& token = tokens[index];
        if (token.isWord("CASE")) {
            // With a limit of 255, the 255th nested parenthesis is met at depth 254 and passes,
            // while the 256th is met at depth 255 and raises. This also bounds the recursion.
            if (depth + cases >= SqlTree::kMaxNesting)
                tooDeep(static_cast<int>(token.offset));
            ++cases;
        } else if (token.isWord("END") && cases > 0) {
            // An END with no CASE open at this level is kept as an ordinary word and leaves the
            // count alone.
            --cases;
        }
        if (token.isSymbol("(")) {
            if (depth + cases >= SqlTree::kMaxNesting)
                tooDeep(static_cast<int>(token.offset));
            SqlNode group;
            group.kind = SqlNode::Kind::Group;
            group.token = static_cast<int>(index);
            ++index;
            // Open CASEs are added to the depth handed down: in "(CASE WHEN (" the inner group is
            // read at depth 1 + 1 + 1 = 3.
            buildLevel(tokens, index, group.children, group.token, depth + cases + 1);
            if (index >= tokens.size() || !tokens[index].isSymbol(")"))
                throw OraError(ora::kMissingRightParenthesis, {}, static_cast<int>(tokens.back().offset));
            group.closeToken = static_cast<int>(index);
            ++index;
            out.push_back(std::move(group));
            continue;
        }
        if (token.isSymbol(")")) {
            if (openToken < 0)
                throw OraError(ora::kNotProperlyEnded, {}, static_cast<int>(token.offset));
            return;
        }
        SqlNode node;
        node.token = static_cast<int>(index);
        out.push_back(std::move(node));
        ++index;
    }
}

bool isIdentifierChar(char ch)
{
    return ascii::isAlpha(ch) || ascii::isDigit(ch) || ch == '_' || ch == '"' || static_cast<unsigned char>(ch) >= 0x80;
}

/// Words SQLite reserves that Oracle SQL uses as plain identifiers.
bool sqliteReserves(std::string_view word)
{
    static constexpr std::string_view kWords[] = {
        "AUTOINCREMENT", "COMMIT", "COLLATE", "DEFERRABLE", "EXCEPT", "FILTER",    "GLOB",     "GROUPS",      "INDEXED",
        "ISNULL",        "LIMIT",  "NOTHING", "NOTNULL",    "REGEXP", "RETURNING", "ROLLBACK", "TRANSACTION", "WINDOW"};
    for (const auto candidate : kWords) {
        if (candidate == word)
            return true;
    }
    return false;
}

} // namespace

NodeList SqlTree::build(const std::vector<SqlToken>& tokens)
{
    NodeList nodes;
    std::size_t index = 0;
    buildLevel(tokens, index, nodes, -1, 0);
    return nodes;
}

// Nodes of the outermost list have depth 0, so a limit of 1 accepts "(a)" and rejects "((a))". The
// pending pointers refer into the tree, which must not change during the walk.
void SqlTree::checkNesting(const NodeList& nodes, int limit, const std::vector<SqlToken>& tokens)
{
    // (list, depth of its nodes) pairs still to walk.
    std::vector<std::pair<const NodeList*, int>> pending{{&nodes, 0}};
    while (!pending.empty()) {
        const auto [list, depth] = pending.back();
        pending.pop_back();
        for (const SqlNode& node : *list) {
            if (node.kind != SqlNode::Kind::Group)
                continue;
            if (depth >= limit) {
                // A synthetic group stands where its first node came from.
                const SqlNode* at = &node;
                while (at->token < 0 && at->kind == SqlNode::Kind::Group && !at->children.empty())
                    at = &at->children.front();
                // When the descent finds no token of the source, the error is placed at offset 0.
                const bool located = at->token >= 0 && static_cast<std::size_t>(at->token) < tokens.size();
                tooDeep(located ? static_cast<int>(tokens[static_cast<std::size_t>(at->token)].offset) : 0);
            }
            pending.emplace_back(&node.children, depth + 1);
        }
    }
}

SqlEmitter::SqlEmitter(const std::vector<SqlToken>& tokens, const std::map<std::string, int>& bindNumbers)
    : tokens_(tokens), bindNumbers_(bindNumbers)
{
}

std::string SqlEmitter::quoted(const std::string& name)
{
    std::string out = "\"";
    for (const char ch : name) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
    return out;
}

// Expects an upper-case name, since the reserved words are compared exactly. LIMIT comes out
// quoted because it is reserved, A$B because of the "$", and an empty name as a pair of quotes.
std::string SqlEmitter::identifier(const std::string& upperName)
{
    bool plain = !upperName.empty() && (ascii::isAlpha(upperName[0]) || upperName[0] == '_');
    for (const char ch : upperName) {
        if (!(ascii::isAlpha(ch) || ascii::isDigit(ch) || ch == '_'))
            plain = false;
    }
    if (plain && !sqliteReserves(upperName))
        return upperName;
    return quoted(upperName);
}

// Embedded quotes are doubled: it's becomes 'it''s'.
std::string SqlEmitter::stringLiteral(const std::string& value)
{
    std::string out = "'";
    for (const char ch : value) {
        if (ch == '\'')
            out += '\'';
        out += ch;
    }
    out += '\'';
    return out;
}

void SqlEmitter::piece(const std::string& text, int originToken)
{
    if (text.empty())
        return;
    if (!out_.empty()) {
        const char last = out_.back();
        const char first = text.front();
        // An opening parenthesis joins a preceding name, as in COUNT(, but keeps a space after an
        // operator, as in "= (".
        const bool tight = last == '(' || last == '.' || first == ')' || first == ',' || first == '.' ||
                           (first == '(' && isIdentifierChar(last));
        if (!tight && last != ' ' && last != '\n')
            out_ += ' ';
    }
    // The offset is taken after the space is added, so it points at the text itself: "A" after
    // "SELECT" is recorded at 7, not 6. Since the output only grows, the pairs ascend by output
    // offset.
    if (originToken >= 0 && static_cast<std::size_t>(originToken) < tokens_.size())
        offsets_.emplace_back(out_.size(), tokens_[static_cast<std::size_t>(originToken)].offset);
    out_ += text;
}

// Writes the text that precedes a token at most once, even when several nodes carry the same token
// index. It gets no offset pair.
void SqlEmitter::emitLeading(int tokenIndex)
{
    if (tokenIndex < 0 || static_cast<std::size_t>(tokenIndex) >= tokens_.size())
        return;
    const auto index = static_cast<std::size_t>(tokenIndex);
    if (leadingDone_.size() < tokens_.size())
        leadingDone_.resize(tokens_.size(), false);
    if (leadingDone_[index] || tokens_[index].leading.empty())
        return;
    leadingDone_[index] = true;
    piece(tokens_[index].leading, -1);
}

void SqlEmitter::emitNode(const SqlNode& node)
{
    if (node.kind == SqlNode::Kind::Text) {
        emitLeading(node.token);
        piece(node.text, node.token);
        return;
    }
    if (node.kind == SqlNode::Kind::Group) {
        emitLeading(node.token);
        piece("(", node.token);
        emit(node.children);
        emitLeading(node.closeToken);
        piece(")", node.closeToken);
        return;
    }
    // Unlike the other kinds, a token node must carry a valid index, as no range check is made
    // here.
    const SqlToken& token = tokens_[static_cast<std::size_t>(node.token)];
    emitLeading(node.token);
    switch (token.kind) {
    case TokenKind::Word:
        piece(identifier(token.value), node.token);
        break;
    case TokenKind::QuotedIdentifier:
        piece(quoted(token.value), node.token);
        break;
    case TokenKind::String:
        piece(stringLiteral(token.value), node.token);
        break;
    case TokenKind::Number:
        piece(token.value, node.token);
        break;
    case TokenKind::Bind: {
        const auto found = bindNumbers_.find(token.value);
        const int number = found == bindNumbers_.end() ? 0 : found->second;
        // SQLite looks every "?NNN" up in a list of those it has seen, while a bare "?" takes the number after
        // the highest so far: the next number goes bare, and many binds cost no more than their count.
        std::string text(1, '?');
        // Binds numbered 1, 2, 1, 3 come out as "?", "?", "?1", "?". A name missing from the map
        // has number 0, never equals the next number and gives "?0", which SQLite refuses.
        if (number != highestBind_ + 1)
            text += std::to_string(number);
        // Must follow SQLite's own count of the highest number seen. Repeating a lower number
        // leaves it unchanged, or the next bare "?" would bind to the wrong parameter.
        highestBind_ = std::max(highestBind_, number);
        piece(text, node.token);
        break;
    }
    case TokenKind::Symbol:
        // SQLite has no "^=" or "~=" operator, so the spellings of inequality are unified.
        if (token.value == "!=" || token.value == "^=" || token.value == "~=")
            piece("<>", node.token);
        else
            piece(token.value, node.token);
        break;
    case TokenKind::End:
        break;
    }
}

void SqlEmitter::emit(const NodeList& nodes)
{
    for (const SqlNode& node : nodes)
        emitNode(node);
}

void SqlEmitter::emitTrailing(const std::string& comments)
{
    if (!comments.empty())
        piece(comments, -1);
}

} // namespace oraemu
