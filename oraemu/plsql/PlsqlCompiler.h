// Resolves the names of a parsed block, types its variables and prepares its SQL through the translator.
#pragma once

#include "oraemu/plsql/PlsqlAst.h"

#include <string_view>

namespace oraemu {
class Session;
}

namespace oraemu::plsql {

class PlsqlCompiler {
public:
    PlsqlCompiler(Session& session, std::string_view text) : session_(session), text_(text) {}

    /// Raises OraError 6550 with the line and column of the first error, as the server's compiler reports it.
    void compile(Block& block);

    /// Prepares a SQL text of a site: PL/SQL names that SQL does not know become binds. Raises OraError
    /// (the translator's or SQLite's error) for a statement that does not prepare.
    void prepareSite(SqlSite& site);

private:
    struct Found {
        Declaration* declaration = nullptr;
        int hops = -1;
    };

    Found lookup(const std::string& name) const;
    void declare(Declaration& declaration);
    void compileBlock(Block& block, Scope* scope);
    void compileDeclarations(Block& block);
    void compileDeclaration(Declaration& declaration);
    void compileSubprogram(Declaration& declaration);
    TypeSpec resolveType(const TypeRef& type, Position at);
    void compileStatements(StmtList& statements);
    void compileStatement(Stmt& statement);
    void compileExpr(Expr& expr);
    /// A name in an expression (function) or a statement (procedure).
    void compileName(Expr& expr, bool procedure);
    void compileArguments(Expr& expr, Declaration& callee);
    void compileTarget(Expr& expr);
    void compileSite(SqlSite& site);
    void compileSqlCall(Expr& expr);
    /// The site's row type from its prepared statement.
    void describeSite(SqlSite& site, sqlite3_stmt* stmt);
    /// The resolved reference of a dotted name inside SQL, or null when PL/SQL does not know it.
    ExprPtr sqlReference(const std::vector<std::string>& parts, Position at);
    Declaration* cursorNamed(const NamePath& name, SlotRef& slot);
    Position positionAt(std::size_t offset) const;
    [[noreturn]] void fail(Position at, std::string_view text) const;

    Session& session_;
    std::string_view text_;
    Scope* scope_ = nullptr;
    int handlerDepth_ = 0;
    int loopDepth_ = 0;
    Declaration* function_ = nullptr; ///< the function whose body is compiled, for RETURN
    bool noted_ = false;              ///< "Statement ignored" was added to the error in flight
};

} // namespace oraemu::plsql
