/*
 * Turns a parsed block into a runnable tree in place: names become slots or calls, written types
 * become resolved ones, and embedded SQL becomes prepared SQLite statements. Control goes from a
 * block to its declarations, then its statements, their expressions and finally compileName, while
 * SQL goes through prepareSite. The walk shares scope_, the innermost scope, which a method that
 * opens a scope puts back when it is done. function_, loopDepth_ and handlerDepth_ decide where
 * RETURN, EXIT, CONTINUE and a bare RAISE are legal. Errors are thrown, so the first one ends the
 * compilation, and noted_ keeps the "ignored" line from being added twice.
 */
#include "oraemu/plsql/PlsqlCompiler.h"

#include "oraemu/Session.h"
#include "oraemu/SqliteErrors.h"
#include "oraemu/plsql/PlsqlBuiltins.h"
#include "oraemu/plsql/PlsqlErrors.h"
#include "oraemu/sql/SqlTokenizer.h"
#include "oraemu/values/Utf8.h"

#include <sqlite3.h>

#include <algorithm>

namespace oraemu::plsql {

namespace {

/// The placeholder that stands for the n-th PL/SQL value of a SQL text.
std::string placeholder(std::size_t number)
{
    // Numbers start at 1. prepareSite reads the number back from the bind name and takes 0 to mean
    // that the name is not one of these placeholders, so this form and the prefix used there must
    // change together.
    return ":ORAEMU$" + std::to_string(number);
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : ".") + part;
    return out;
}

TypeSpec typeOfColumn(const OracleType& type)
{
    TypeSpec spec;
    switch (type.code) {
    case typecode::kVarchar2:
        spec.base = BaseType::Varchar2;
        spec.length = type.size;
        break;
    case typecode::kChar:
        spec.base = BaseType::Char;
        spec.length = type.size;
        break;
    case typecode::kNumber:
        spec.base = BaseType::Number;
        // NUMBER(10,2) gives precision 10 and scale 2. A column without a precision, or with scale
        // -127, leaves both at the defaults of TypeSpec.
        if (type.precision > 0 && type.scale != -127) {
            spec.precision = type.precision;
            spec.scale = type.scale;
        }
        break;
    case typecode::kDate:
        spec.base = BaseType::Date;
        break;
    case typecode::kTimestamp:
    case typecode::kTimestampTz:
    case typecode::kTimestampLtz:
        spec.base = BaseType::Timestamp;
        break;
    case typecode::kRaw:
        spec.base = BaseType::Raw;
        spec.length = type.size;
        break;
    case typecode::kLong:
    case typecode::kClob:
        spec.base = BaseType::Clob;
        break;
    case typecode::kLongRaw:
    case typecode::kBlob:
        spec.base = BaseType::Raw;
        break;
    // A column type without a case of its own becomes Any, the same base describeSite gives to
    // computed columns.
    default:
        spec.base = BaseType::Any;
        break;
    }
    return spec;
}

} // namespace

// Searches the slots twice, so a variable, cursor or exception is preferred to a subprogram. Among
// subprograms the earliest slot wins: when a forward declaration exists, that is what callers get,
// and its definition field leads to the one with the body.
Declaration* Scope::find(const std::string& name) const
{
    for (Declaration* declaration : slots) {
        if (declaration->name == name && declaration->kind != Declaration::Kind::Subprogram)
            return declaration;
    }
    // Subprograms: the definition stands for its forward declaration.
    Declaration* found = nullptr;
    for (Declaration* declaration : slots) {
        if (declaration->name == name && declaration->kind == Declaration::Kind::Subprogram)
            found = found == nullptr ? declaration : found;
    }
    return found;
}

// The site owns its prepared statement. A compiled tree therefore holds statements of the
// session's database until it is destroyed, while the short-lived probe in resolveType gives its
// statement back as soon as it goes out of scope.
SqlSite::~SqlSite()
{
    if (cached != nullptr)
        sqlite3_finalize(cached);
}

Position PlsqlCompiler::positionAt(std::size_t offset) const
{
    Position position;
    std::size_t pos = 0;
    while (pos < offset && pos < text_.size()) {
        if (text_[pos] == '\n') {
            ++position.line;
            position.column = 1;
            ++pos;
        } else {
            utf8::decode(text_, pos);
            ++position.column;
        }
    }
    return position;
}

// Does not return. Callers depend on that: they use a declaration or an index straight after the
// check that calls this, and one case in compileName would run into the next without the throw.
void PlsqlCompiler::fail(Position at, std::string_view text) const
{
    throw compileError(at.line, at.column, text);
}

// Walks outward from the current scope, so an inner declaration hides an outer one of the same
// name. hops counts the scopes passed: 0 for the current one, 1 for the one around it. When
// nothing matches, the result has a null declaration, which callers must test before using hops.
PlsqlCompiler::Found PlsqlCompiler::lookup(const std::string& name) const
{
    int hops = 0;
    for (const Scope* scope = scope_; scope != nullptr; scope = scope->parent, ++hops) {
        if (Declaration* declaration = scope->find(name))
            return Found{declaration, hops};
    }
    return {};
}

void PlsqlCompiler::declare(Declaration& declaration)
{
    for (Declaration* other : scope_->slots) {
        if (other->name != declaration.name || declaration.name.empty())
            continue;
        // A subprogram body completes its forward declaration.
        if (other->kind == Declaration::Kind::Subprogram && declaration.kind == Declaration::Kind::Subprogram &&
            other->body == nullptr && declaration.body != nullptr && other->definition == nullptr) {
            // The forward declaration keeps its own slot and learns where its body is; the body
            // gets a second slot below. With definition set, another body of the same name no
            // longer passes the test above and is reported as a duplicate.
            other->definition = &declaration;
            continue;
        }
        fail(declaration.position, "PLS-00371: at most one declaration for '" + declaration.name + "' is permitted");
    }
    // The slot number is the index in the scope's list, so entries must not be removed or
    // reordered once something has been compiled against them. The list holds bare pointers; the
    // declarations themselves are owned by the tree and must stay at their address.
    declaration.slot = static_cast<int>(scope_->slots.size());
    declaration.scope = scope_;
    scope_->slots.push_back(&declaration);
}

void PlsqlCompiler::compile(Block& block)
{
    compileBlock(block, nullptr);
}

// Compiles a block in a scope of its own, or in the one given. compileSubprogram passes a scope
// that already holds the parameters, so parameters and local declarations share one frame, and a
// local that repeats a parameter's name is refused as a duplicate.
void PlsqlCompiler::compileBlock(Block& block, Scope* scope)
{
    if (scope == nullptr) {
        block.scope = std::make_unique<Scope>();
        block.scope->parent = scope_;
        block.scope->label = block.label;
        scope = block.scope.get();
    }
    Scope* const outer = scope_;
    scope_ = scope;
    // Declarations come first because statements and handlers find their names through the slots
    // filled here. Handlers run in the same scope and see the block's own variables.
    compileDeclarations(block);
    compileStatements(block.body);
    for (ExceptionHandler& handler : block.handlers) {
        for (const NamePath& name : handler.names) {
            const std::string& last = name.parts.back();
            if (name.parts.size() == 1) {
                const Found found = lookup(last);
                if (found.declaration != nullptr && found.declaration->kind == Declaration::Kind::Exception) {
                    handler.users.push_back(found.declaration);
                    if (found.declaration->exceptionCode != 0)
                        handler.codes.push_back(found.declaration->exceptionCode);
                    continue;
                }
            }
            if (const int code = predefinedExceptionCode(last); code != 0 && name.parts.size() <= 2) {
                handler.codes.push_back(code);
                continue;
            }
            fail(name.position, "PLS-00201: identifier '" + joined(name.parts) + "' must be declared");
        }
        // Permits RAISE without a name while the handler's statements are compiled. A block nested
        // in the handler keeps the count, so a re-raise is legal there as well. OTHERS has no
        // names to resolve and comes straight to this point.
        ++handlerDepth_;
        compileStatements(handler.body);
        --handlerDepth_;
    }
    scope_ = outer;
}

void PlsqlCompiler::compileDeclarations(Block& block)
{
    for (auto& declaration : block.declarations) {
        try {
            compileDeclaration(*declaration);
        } catch (OraError& error) {
            // The error passes through the enclosing declarations and statements on its way out.
            // The innermost one adds its line and sets noted_, so the outer ones pass the error on
            // unchanged.
            if (error.code() == code::kCompilation && !noted_) {
                addLocated(error, declaration->position.line, declaration->position.column, "PL/SQL: Item ignored");
                noted_ = true;
            }
            throw;
        }
    }
    // This has to wait until the whole section is compiled, since the body of a forward
    // declaration may come after other declarations that call it.
    for (Declaration* declaration : scope_->slots) {
        if (declaration->kind == Declaration::Kind::Subprogram && declaration->body == nullptr &&
            declaration->definition == nullptr)
            fail(declaration->position, "PLS-00328: A subprogram body must be defined for the forward declaration of " +
                                            declaration->name + ".");
    }
}

void PlsqlCompiler::compileDeclaration(Declaration& declaration)
{
    switch (declaration.kind) {
    case Declaration::Kind::Variable:
    case Declaration::Kind::Constant:
    case Declaration::Kind::Parameter:
        // The type and the initial value are compiled before the name is declared. In an inner
        // block, x NUMBER := x therefore reads the x of an outer scope, and without an outer x it
        // is an error.
        declaration.resolved = resolveType(declaration.type, declaration.position);
        if (declaration.initial) {
            compileExpr(*declaration.initial);
            if (declaration.resolved.base == BaseType::Record)
                fail(declaration.initial->position, "PLS-00382: expression is of wrong type");
        }
        declare(declaration);
        return;
    case Declaration::Kind::Exception:
        if (declaration.slot == -2) {
            // PRAGMA EXCEPTION_INIT names an exception of this scope.
            Declaration* exception = scope_->find(declaration.name);
            if (exception == nullptr || exception->kind != Declaration::Kind::Exception)
                fail(declaration.position, "PLS-00109: unknown exception name '" + declaration.name +
                                               "' in PRAGMA "
                                               "EXCEPTION_INIT");
            const int value = declaration.exceptionCode;
            if (value >= 0 && value != 100)
                fail(declaration.position,
                     "PLS-00701: illegal ORACLE error number " + std::to_string(value) + " for PRAGMA EXCEPTION_INIT");
            exception->exceptionCode = value == 100 ? ora::kNoDataFound : -value;
            // With its name cleared the entry can take a slot without being reported as a second
            // declaration of the exception, and a later search by name finds the real one.
            declaration.name.clear();
            declaration.slot = -1;
            declare(declaration);
            return;
        }
        declare(declaration);
        return;
    case Declaration::Kind::Cursor: {
        // The parameters get a scope between the query and the block. Inside the query a parameter
        // is 0 hops away and a variable of the declaring block 1 hop, so the query must run with a
        // frame for the parameters, even when the cursor has none.
        declaration.parameterScope = std::make_unique<Scope>();
        declaration.parameterScope->parent = scope_;
        Scope* const outer = scope_;
        scope_ = declaration.parameterScope.get();
        for (Parameter& parameter : declaration.parameters) {
            auto variable = std::make_unique<Declaration>();
            variable->kind = Declaration::Kind::Parameter;
            variable->name = parameter.name;
            variable->position = parameter.position;
            variable->resolved = resolveType(parameter.type, parameter.position);
            variable->mode = ParamMode::In;
            if (parameter.defaultValue)
                compileExpr(*parameter.defaultValue);
            // Declared after its default is compiled, so a default can refer to earlier parameters
            // but not to its own. Moving the unique_ptr afterwards leaves the declaration at the
            // address that the slot list has stored.
            declare(*variable);
            declaration.parameterDeclarations.push_back(std::move(variable));
        }
        declaration.query->scope = scope_;
        // Besides preparing the statement this fills the query's rowType and columnNames, which
        // cursor%ROWTYPE, cursor loops and FETCH read later.
        compileSite(*declaration.query);
        scope_ = outer;
        // The cursor becomes visible after its query is compiled, so its own query cannot name it.
        declare(declaration);
        return;
    }
    case Declaration::Kind::Subprogram:
        compileSubprogram(declaration);
        return;
    }
}

// Declares the subprogram, then compiles its body in a new scope that starts with the parameters.
// The state that belongs to the surrounding code is set aside for the body and put back
// afterwards.
void PlsqlCompiler::compileSubprogram(Declaration& declaration)
{
    if (declaration.isFunction)
        declaration.resolvedReturn = resolveType(declaration.returnType, declaration.position);
    // Declared before the body is compiled, so that the body can call itself. The return type is
    // resolved earlier, because a call may be compiled as soon as the name is known. A forward
    // declaration ends here: its parameters are compiled with the definition and not on this
    // declaration.
    declare(declaration);
    if (declaration.body == nullptr)
        return;
    Block& body = *declaration.body;
    body.scope = std::make_unique<Scope>();
    body.scope->parent = scope_;
    body.scope->label = declaration.name;
    Scope* const outer = scope_;
    scope_ = body.scope.get();
    for (Parameter& parameter : declaration.parameters) {
        auto variable = std::make_unique<Declaration>();
        variable->kind = Declaration::Kind::Parameter;
        variable->name = parameter.name;
        variable->position = parameter.position;
        variable->resolved = resolveType(parameter.type, parameter.position);
        variable->mode = parameter.mode;
        if (parameter.defaultValue)
            compileExpr(*parameter.defaultValue);
        declare(*variable);
        declaration.parameterDeclarations.push_back(std::move(variable));
    }
    // Back to the outer scope before compileBlock, which saves the current scope itself and
    // restores it at its end. If the body's scope were still current, it would stay current after
    // the subprogram.
    scope_ = outer;
    Declaration* const outerFunction = function_;
    const int outerLoops = loopDepth_;
    const int outerHandlers = handlerDepth_;
    // Null in a procedure, even one nested in a function, so RETURN with a value is refused there.
    // The two depths start again at 0 for a similar reason: a procedure declared in a block inside
    // a loop is not itself in that loop, and an EXIT in it must fail.
    function_ = declaration.isFunction ? &declaration : nullptr;
    loopDepth_ = 0;
    handlerDepth_ = 0;
    compileBlock(body, body.scope.get());
    function_ = outerFunction;
    loopDepth_ = outerLoops;
    handlerDepth_ = outerHandlers;
}

// Gives the type behind a written one. Declarations of the block are tried before tables, so a
// variable named like a table hides it for %TYPE, and a cursor does so for %ROWTYPE. What is left
// is looked up by preparing a query on the table.
TypeSpec PlsqlCompiler::resolveType(const TypeRef& type, Position at)
{
    if (type.kind == TypeRef::Kind::Plain)
        return type.spec;
    const std::vector<std::string>& parts = type.name.parts;
    if (type.kind == TypeRef::Kind::PercentType && parts.size() <= 2) {
        const Found found = lookup(parts[0]);
        if (found.declaration != nullptr) {
            const Declaration& variable = *found.declaration;
            if (variable.kind != Declaration::Kind::Variable && variable.kind != Declaration::Kind::Constant &&
                variable.kind != Declaration::Kind::Parameter)
                fail(at, "PLS-00206: %TYPE must be applied to a variable, column, field or attribute, not to \"" +
                             parts[0] + "\"");
            if (parts.size() == 1)
                return variable.resolved;
            // Two parts with a declared first name mean a field of that record. A missing field is
            // an error at once; the name is not tried as a column of a table.
            if (variable.resolved.record) {
                const int field = variable.resolved.record->find(parts[1]);
                if (field >= 0)
                    return variable.resolved.record->types[static_cast<std::size_t>(field)];
            }
            fail(at, "PLS-00302: component '" + parts[1] + "' must be declared");
        }
    }
    if (type.kind == TypeRef::Kind::PercentRowtype && parts.size() == 1) {
        const Found found = lookup(parts[0]);
        if (found.declaration != nullptr && found.declaration->kind == Declaration::Kind::Cursor) {
            TypeSpec spec;
            spec.base = BaseType::Record;
            spec.record = found.declaration->query->rowType;
            return spec;
        }
    }
    // A table or view (%ROWTYPE) or one of its columns (%TYPE), as SQL names them.
    std::vector<std::string> table = parts;
    std::string column;
    if (type.kind == TypeRef::Kind::PercentType) {
        // An undeclared single name cannot be a column, since nothing says which table it would
        // belong to.
        if (table.size() < 2)
            fail(at, "PLS-00201: identifier '" + joined(parts) + "' must be declared");
        column = table.back();
        table.pop_back();
    }
    if (table.size() > 2)
        fail(at, "PLS-00201: identifier '" + joined(parts) + "' must be declared");
    // The table is described by preparing a SELECT that is not run. HR.EMP.SAL%TYPE leaves SAL as
    // the column and prepares SELECT * FROM "HR"."EMP". The parts are quoted because they already
    // have their final case.
    SqlSite probe;
    probe.scope = scope_;
    probe.position = at;
    for (const std::string& part : table)
        probe.text += (probe.text.empty() ? "SELECT * FROM \"" : ".\"") + part + "\"";
    try {
        // Whatever goes wrong here is reported as an undeclared identifier at the place of the
        // type, since the text of the probe does not occur in the block and an offset in it would
        // mean nothing to the reader.
        prepareSite(probe);
    } catch (const OraError&) {
        fail(at, "PLS-00201: identifier '" + joined(parts) + "' must be declared");
    }
    TypeSpec spec;
    if (type.kind == TypeRef::Kind::PercentRowtype) {
        spec.base = BaseType::Record;
        spec.record = probe.rowType;
        return spec;
    }
    const int field = probe.rowType->find(column);
    if (field < 0)
        fail(at, "PLS-00302: component '" + column + "' must be declared");
    return probe.rowType->types[static_cast<std::size_t>(field)];
}

void PlsqlCompiler::compileStatements(StmtList& statements)
{
    for (auto& statement : statements) {
        try {
            compileStatement(*statement);
        } catch (OraError& error) {
            // Follows the rule of compileDeclarations: for a bad SELECT inside an IF, the SELECT
            // adds its line first and the IF adds none.
            if (error.code() == code::kCompilation && !noted_) {
                const bool sql = statement->kind == Stmt::Kind::Sql;
                addLocated(error, statement->position.line, statement->position.column,
                           sql ? "PL/SQL: SQL Statement ignored" : "PL/SQL: Statement ignored");
                noted_ = true;
            }
            throw;
        }
    }
}

// Resolves a cursor for statements and attributes. The caller's slot receives the place of the
// cursor, and the returned declaration gives access to its parameters and query. A name with more
// than one part is refused.
Declaration* PlsqlCompiler::cursorNamed(const NamePath& name, SlotRef& slot)
{
    const Found found = name.parts.size() == 1 ? lookup(name.parts[0]) : Found{};
    if (found.declaration == nullptr || found.declaration->kind != Declaration::Kind::Cursor)
        fail(name.position, "PLS-00201: identifier '" + joined(name.parts) + "' must be declared");
    slot.hops = found.hops;
    slot.slot = found.declaration->slot;
    return found.declaration;
}

void PlsqlCompiler::compileStatement(Stmt& statement)
{
    switch (statement.kind) {
    case Stmt::Kind::Null:
        return;
    case Stmt::Kind::Assign:
        compileTarget(*statement.target);
        compileExpr(*statement.value);
        return;
    case Stmt::Kind::If:
    case Stmt::Kind::Case:
        // Both kinds share this code. The value is the selector of a CASE and is absent otherwise,
        // and the ELSE list is simply empty when none was written.
        if (statement.value)
            compileExpr(*statement.value);
        for (auto& condition : statement.conditions)
            compileExpr(*condition);
        for (auto& branch : statement.branches)
            compileStatements(branch);
        compileStatements(statement.elseBranch);
        return;
    case Stmt::Kind::Loop:
    case Stmt::Kind::While:
        if (statement.condition)
            compileExpr(*statement.condition);
        ++loopDepth_;
        compileStatements(statement.body);
        --loopDepth_;
        return;
    case Stmt::Kind::ForRange:
    case Stmt::Kind::ForCursor: {
        std::shared_ptr<const RecordType> row;
        if (statement.kind == Stmt::Kind::ForRange) {
            compileExpr(*statement.low);
            compileExpr(*statement.high);
        } else if (statement.sql) {
            // Bounds, query and cursor arguments are compiled before the loop's scope exists. In
            // FOR i IN 1..i the upper bound is therefore the i outside the loop, not the index.
            statement.sql->scope = scope_;
            compileSite(*statement.sql);
            row = statement.sql->rowType;
        } else {
            statement.cursorDeclaration = cursorNamed(statement.name, statement.cursor);
            for (auto& arg : statement.args)
                compileExpr(*arg);
            if (statement.args.size() > statement.cursorDeclaration->parameters.size())
                fail(statement.name.position, "PLS-00306: wrong number or types of arguments in call to '" +
                                                  statement.cursorDeclaration->name + "'");
            row = statement.cursorDeclaration->query->rowType;
        }
        statement.loopScope = std::make_unique<Scope>();
        statement.loopScope->parent = scope_;
        statement.loopScope->label = statement.label;
        Declaration& variable = *statement.loopVariable;
        // The index of a numeric loop is a constant, which makes compileTarget refuse an
        // assignment to it. The record of a cursor loop is an ordinary variable and may be
        // changed.
        variable.kind =
            statement.kind == Stmt::Kind::ForRange ? Declaration::Kind::Constant : Declaration::Kind::Variable;
        if (row) {
            variable.resolved.base = BaseType::Record;
            variable.resolved.record = row;
        } else {
            variable.resolved.base = BaseType::PlsInteger;
        }
        Scope* const outer = scope_;
        // The loop variable has a scope, and so a frame, of its own: from the body, a variable of
        // the enclosing block is one hop further away. LOOP and WHILE open no scope and add no
        // hop.
        scope_ = statement.loopScope.get();
        declare(variable);
        ++loopDepth_;
        compileStatements(statement.body);
        --loopDepth_;
        scope_ = outer;
        return;
    }
    case Stmt::Kind::Exit:
    case Stmt::Kind::Continue:
        if (loopDepth_ == 0)
            fail(statement.position, statement.kind == Stmt::Kind::Exit
                                         ? "PLS-00376: illegal EXIT statement; it must appear inside a loop"
                                         : "PLS-00373: CONTINUE statement must appear inside a loop");
        if (statement.condition)
            compileExpr(*statement.condition);
        return;
    case Stmt::Kind::Return:
        // A function must return a value. Elsewhere function_ is null, so a procedure or the
        // outermost block may use a plain RETURN.
        if (statement.value) {
            if (function_ == nullptr)
                fail(statement.position, "PLS-00372: In a procedure, RETURN statement cannot contain an expression");
            compileExpr(*statement.value);
        } else if (function_ != nullptr) {
            fail(statement.position, "PLS-00503: RETURN <value> statement required for this return from function");
        }
        return;
    case Stmt::Kind::Raise:
        if (statement.name.parts.empty()) {
            if (handlerDepth_ == 0)
                fail(statement.position, "PLS-00367: a RAISE statement with no exception name must be inside an "
                                         "exception handler");
            return;
        }
        if (statement.name.parts.size() == 1) {
            const Found found = lookup(statement.name.parts[0]);
            if (found.declaration != nullptr && found.declaration->kind == Declaration::Kind::Exception) {
                // The field for cursors also carries the exception of a RAISE. For a predefined
                // exception it stays null and the statement keeps just the name, so code that runs
                // a RAISE has to look at both.
                statement.cursorDeclaration = found.declaration;
                return;
            }
        }
        if (predefinedExceptionCode(statement.name.parts.back()) == 0)
            fail(statement.name.position,
                 "PLS-00201: identifier '" + joined(statement.name.parts) + "' must be declared");
        return;
    case Stmt::Kind::Call:
        compileName(*statement.value, true);
        return;
    case Stmt::Kind::Sql:
        statement.sql->scope = scope_;
        compileSite(*statement.sql);
        for (auto& target : statement.targets)
            compileTarget(*target);
        if (!statement.targets.empty()) {
            const std::size_t columns = statement.sql->columnNames.size();
            // A single record takes the whole row, whatever its number of columns. Otherwise the
            // counts must agree: with three columns, two targets give "too many values" and four
            // give "not enough values". The mark RECORD comes from compileName, so the targets
            // must be compiled first.
            const bool record = statement.targets.size() == 1 && statement.targets[0]->kind == Expr::Kind::Variable &&
                                statement.targets[0]->field < 0 && statement.targets[0]->op == "RECORD";
            if (!record && statement.targets.size() != columns)
                fail(statement.position, statement.targets.size() < columns ? "PLS-00413: too many values"
                                                                            : "PL/SQL: ORA-00947: not enough values");
        }
        return;
    case Stmt::Kind::Execute:
        // The text of a dynamic statement is a value known at run time, so the number of its
        // targets and arguments cannot be compared with anything here.
        compileExpr(*statement.value);
        for (auto& target : statement.targets)
            compileTarget(*target);
        for (auto& arg : statement.args)
            compileExpr(*arg);
        return;
    case Stmt::Kind::Open:
        statement.cursorDeclaration = cursorNamed(statement.name, statement.cursor);
        for (auto& arg : statement.args)
            compileExpr(*arg);
        if (statement.args.size() > statement.cursorDeclaration->parameters.size())
            fail(statement.name.position, "PLS-00306: wrong number or types of arguments in call to '" +
                                              statement.cursorDeclaration->name + "'");
        return;
    case Stmt::Kind::Fetch: {
        statement.cursorDeclaration = cursorNamed(statement.name, statement.cursor);
        for (auto& target : statement.targets)
            compileTarget(*target);
        // The count comes from the cursor's compiled query. As with SELECT INTO, one record target
        // stands for the whole row.
        const std::size_t columns = statement.cursorDeclaration->query->columnNames.size();
        const bool record = statement.targets.size() == 1 && statement.targets[0]->op == "RECORD";
        if (!record && statement.targets.size() != columns)
            fail(statement.position, "PLS-00394: wrong number of values in the INTO list of a FETCH statement");
        return;
    }
    case Stmt::Kind::Close:
        statement.cursorDeclaration = cursorNamed(statement.name, statement.cursor);
        return;
    case Stmt::Kind::Block:
        compileBlock(*statement.block, nullptr);
        return;
    }
}

// Compiles an expression that will be written to: the left side of an assignment, an INTO target
// or an OUT argument. It must end up as a variable or a record's field that is not read-only. A
// call is refused before its name is resolved.
void PlsqlCompiler::compileTarget(Expr& expr)
{
    if (expr.kind != Expr::Kind::Name || expr.hasArguments)
        fail(expr.position, "PLS-00363: expression cannot be used as an assignment target");
    compileName(expr, false);
    if (expr.kind != Expr::Kind::Variable && expr.kind != Expr::Kind::Field)
        fail(expr.position,
             "PLS-00363: expression '" + joined(expr.name.parts) + "' cannot be used as an assignment target");
    // The declaration decides whether it may be assigned.
    const Found found = lookup(expr.name.parts[0]);
    Declaration* declaration = found.declaration;
    if (declaration == nullptr) {
        // A label-qualified name: its declaration is the second part's.
        int hops = 0;
        // The scope must be found again because compileName leaves a slot in the expression but
        // not the declaration. The search applies the same rule for labels, so both arrive at the
        // same variable.
        for (const Scope* scope = scope_; scope != nullptr; scope = scope->parent, ++hops) {
            if (scope->label == expr.name.parts[0] && expr.name.parts.size() > 1)
                declaration = scope->find(expr.name.parts[1]);
            if (declaration != nullptr)
                break;
        }
    }
    if (declaration == nullptr)
        return;
    // Constants include the index of a numeric loop. The mode of an IN parameter protects its
    // fields too, because the declaration examined is that of the whole record.
    const bool readOnly = declaration->kind == Declaration::Kind::Constant ||
                          (declaration->kind == Declaration::Kind::Parameter && declaration->mode == ParamMode::In);
    if (readOnly)
        fail(expr.position,
             "PLS-00363: expression '" + joined(expr.name.parts) + "' cannot be used as an assignment target");
}

void PlsqlCompiler::compileExpr(Expr& expr)
{
    switch (expr.kind) {
    case Expr::Kind::Literal:
        return;
    case Expr::Kind::Name:
        compileName(expr, false);
        return;
    case Expr::Kind::Attribute:
        // SQL%ROWCOUNT and its relatives refer to the implicit cursor, which has no declaration.
        // The slot stays invalid, and implicitCursor must be tested before the slot is used.
        if (expr.name.parts.size() == 1 && expr.name.parts[0] == "SQL") {
            expr.implicitCursor = true;
            return;
        }
        cursorNamed(expr.name, expr.slot);
        return;
    default:
        // Operators, comparisons and CASE have their operands in args, selector and ELSE included,
        // so one loop reaches the names below them.
        for (auto& arg : expr.args)
            compileExpr(*arg);
        return;
    }
}

// Rewrites a Name into the kind it stands for. The order decides what hides what: a declaration,
// then a name qualified by a label, then a builtin, then a SQL function. A local function named
// UPPER therefore replaces the SQL one. procedure tells whether the name is called as a statement.
void PlsqlCompiler::compileName(Expr& expr, bool procedure)
{
    std::vector<std::string> parts = expr.name.parts;
    // SYS.DBMS_OUTPUT.PUT_LINE is shortened to the form the table of builtins knows. For other
    // names SYS stays and counts as an ordinary first part.
    if (parts.size() >= 2 && parts[0] == "SYS" && (parts[1] == "DBMS_OUTPUT" || parts[1] == "DBMS_SQL"))
        parts.erase(parts.begin());
    Found found = lookup(parts[0]);
    if (found.declaration == nullptr && parts.size() >= 2) {
        int hops = 0;
        for (const Scope* scope = scope_; scope != nullptr; scope = scope->parent, ++hops) {
            // A label matters when no declaration has the first name. A scope with that label
            // which lacks the second name is passed over and the search goes on outward.
            if (scope->label == parts[0]) {
                if (Declaration* inner = scope->find(parts[1])) {
                    found = Found{inner, hops};
                    // Without the label the rest reads like an unqualified name: OUTER.R.X becomes
                    // R.X, which the code below resolves as field X of record R.
                    parts.erase(parts.begin());
                    break;
                }
            }
        }
    }
    const std::string shown = joined(expr.name.parts);
    if (Declaration* declaration = found.declaration) {
        switch (declaration->kind) {
        case Declaration::Kind::Variable:
        case Declaration::Kind::Constant:
        case Declaration::Kind::Parameter:
            if (procedure)
                fail(expr.position, "PLS-00221: '" + parts[0] + "' is not a procedure or is undefined");
            if (expr.hasArguments)
                fail(expr.position, "PLS-00222: no function with name '" + parts[0] + "' exists in this scope");
            expr.slot = SlotRef{found.hops, declaration->slot};
            // Points into the declaration, so the expression is usable as long as the declaration
            // lives. For a field it is replaced by the type inside the record, which the
            // declaration's shared record type keeps in place.
            expr.targetType = &declaration->resolved;
            expr.notNull = declaration->notNull;
            if (parts.size() == 1) {
                expr.kind = Expr::Kind::Variable;
                if (declaration->resolved.base == BaseType::Record)
                    expr.op = "RECORD";
                return;
            }
            if (parts.size() == 2 && declaration->resolved.record) {
                const int field = declaration->resolved.record->find(parts[1]);
                if (field >= 0) {
                    expr.kind = Expr::Kind::Field;
                    expr.field = field;
                    expr.targetType = &declaration->resolved.record->types[static_cast<std::size_t>(field)];
                    // The NOT NULL of a record variable concerns the variable and is not passed on
                    // to its fields.
                    expr.notNull = false;
                    return;
                }
            }
            // The throw ends this case; there is no break before the next one.
            fail(expr.position, "PLS-00302: component '" + parts[1] + "' must be declared");
        case Declaration::Kind::Subprogram: {
            if (parts.size() != 1)
                fail(expr.position, "PLS-00302: component '" + parts[1] + "' must be declared");
            // Equal values mean a mismatch: a function called as a statement (both true) or a
            // procedure used in an expression (both false).
            if (procedure == declaration->isFunction)
                fail(expr.position, procedure
                                        ? "PLS-00221: '" + parts[0] + "' is not a procedure or is undefined"
                                        : "PLS-00222: no function with name '" + parts[0] + "' exists in this scope");
            expr.kind = Expr::Kind::Call;
            expr.callee = declaration;
            expr.slot = SlotRef{found.hops, declaration->slot};
            compileArguments(expr, *declaration);
            return;
        }
        case Declaration::Kind::Exception:
        case Declaration::Kind::Cursor:
            fail(expr.position, "PLS-00320: the declaration of the type of this expression is incomplete or "
                                "malformed");
        }
    }
    // Uses the shortened parts, while messages show the name as it was written.
    const Builtin builtin = builtinNamed(joined(parts));
    if (builtin != Builtin::None) {
        if (procedure != isBuiltinProcedure(builtin))
            fail(expr.position, procedure ? "PLS-00221: '" + shown + "' is not a procedure or is undefined"
                                          : "PLS-00222: no function with name '" + shown + "' exists in this scope");
        expr.kind = Expr::Kind::Builtin;
        expr.builtin = static_cast<int>(builtin);
        const auto count = expr.args.size();
        // Just the number of arguments is checked here, for example two or three for
        // RAISE_APPLICATION_ERROR. Their types are left alone.
        bool valid = true;
        switch (builtin) {
        case Builtin::SqlCode:
        case Builtin::SqlOpenCursor:
        case Builtin::SqlNative:
        case Builtin::SqlV6:
        case Builtin::SqlV7:
        case Builtin::NewLine:
        case Builtin::OutputDisable:
            valid = count == 0;
            break;
        case Builtin::SqlErrm:
        case Builtin::OutputEnable:
            valid = count <= 1;
            break;
        case Builtin::PutLine:
        case Builtin::Put:
        case Builtin::SqlExecute:
        case Builtin::SqlIsOpen:
        case Builtin::SqlCloseCursor:
            valid = count == 1;
            break;
        case Builtin::RaiseApplicationError:
            valid = count == 2 || count == 3;
            break;
        case Builtin::SqlParse:
            valid = count == 3 || count == 4;
            break;
        case Builtin::GetLine:
            valid = count == 2;
            break;
        case Builtin::None:
            break;
        }
        if (!valid)
            fail(expr.position, "PLS-00306: wrong number or types of arguments in call to '" + parts.back() + "'");
        // The cursor of close_cursor and both arguments of get_line are OUT parameters.
        for (auto& arg : expr.args) {
            if (builtin == Builtin::SqlCloseCursor || builtin == Builtin::GetLine)
                compileTarget(*arg);
            else
                compileExpr(*arg);
        }
        return;
    }
    // The SQL functions of the translator: those with arguments, and the pseudo-functions without.
    static constexpr std::string_view kPseudoFunctions[] = {
        "SYSDATE", "SYSTIMESTAMP", "USER", "UID", "CURRENT_DATE", "LOCALTIMESTAMP", "CURRENT_TIMESTAMP"};
    const bool pseudo = parts.size() == 1 && std::find(std::begin(kPseudoFunctions), std::end(kPseudoFunctions),
                                                       parts[0]) != std::end(kPseudoFunctions);
    // A bare unknown name is taken for a SQL function just when it is in the list above, so a
    // misspelt variable is reported as undeclared and does not reach the translator. Statements
    // and dotted names do not qualify.
    if (!procedure && parts.size() == 1 && (expr.hasArguments || pseudo)) {
        // The arguments are written into a SQL text by position, so a call with named arguments is
        // refused.
        if (!expr.argumentNames.empty() &&
            std::any_of(expr.argumentNames.begin(), expr.argumentNames.end(), [](const auto& n) { return !n.empty(); }))
            fail(expr.position, "PLS-00201: identifier '" + shown + "' must be declared");
        compileSqlCall(expr);
        return;
    }
    fail(expr.name.position, "PLS-00201: identifier '" + shown + "' must be declared");
}

// Puts the arguments into the order of the parameters. Afterwards args has one entry for each
// parameter, null where the default applies. For p(a, b DEFAULT 1, c), the call p(1, c => 3)
// becomes 1, null, 3, so a reader of args must expect null entries.
void PlsqlCompiler::compileArguments(Expr& expr, Declaration& callee)
{
    const std::vector<Parameter>& parameters = callee.parameters;
    std::vector<ExprPtr> ordered(parameters.size());
    std::vector<bool> given(parameters.size(), false);
    const auto wrong = [&] {
        fail(expr.position, "PLS-00306: wrong number or types of arguments in call to '" + callee.name + "'");
    };
    // This check also keeps a positional argument's index within the two lists, which have one
    // place for each parameter.
    if (expr.args.size() > parameters.size())
        wrong();
    for (std::size_t i = 0; i < expr.args.size(); ++i) {
        std::size_t at = i;
        if (i < expr.argumentNames.size() && !expr.argumentNames[i].empty()) {
            at = parameters.size();
            for (std::size_t p = 0; p < parameters.size(); ++p) {
                if (parameters[p].name == expr.argumentNames[i])
                    at = p;
            }
            if (at == parameters.size())
                wrong();
        }
        // Catches a parameter given by position and again by name, as in p(1, a => 2) when a is
        // the first one.
        if (given[at])
            wrong();
        given[at] = true;
        ordered[at] = std::move(expr.args[i]);
    }
    for (std::size_t p = 0; p < parameters.size(); ++p) {
        if (!given[p]) {
            // Leaving out a parameter takes both a default and mode IN. An OUT or IN OUT parameter
            // needs a variable to write to.
            if (!parameters[p].defaultValue || parameters[p].mode != ParamMode::In)
                wrong();
            continue;
        }
        if (parameters[p].mode == ParamMode::In)
            compileExpr(*ordered[p]);
        else
            compileTarget(*ordered[p]);
    }
    expr.args = std::move(ordered);
}

// Evaluates a SQL function through a small query: UPPER(x) becomes SELECT UPPER(:ORAEMU$1) FROM
// dual, with x as the first bind, and SYSDATE is written without brackets or binds. The site then
// takes the place of the arguments.
void PlsqlCompiler::compileSqlCall(Expr& expr)
{
    auto site = std::make_unique<SqlSite>();
    site->scope = scope_;
    site->position = expr.position;
    site->text = "SELECT " + expr.name.parts[0];
    if (expr.hasArguments) {
        site->text += "(";
        for (std::size_t i = 0; i < expr.args.size(); ++i) {
            // The argument is compiled as PL/SQL before the SQL is built, so the translator sees
            // placeholders where the arguments stood. Binds are appended in the order of their
            // numbers, which prepareSite relies on.
            compileExpr(*expr.args[i]);
            site->text += (i == 0 ? "" : ", ") + placeholder(i + 1);
            site->binds.push_back(std::move(expr.args[i]));
        }
        site->text += ")";
    }
    site->text += " FROM dual";
    try {
        prepareSite(*site);
    } catch (const OraError& error) {
        // These two codes are taken to mean that the function does not exist. In both outcomes the
        // message is placed at the call, because the generated text has no position in the block.
        if (error.code() == ora::kInvalidIdentifier || error.code() == ora::kInvalidSqlStatement)
            fail(expr.position, "PLS-00201: identifier '" + expr.name.parts[0] + "' must be declared");
        fail(expr.position, "PL/SQL: " + error.message());
    }
    // The call needs no row of DUAL: without its FROM the statement reads no table, which spares a read
    // transaction at every evaluation. The arguments are all bound values, so the last FROM is the one written.
    const std::size_t from = site->sqliteText.rfind("FROM");
    if (from != std::string::npos && site->sqliteText.find("DUAL", from) != std::string::npos) {
        const std::string text = site->sqliteText.substr(0, from);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(session_.db(), text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                               &stmt, nullptr) == SQLITE_OK) {
            // The statement and its text are replaced together, and just after the shorter form
            // has been prepared; otherwise the longer one stays in use. The bind numbers remain
            // valid, since the text in front of the cut is unchanged.
            sqlite3_finalize(site->cached);
            site->cached = stmt;
            site->sqliteText = text;
        } else {
            sqlite3_finalize(stmt);
        }
    }
    // The entries were moved into the site's binds and are null by now.
    expr.args.clear();
    expr.kind = Expr::Kind::SqlCall;
    expr.sql = std::move(site);
}

// Prepares a site and gives an error its place in the block. A compile error already has one and
// passes through. For another error the offset within the SQL is added to the site's own; without
// an offset the first word of the statement is used.
void PlsqlCompiler::compileSite(SqlSite& site)
{
    try {
        prepareSite(site);
    } catch (const OraError& error) {
        if (error.code() == code::kCompilation)
            throw;
        Position at = site.position;
        if (error.offset() >= 0)
            at = positionAt(site.offset + static_cast<std::size_t>(error.offset()));
        throw compileError(at.line, at.column, "PL/SQL: " + error.message());
    }
}

// Tries a name from a SQL text as a PL/SQL value and returns null when it is not a single variable
// or field. Null is not an error here: the caller then keeps what SQL had to say about the name.
// Three parts allow for label, record and field.
ExprPtr PlsqlCompiler::sqlReference(const std::vector<std::string>& parts, Position at)
{
    if (parts.empty() || parts.size() > 3)
        return nullptr;
    auto expr = std::make_unique<Expr>();
    expr->kind = Expr::Kind::Name;
    expr->position = at;
    expr->name.parts = parts;
    expr->name.position = at;
    const Found found = lookup(parts[0]);
    if (found.declaration != nullptr) {
        const auto kind = found.declaration->kind;
        if (kind != Declaration::Kind::Variable && kind != Declaration::Kind::Constant &&
            kind != Declaration::Kind::Parameter)
            return nullptr;
        // A whole record cannot be one bound value; one of its fields can.
        if (parts.size() == 1 && found.declaration->resolved.base == BaseType::Record)
            return nullptr;
    } else {
        // Checked before compileName, which would otherwise go on to builtins and SQL functions
        // for a name that no scope declares.
        bool labelled = false;
        for (const Scope* scope = scope_; scope != nullptr && parts.size() > 1; scope = scope->parent)
            labelled = labelled || (scope->label == parts[0] && scope->find(parts[1]) != nullptr);
        if (!labelled)
            return nullptr;
    }
    try {
        compileName(*expr, false);
    } catch (const OraError&) {
        return nullptr;
    }
    if (expr->kind != Expr::Kind::Variable && expr->kind != Expr::Kind::Field)
        return nullptr;
    if (expr->kind == Expr::Kind::Variable && expr->op == "RECORD")
        return nullptr;
    return expr;
}

// Translates and prepares the SQL of a site, finding the PL/SQL variables in it by trial. SQL's
// view of a name comes first: in WHERE id = v_id, a column v_id would win. When the translation or
// SQLite reports an invalid identifier, that name is replaced by a placeholder, its value joins
// the binds and the text is tried again. On success the site holds the text, statement, bind
// numbers and row type.
void PlsqlCompiler::prepareSite(SqlSite& site)
{
    Scope* const outer = scope_;
    scope_ = site.scope;
    struct Restore {
        PlsqlCompiler& compiler;
        Scope* scope;
        // The scope is restored in a destructor because the method is left by exceptions as well
        // as by return, and callers such as resolveType catch them.
        ~Restore() { compiler.scope_ = scope; }
    } restore{*this, outer};

    const std::vector<SqlToken> tokens = SqlTokenizer::tokenize(site.text);
    // Bound references: token ranges [first, last] of the text, in the order of their placeholders after those
    // given by the site (a SQL function's arguments).
    struct Reference {
        std::size_t first;
        std::size_t last;
    };
    std::vector<Reference> references;
    // The function arguments already in binds own the first numbers. References count on from
    // there, so the bind at index n belongs to placeholder n + 1.
    const std::size_t given = site.binds.size();
    const auto isName = [&](std::size_t i) {
        return i < tokens.size() &&
               (tokens[i].kind == TokenKind::Word || tokens[i].kind == TokenKind::QuotedIdentifier);
    };
    const auto isDot = [&](std::size_t i) { return i < tokens.size() && tokens[i].isSymbol("."); };
    const auto chainAt = [&](std::size_t at, std::size_t& first, std::size_t& last) {
        first = at;
        // The reported place may lie on any part of a dotted name, so the range grows to both
        // sides, two tokens at a time: a dot and a name. The test for 2 keeps the unsigned index
        // from wrapping around.
        while (first >= 2 && isDot(first - 1) && isName(first - 2))
            first -= 2;
        last = at;
        while (isDot(last + 1) && isName(last + 2))
            last += 2;
    };
    const auto partsOf = [&](std::size_t first, std::size_t last) {
        std::vector<std::string> parts;
        for (std::size_t i = first; i <= last; i += 2)
            parts.push_back(tokens[i].value);
        return parts;
    };
    const auto bindReference = [&](std::size_t first, std::size_t last) {
        // A name already replaced that is reported again cannot be helped by another bind.
        // Returning false lets the error out and stops the retries.
        for (const Reference& reference : references) {
            if (reference.first == first)
                return false;
        }
        ExprPtr expr = sqlReference(partsOf(first, last), positionAt(site.offset + tokens[first].offset));
        if (!expr)
            return false;
        references.push_back(Reference{first, last});
        site.binds.push_back(std::move(expr));
        return true;
    };
    // A record's field (r.x) where no name of the statement is r otherwise: SQL cannot mean a column by it.
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (!isName(i) || !isDot(i + 1) || !isName(i + 2) || (i > 0 && isDot(i - 1)) || isDot(i + 3) ||
            (i + 3 < tokens.size() && tokens[i + 3].isSymbol("(")))
            continue;
        const Found found = lookup(tokens[i].value);
        if (found.declaration == nullptr || found.declaration->resolved.base != BaseType::Record)
            continue;
        // In SELECT r.x FROM emp r, the second r stands without a dot and may be an alias, so r.x
        // is left to SQL. If r occurs nowhere else in that way, the field is bound before the
        // first attempt.
        bool usedAlone = false;
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            if (k != i && isName(k) && tokens[k].value == tokens[i].value && !isDot(k + 1))
                usedAlone = true;
        }
        if (!usedAlone)
            bindReference(i, i + 2);
    }
    for (std::size_t attempt = 0;; ++attempt) {
        // The text with the references replaced; each piece maps back to the original offsets.
        std::vector<std::pair<std::size_t, std::size_t>> pieces; // (offset in text, original offset)
        std::vector<std::size_t> order(references.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // References are found in the order of the errors, not of the text. Copying needs them
        // from left to right, but a placeholder keeps the number of its bind, so a later find may
        // stand before an earlier one.
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return references[a].first < references[b].first; });
        std::string text;
        std::size_t copied = 0;
        for (const std::size_t index : order) {
            const Reference& reference = references[index];
            const std::size_t start = tokens[reference.first].offset;
            const std::size_t end = tokens[reference.last].offset + tokens[reference.last].length;
            pieces.emplace_back(text.size(), copied);
            text.append(site.text, copied, start - copied);
            pieces.emplace_back(text.size(), start);
            // The blanks keep the placeholder from running into the tokens next to it. They belong
            // to the placeholder's piece, as the next piece starts after them.
            text += " " + placeholder(given + index + 1) + " ";
            copied = end;
        }
        pieces.emplace_back(text.size(), copied);
        text.append(site.text, copied, std::string::npos);
        const auto original = [&](int offset) -> std::size_t {
            const auto at = static_cast<std::size_t>(offset);
            std::size_t result = 0;
            for (std::size_t p = 0; p < pieces.size(); ++p) {
                if (pieces[p].first > at)
                    break;
                // Pieces alternate: even ones are copied text, odd ones placeholders. In id =
                // v_id+zz with v_id replaced, the pieces are (0,0), (5,5) and (16,9). Offset 17
                // gives 9 + 1 = 10, the first z, while offset 8 lies in the placeholder and gives
                // 5, the start of v_id.
                const bool placeholderPiece = p % 2 == 1 && p + 1 < pieces.size();
                result = placeholderPiece ? pieces[p].second : pieces[p].second + (at - pieces[p].first);
            }
            return result;
        };
        sqlite3_stmt* stmt = nullptr;
        try {
            const Translation translation = session_.translate(text);
            const bool prepared =
                translation.kind == StatementKind::Query || translation.kind == StatementKind::Insert ||
                translation.kind == StatementKind::Update || translation.kind == StatementKind::Delete;
            // Other kinds of statement are translated but not prepared: the site keeps their text
            // and kind with a null statement, so whoever runs a site must not count on cached
            // being set.
            if (prepared) {
                const int rc =
                    sqlite3_prepare_v3(session_.db(), translation.sql.data(), static_cast<int>(translation.sql.size()),
                                       SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
                if (rc != SQLITE_OK) {
                    const OraError error = SqliteErrors::toOracle(session_.db(), rc, &translation);
                    sqlite3_finalize(stmt);
                    throw error;
                }
            }
            // A number of 0 marks a bind that does not occur in the translated statement.
            site.bindNumbers.assign(site.binds.size(), 0);
            for (const auto& [name, number] : translation.binds) {
                const std::string prefix = "ORAEMU$";
                std::size_t index = 0;
                if (name.compare(0, prefix.size(), prefix) == 0)
                    index = static_cast<std::size_t>(std::stoul(name.substr(prefix.size())));
                // An index of 0 means that the block's author wrote a bind such as :x into static
                // SQL, which has nothing to supply its value.
                if (index == 0 || index > site.binds.size()) {
                    sqlite3_finalize(stmt);
                    throw compileError(site.position.line, site.position.column,
                                       "PLS-00049: bad bind variable '" + name + "'");
                }
                site.bindNumbers[index - 1] = number;
            }
            site.sqliteText = translation.sql;
            site.statementKind = static_cast<int>(translation.kind);
            // Reached when the attempt has succeeded. A site prepared once more gives up its
            // earlier statement here, and failed attempts leave that one alone.
            if (site.cached != nullptr)
                sqlite3_finalize(site.cached);
            site.cached = stmt;
            if (stmt != nullptr && translation.kind == StatementKind::Query)
                describeSite(site, stmt);
            return;
        } catch (const OraError& error) {
            // The error's place in the text as written, not in the one with placeholders.
            OraError located = error;
            if (error.offset() >= 0)
                located.setOffset(static_cast<int>(original(error.offset())));
            // Just an invalid identifier with a known place can be cured by binding. The limit on
            // attempts is a second stop, since a successful bind uses up another name of the text.
            if (error.code() != ora::kInvalidIdentifier || error.offset() < 0 || attempt > tokens.size())
                throw located;
            // SQL did not know the name: PL/SQL may (a variable, a parameter, a record's field).
            const std::size_t at = original(error.offset());
            std::size_t token = tokens.size();
            // Picks the last name that starts at or before the reported place, so an offset in the
            // middle of a word or on the dot after it still finds the word.
            for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
                if (tokens[i].offset <= at && isName(i))
                    token = i;
                if (tokens[i].offset > at)
                    break;
            }
            std::size_t first = 0;
            std::size_t last = 0;
            if (token == tokens.size())
                throw located;
            chainAt(token, first, last);
            // When PL/SQL does not know the name either, SQL's own error is what the reader sees,
            // with its offset in the original text.
            if (!bindReference(first, last))
                throw located;
        }
    }
}

// Records the names and types of a query's columns from the prepared statement, without running
// it. The result serves as the row of a record, the type behind %ROWTYPE and %TYPE, and the column
// count for INTO lists.
void PlsqlCompiler::describeSite(SqlSite& site, sqlite3_stmt* stmt)
{
    auto row = std::make_shared<RecordType>();
    const int count = sqlite3_column_count(stmt);
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        row->names.emplace_back(name != nullptr ? name : "");
        TypeSpec type;
        type.base = BaseType::Any;
        const char* table = sqlite3_column_table_name(stmt, i);
        const char* origin = sqlite3_column_origin_name(stmt, i);
        // SQLite names a table and column just for a result that comes straight from one. In
        // SELECT sal, sal * 2 FROM emp the first takes the type of the catalog's column and the
        // second stays Any.
        if (table != nullptr && origin != nullptr) {
            if (const auto column = session_.catalog().columnType(table, origin))
                type = typeOfColumn(*column);
        }
        row->types.push_back(type);
    }
    // Copied before the row is moved away. From then on the row type is shared as constant, and
    // cursors, records and loops may hold on to it beyond the life of the site.
    site.columnNames = row->names;
    site.rowType = std::move(row);
}

} // namespace oraemu::plsql
