// The tree of a PL/SQL block: declarations, statements and expressions, with the places the compiler fills in.
#pragma once

#include "oraemu/plsql/PlsqlValue.h"

#include <memory>
#include <string>
#include <vector>

namespace oraemu::plsql {

struct Expr;
struct Stmt;
struct Block;
struct Scope;
struct SqlSite;

using ExprPtr = std::unique_ptr<Expr>;
using StmtList = std::vector<std::unique_ptr<Stmt>>;

struct Position {
    int line = 1;
    int column = 1;
};

/// A dotted name as written: its parts (upper case unless quoted).
struct NamePath {
    std::vector<std::string> parts;
    Position position;
};

/// A type as written; %TYPE and %ROWTYPE are resolved by the compiler.
struct TypeRef {
    enum class Kind : std::uint8_t { Plain, PercentType, PercentRowtype };
    Kind kind = Kind::Plain;
    TypeSpec spec;
    NamePath name;
};

/// Where a resolved name lives at run time: so many frames up the static chain, then a slot.
struct SlotRef {
    int hops = -1;
    int slot = -1;
    bool valid() const noexcept { return slot >= 0; }
};

enum class ParamMode : std::uint8_t { In, Out, InOut };

struct Parameter {
    std::string name;
    ParamMode mode = ParamMode::In;
    TypeRef type;
    ExprPtr defaultValue;
    Position position;
};

/// A declared name of a scope.
struct Declaration {
    enum class Kind : std::uint8_t { Variable, Constant, Exception, Cursor, Subprogram, Parameter };
    Kind kind = Kind::Variable;
    std::string name;
    Position position;
    TypeRef type;
    TypeSpec resolved; ///< the variable's type after compilation
    bool notNull = false;
    ParamMode mode = ParamMode::In; ///< parameters
    ExprPtr initial;
    int slot = -1;
    /// Exceptions: the code of PRAGMA EXCEPTION_INIT, 0 for none.
    int exceptionCode = 0;
    /// Cursors: parameters, query and the scope of its parameters.
    std::vector<Parameter> parameters;
    std::vector<std::unique_ptr<Declaration>> parameterDeclarations; ///< compiled from parameters
    std::unique_ptr<SqlSite> query;
    std::unique_ptr<Scope> parameterScope;
    /// Subprograms: a function has a return type; the body is null for a forward declaration.
    bool isFunction = false;
    TypeRef returnType;
    TypeSpec resolvedReturn;
    std::unique_ptr<Block> body;
    Declaration* definition = nullptr; ///< a forward declaration's body
    Scope* scope = nullptr;            ///< the scope that declares it
};

/// One compile-time scope; a frame of slots at run time.
struct Scope {
    Scope* parent = nullptr;
    std::vector<Declaration*> slots;
    std::string label;
    /// Finds a name in this scope only.
    Declaration* find(const std::string& name) const;
};

struct Expr {
    enum class Kind : std::uint8_t {
        Literal,
        Name,      ///< a dotted name with optional arguments, resolved by the compiler to one of the below
        Variable,  ///< slot
        Field,     ///< slot, field index
        Call,      ///< local function: declaration, arguments
        Builtin,   ///< builtin: id, arguments
        SqlCall,   ///< a SQL function run through the translator
        Unary,     ///< op: "-", "+", "NOT"
        Binary,    ///< op: + - * / ** || = <> < > <= >= AND OR
        IsNull,    ///< negated for IS NOT NULL
        Like,      ///< negated; args: value, pattern[, escape]
        Between,   ///< negated; args: value, low, high
        In,        ///< negated; args: value, list...
        Case,      ///< args: [selector], when, then, ..., [else]
        Attribute, ///< cursor attribute: op FOUND, NOTFOUND, ISOPEN, ROWCOUNT; slot (or implicit cursor)
    };
    Kind kind = Kind::Literal;
    Position position;
    int height = 1; ///< of the operator tree below it, which evaluation recurses through
    Value literal;
    std::string op;
    bool negated = false;
    bool hasSelector = false; ///< CASE with a selector
    bool hasElse = false;
    NamePath name;
    bool hasArguments = false;
    std::vector<ExprPtr> args;
    std::vector<std::string> argumentNames; ///< named notation, empty entries for positional ones
    SlotRef slot;
    int field = -1;
    bool implicitCursor = false;
    Declaration* callee = nullptr;
    int builtin = 0;
    /// Variable and Field: the declared type a value stored there takes, and whether it refuses NULL.
    const TypeSpec* targetType = nullptr;
    bool notNull = false;
    std::unique_ptr<SqlSite> sql; ///< SqlCall: the SELECT that evaluates it
};

struct ExceptionHandler {
    std::vector<NamePath> names; ///< empty for OTHERS
    bool others = false;
    std::vector<int> codes;                ///< compiled: the codes handled
    std::vector<const Declaration*> users; ///< compiled: the user exceptions handled
    StmtList body;
    Position position;
};

struct Block {
    Position position;
    Position end; ///< of its END
    std::string label;
    std::vector<std::unique_ptr<Declaration>> declarations;
    StmtList body;
    std::vector<ExceptionHandler> handlers;
    std::unique_ptr<Scope> scope;
};

/// An embedded SQL statement: its Oracle text and what the compiler makes of it.
struct SqlSite {
    std::string text;       ///< the Oracle text, INTO clause removed
    Position position;      ///< of its first word
    std::size_t offset = 0; ///< of the text in the block
    Scope* scope = nullptr;
    /// Compiled: the bound PL/SQL references (in parameter order) and the statement.
    std::vector<ExprPtr> binds;
    std::vector<int> bindNumbers; ///< SQLite parameter number of each bind
    std::string sqliteText;
    int statementKind = 0; ///< StatementKind of the translation
    std::vector<std::string> columnNames;
    std::shared_ptr<const RecordType> rowType;
    sqlite3_stmt* cached = nullptr;
    bool cachedBusy = false;
    ~SqlSite();
};

struct Stmt {
    enum class Kind : std::uint8_t {
        Null,
        Assign,    ///< target, value
        If,        ///< conditions[i] with branches[i], elseBranch
        Loop,      ///< body
        While,     ///< condition, body
        ForRange,  ///< index declaration in loopScope, low, high, reverse, body
        ForCursor, ///< record in loopScope; cursor (slot, args) or inline query
        Exit,      ///< label, condition
        Continue,  ///< label, condition
        Return,    ///< value
        Raise,     ///< name (empty: re-raise)
        Call,      ///< procedure call expression
        Sql,       ///< static SQL, INTO targets
        Execute,   ///< EXECUTE IMMEDIATE value INTO targets USING args
        Open,      ///< cursor slot, args
        Fetch,     ///< cursor slot, INTO targets
        Close,     ///< cursor slot
        Block,     ///< nested block
        Case,      ///< selector?, conditions, branches, elseBranch
    };
    Kind kind = Kind::Null;
    Position position;
    std::string label;    ///< the statement's own <<label>> (loops)
    std::string exitName; ///< EXIT/CONTINUE label
    ExprPtr target;
    ExprPtr value;
    ExprPtr condition;
    ExprPtr low;
    ExprPtr high;
    bool reverse = false;
    bool hasSelector = false;
    std::vector<ExprPtr> conditions;
    std::vector<StmtList> branches;
    StmtList elseBranch;
    bool hasElse = false;
    StmtList body;
    std::vector<ExprPtr> targets;
    std::vector<ExprPtr> args;
    NamePath name;
    SlotRef cursor;
    Declaration* cursorDeclaration = nullptr;
    std::unique_ptr<Declaration> loopVariable;
    std::unique_ptr<Scope> loopScope;
    std::unique_ptr<SqlSite> sql;
    std::unique_ptr<Block> block;
};

} // namespace oraemu::plsql
