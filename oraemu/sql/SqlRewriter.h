// The rewrite passes over one statement's tree: queries, table references and expressions.
#pragma once

#include "oraemu/OraError.h"
#include "oraemu/sql/SqlTranslator.h"
#include "oraemu/sql/SqlTree.h"
#include "oraemu/sql/TranslationCatalog.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace oraemu {

/// A table of a query block's FROM list, as its columns can be named.
struct ScopeTable {
    std::string alias;  ///< upper case
    std::string stored; ///< empty for a derived table
};

/// The tables a query block sees: its own, then those of the blocks around it.
struct Scope {
    std::vector<ScopeTable> tables;
    std::vector<std::string> ctes;
    const Scope* outer = nullptr;

    bool isCte(const std::string& name) const;
};

class SqlRewriter {
public:
    /// Branches of one compound query (joined by UNION, INTERSECT, MINUS): as many as SQLite takes.
    static constexpr std::size_t kMaxCompoundBranches = 500;
    /// Expressions in an IN list, as on the server.
    static constexpr std::size_t kMaxListExpressions = 1000;

    SqlRewriter(const TranslationContext& context, std::string_view sql, const std::vector<SqlToken>& tokens,
                Translation& result);

    /// Oracle reserved words and the keywords the rewriter steers by; none of them is an identifier.
    static bool isKeyword(std::string_view word);

    /// Rewrites a query (a WITH clause, set operators, blocks) starting at start, to the end of the list.
    /// items, when given, receives the names and types of the select list.
    void processQuery(NodeList& list, std::size_t start, const Scope* outer, std::vector<SelectItem>* items);
    /// Rewrites an expression: literals, pseudo-columns, functions, operators, nested queries.
    void processExpression(NodeList& list, const Scope& scope);
    /// Resolves the table reference at the position (adding it to the scope); returns the position after it.
    std::size_t processTableReference(NodeList& list, std::size_t at, Scope& scope, ObjectAccess access);
    /// Inside a view body stored names go without the schema of the attached database.
    void setUnqualified(bool unqualified) noexcept { unqualified_ = unqualified; }

    // Node tests ---------------------------------------------------------------------------------

    const SqlToken* token(const SqlNode& node) const
    {
        return node.kind == SqlNode::Kind::Token ? &tokens_[static_cast<std::size_t>(node.token)] : nullptr;
    }
    bool isWord(const SqlNode& node, const char* word) const
    {
        const SqlToken* t = token(node);
        return t != nullptr && t->isWord(word);
    }
    bool isSymbol(const SqlNode& node, const char* symbol) const
    {
        const SqlToken* t = token(node);
        return t != nullptr && t->isSymbol(symbol);
    }
    bool isAnyWord(const SqlNode& node) const
    {
        const SqlToken* t = token(node);
        return t != nullptr && t->kind == TokenKind::Word;
    }
    /// An identifier: a quoted name or a word that is not a keyword.
    bool isName(const SqlNode& node) const
    {
        const SqlToken* t = token(node);
        return t != nullptr &&
               (t->kind == TokenKind::QuotedIdentifier || (t->kind == TokenKind::Word && !isKeyword(t->value)));
    }
    std::string nameOf(const SqlNode& node) const { return token(node)->value; }
    int offsetOf(const SqlNode& node) const;
    bool startsQuery(const NodeList& list) const
    {
        return !list.empty() && (isWord(list.front(), "SELECT") || isWord(list.front(), "WITH"));
    }
    bool isQueryGroup(const SqlNode& node) const
    {
        return node.kind == SqlNode::Kind::Group && startsQuery(node.children);
    }
    [[noreturn]] void fail(int code, const SqlNode& at, std::string_view detail = {}) const
    {
        throw OraError(code, detail, offsetOf(at));
    }
    [[noreturn]] void failAtEnd(int code) const { throw OraError(code, {}, static_cast<int>(sql_.size())); }
    /// Fails at the node when there is one, else at the end of the text.
    [[noreturn]] void failAt(int code, const NodeList& list, std::size_t at) const
    {
        if (at < list.size())
            fail(code, list[at]);
        failAtEnd(code);
    }

    // List helpers -------------------------------------------------------------------------------

    /// Splits at the given positions (the separators are dropped).
    static std::vector<NodeList> split(NodeList&& list, const std::vector<std::size_t>& at);
    /// Positions of the top-level commas.
    std::vector<std::size_t> commas(const NodeList& list) const;
    static NodeList joinWithCommas(std::vector<NodeList>&& parts);
    /// Applies f to the nodes [begin, end) moved into a list of their own, then puts the result back;
    /// returns the position after them.
    template <typename F> static std::size_t processRange(NodeList& list, std::size_t begin, std::size_t end, F&& f)
    {
        NodeList part(std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(begin)),
                      std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(end)));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(begin), list.begin() + static_cast<std::ptrdiff_t>(end));
        f(part);
        const std::size_t size = part.size();
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(begin), std::make_move_iterator(part.begin()),
                    std::make_move_iterator(part.end()));
        return begin + size;
    }

protected:
    const TranslationContext& context_;
    std::string_view sql_;
    const std::vector<SqlToken>& tokens_;
    Translation& result_;

private:
    std::size_t processBlock(NodeList& list, std::size_t begin, std::size_t end, const Scope* outer,
                             std::vector<SelectItem>* items);
    void processSelectList(NodeList& list, Scope& scope, std::vector<SelectItem>* items);
    void processFrom(NodeList& list, Scope& scope);
    /// Rebuilds a FROM list and WHERE condition holding (+) markers as inner tables followed by LEFT JOINs;
    /// returns false when the condition holds none (nothing is changed then).
    bool processOuterJoins(NodeList& from, NodeList& where, Scope& scope);
    bool isOuterMarker(const SqlNode& node) const
    {
        return node.kind == SqlNode::Kind::Group && node.children.size() == 1 && isSymbol(node.children[0], "+");
    }
    /// Splits a condition at its top-level ANDs (not those of BETWEEN).
    std::vector<NodeList> conjuncts(NodeList&& condition) const;
    /// The name a FROM item is known by: its alias, else its table name.
    std::optional<std::string> itemAlias(const NodeList& item) const;
    /// The qualifiers ("t" of "t.c") named in nodes, outside nested queries.
    void collectQualifiers(const NodeList& nodes, std::vector<std::string>& out) const;
    /// ORDER BY of a compound query: the pseudo-column USER becomes the position of a USER column.
    void processCompoundOrder(NodeList& body, std::size_t userPosition);
    void processFromItem(NodeList& list, Scope& scope);
    void rewriteLiterals(NodeList& list, const Scope& scope);
    /// Whether a table of the scope or of the blocks around it goes by the name.
    static bool isTableName(const Scope& scope, const std::string& name);
    void rewriteFunctions(NodeList& list);
    /// CAST(x AS DATE | TIMESTAMP[(p)] [WITH [LOCAL] TIME ZONE]) at the position: a call that converts the value
    /// (SQLite's CAST would not); sourceCode is the Oracle type code of x where it is known, else 0.
    void rewriteCast(NodeList& list, std::size_t at, int sourceCode);
    /// x AT LOCAL: a call of the primary x before AT.
    void rewriteAtLocal(NodeList& list, const Scope& scope);
    /// The type code of an operand not yet rewritten, 0 when it cannot be told.
    int sourceTypeCode(const NodeList& operand, const Scope& scope);
    void rewriteOperators(NodeList& list);
    /// The first argument of TO_CHAR, when it is only numbers joined by + - * /: the operators become decimal
    /// calls and long number literals exact values, so that the text shows a server's digits. Anything else is left
    /// as it is (a comparison would see decimal text as text).
    void rewriteDecimalArgument(NodeList& list);
    /// Marks the + and - of the chains of the list whose operands are datetimes (a date plus days, a date less a
    /// date), read before the operands are rewritten: they become calls.
    void markDatetimeArithmetic(const NodeList& list, const Scope& scope);
    /// Rewrites the operators of each part of the CASE at the position; returns the position after its END.
    std::size_t rewriteCaseOperators(NodeList& list, std::size_t at);
    std::size_t primaryEnd(const NodeList& list, std::size_t at) const;
    bool isArithmetic(const SqlNode& node) const
    {
        return isSymbol(node, "*") || isSymbol(node, "/") || isSymbol(node, "+") || isSymbol(node, "-") ||
               isSymbol(node, "||");
    }
    std::string storedReference(const std::string& stored) const;
    /// The Oracle text of nodes, as Oracle names an unaliased expression column: upper case, no blanks.
    std::string expressionName(const NodeList& nodes) const;
    void appendExpressionName(const SqlNode& node, std::string& name) const;
    std::optional<OracleType> infer(const NodeList& item, const Scope& scope);

    bool unqualified_ = false;
    /// The sequences ("owner.name") whose NEXTVAL the statement names: a row draws one number of each, so a
    /// later NEXTVAL of one reads the number the first drew.
    std::set<std::string> drawnSequences_;
    bool compoundBranch_ = false;
    /// The tokens of the + and - that markDatetimeArithmetic found.
    std::set<int> datetimeOperators_;
    /// Set for the group processed next: the argument list of a TO_CHAR.
    bool decimalArgument_ = false;
};

} // namespace oraemu
