// Tokens grouped by parentheses, the form the rewrite passes work on, and its emission as SQLite text.
#pragma once

#include "oraemu/sql/SqlToken.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace oraemu {

struct SqlNode {
    enum class Kind : std::uint8_t { Token, Group, Text };

    SqlNode() = default;
    SqlNode(const SqlNode&) = default;
    SqlNode(SqlNode&&) noexcept = default;
    SqlNode& operator=(const SqlNode&) = default;
    SqlNode& operator=(SqlNode&&) noexcept = default;
    /// Frees the groups below without recursing, however deep the rewrite nested them.
    ~SqlNode();

    Kind kind = Kind::Token;
    /// Token: the token; Group: the opening parenthesis (-1 when synthetic); Text: where it came from (or -1).
    int token = -1;
    int closeToken = -1;
    /// Text: SQLite text emitted as it stands.
    std::string text;
    /// Group: what stands between the parentheses.
    std::vector<SqlNode> children;
    /// Text and synthetic groups: a complete operand (a literal, a call) rather than a keyword.
    bool operand = false;
    /// Oracle type code of a synthetic operand, 0 when not known.
    int typeHint = 0;

    static SqlNode makeText(std::string text, int origin, bool operand = false, int typeHint = 0);
    static SqlNode makeGroup(std::vector<SqlNode> children, int origin = -1);
};

using NodeList = std::vector<SqlNode>;

class SqlTree {
public:
    /// Parentheses and CASE expressions nested in an Oracle text; Oracle itself nests subqueries to 255 levels.
    static constexpr int kMaxNesting = 255;
    /// Groups nested in a rewritten tree, SQLite's own limit on the depth of an expression.
    static constexpr int kMaxRewrittenNesting = 1000;

    /// Groups the tokens (without the End token) by parentheses. Raises 907 for an unclosed
    /// parenthesis, 933 for a closing one without its opening and 4031 past kMaxNesting (CASE counted).
    static NodeList build(const std::vector<SqlToken>& tokens);
    /// Raises 4031 when groups nest deeper than the limit (walked without recursion).
    static void checkNesting(const NodeList& nodes, int limit, const std::vector<SqlToken>& tokens);
};

/// Writes nodes as SQLite text and remembers where each piece came from.
class SqlEmitter {
public:
    SqlEmitter(const std::vector<SqlToken>& tokens, const std::map<std::string, int>& bindNumbers);

    void emit(const NodeList& nodes);
    void emitTrailing(const std::string& comments);
    const std::string& text() const noexcept { return out_; }
    /// Pairs of (offset in the emitted text, offset in the original text), ascending.
    std::vector<std::pair<std::size_t, std::size_t>> takeOffsets() { return std::move(offsets_); }

    /// The SQLite spelling of an unquoted Oracle identifier (quoted when SQLite would not take it bare).
    static std::string identifier(const std::string& upperName);
    static std::string quoted(const std::string& name);
    static std::string stringLiteral(const std::string& value);

private:
    void piece(const std::string& text, int originToken);
    void emitNode(const SqlNode& node);
    void emitLeading(int tokenIndex);

    const std::vector<SqlToken>& tokens_;
    const std::map<std::string, int>& bindNumbers_;
    std::string out_;
    std::vector<std::pair<std::size_t, std::size_t>> offsets_;
    std::vector<bool> leadingDone_;
    int highestBind_ = 0;
};

} // namespace oraemu
