/*
 * Builds the syntax tree of one PL/SQL block by recursive descent over the tokens from the lexer.
 * A Parser gets the text and its tokens, and its top reads the outer block; blocks, declarations
 * and statements call one another down to the expression methods, which form a ladder from OR to
 * single operands. They share one cursor into the tokens and one depth counter. SQL is not parsed:
 * its text is cut from the source by token offsets, so tokens and text must belong together. The
 * first error throws.
 */
#include "oraemu/plsql/PlsqlParser.h"

#include "oraemu/plsql/PlsqlErrors.h"
#include "oraemu/plsql/PlsqlLexer.h"
#include "oraemu/values/OracleNumber.h"

#include <algorithm>
#include <initializer_list>

namespace oraemu::plsql {

namespace {

/// Words that never name a variable: a statement or expression cannot start with them as a name.
bool isReserved(const std::string& word)
{
    // Type words such as NUMBER and DATE must stay out, because parseType reads them through
    // name(), which refuses the words listed here. CLOSE, EXECUTE and COMMIT are not listed
    // either, so parseStatement has to test for them before it tries a name.
    static constexpr std::string_view kReserved[] = {
        "AND",      "BEGIN", "BETWEEN", "CASE",      "CONSTANT", "CURSOR", "DECLARE", "DEFAULT", "DELETE",
        "ELSE",     "ELSIF", "END",     "EXCEPTION", "EXIT",     "FALSE",  "FETCH",   "FOR",     "FROM",
        "FUNCTION", "IF",    "IN",      "INSERT",    "INTO",     "IS",     "LIKE",    "LOOP",    "NOT",
        "NULL",     "OPEN",  "OR",      "PROCEDURE", "RAISE",    "RETURN", "SELECT",  "THEN",    "TRUE",
        "UPDATE",   "USING", "WHEN",    "WHERE",     "WHILE",    "AS",     "OUT",     "ORDER",   "GROUP",
    };
    return std::find(std::begin(kReserved), std::end(kReserved), word) != std::end(kReserved);
}

// The words in this list begin a statement that captureSql takes over as text.
bool startsSql(const PlsqlToken& token)
{
    for (const char* word :
         {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE", "MERGE", "COMMIT", "ROLLBACK", "SAVEPOINT", "LOCK", "SET"}) {
        if (token.isWord(word))
            return true;
    }
    return false;
}

/// The most operators one chain of an expression may hold.
constexpr int kMaxOperatorHeight = 1000;

// One Parser reads one text. Methods consume the tokens they accept and leave the cursor on the
// first one they do not, which the caller then checks.
class Parser {
public:
    Parser(std::string_view text, std::vector<PlsqlToken> tokens) : text_(text), tokens_(std::move(tokens)) {}

    // The label is read here since parseBlock starts at DECLARE or BEGIN, and it is stored on the
    // block afterwards. Anything after the block's closing ";" is an error.
    std::unique_ptr<Block> top()
    {
        std::string label = optionalLabel();
        std::unique_ptr<Block> block;
        if (peek().isWord("DECLARE") || peek().isWord("BEGIN"))
            block = parseBlock(true);
        else
            fail("begin declare");
        block->label = label;
        if (peek().kind != PlsqlTokenKind::End)
            fail("end-of-file");
        return block;
    }

private:
    // Tokens ------------------------------------------------------------------------------------

    const PlsqlToken& peek(std::size_t ahead = 0) const
    {
        // Looking past the end gives the End token again. The list must not be empty, or size() -
        // 1 would wrap round; the End token from the lexer guarantees that.
        const std::size_t at = std::min(index_ + ahead, tokens_.size() - 1);
        return tokens_[at];
    }
    // Returns the token just consumed. On the last token the cursor stays put, so index_ remains a
    // valid index however often this is called.
    const PlsqlToken& next()
    {
        const PlsqlToken& token = tokens_[index_];
        if (index_ + 1 < tokens_.size())
            ++index_;
        return token;
    }
    bool acceptWord(const char* word)
    {
        if (!peek().isWord(word))
            return false;
        next();
        return true;
    }
    bool acceptSymbol(const char* symbol)
    {
        if (!peek().isSymbol(symbol))
            return false;
        next();
        return true;
    }
    // The word is given in capitals, as the lexer stores it, and shown in lower case in the
    // message: a missing LOOP is reported as expecting loop.
    void expectWord(const char* word)
    {
        if (acceptWord(word))
            return;
        std::string expected(word);
        for (char& ch : expected)
            ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        fail(expected);
    }
    void expectSymbol(const char* symbol)
    {
        if (!acceptSymbol(symbol))
            fail(symbol);
    }
    static Position positionOf(const PlsqlToken& token) { return Position{token.line, token.column}; }
    Position here() const { return positionOf(peek()); }

    // Reports the token under the cursor. Strings get their quotes back and binds their colon,
    // since the lexer stores the value without them.
    [[noreturn]] void fail(std::string_view expected) const
    {
        const PlsqlToken& token = peek();
        std::string shown;
        switch (token.kind) {
        case PlsqlTokenKind::End:
            shown = "end-of-file";
            break;
        case PlsqlTokenKind::String:
            shown = "'" + token.value + "'";
            break;
        case PlsqlTokenKind::Bind:
            shown = ":" + token.value;
            break;
        default:
            shown = token.value;
            break;
        }
        throw compileError(token.line, token.column,
                           "PLS-00103: Encountered the symbol \"" + shown +
                               "\" when expecting one of the following:\n\n   " + std::string(expected),
                           static_cast<int>(token.offset));
    }
    [[noreturn]] void restriction(const PlsqlToken& token, std::string_view what) const
    {
        throw compileError(token.line, token.column,
                           "PLS-00999: implementation restriction (may be temporary) " + std::string(what),
                           static_cast<int>(token.offset));
    }

    /// Guards the recursion of nested blocks, statements and expressions.
    class Nesting {
    public:
        // Holds one level for as long as the object lives, so a guarded method gives it back
        // however it ends. The limit turns deep nesting into a compile error instead of letting
        // the recursion grow with the input.
        explicit Nesting(Parser& parser) : parser_(parser)
        {
            if (++parser_.depth_ > PlsqlParser::kMaxNesting) {
                const PlsqlToken& token = parser_.peek();
                throw compileError(token.line, token.column, "PLS-00123: program too large (Diana nodes)",
                                   static_cast<int>(token.offset));
            }
        }
        ~Nesting() { --parser_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    // Accepts a quoted identifier whatever its text, but an unquoted word only if it is not
    // reserved: "END" in quotes can be a name, END cannot.
    std::string name()
    {
        const PlsqlToken& token = peek();
        if (token.kind == PlsqlTokenKind::Quoted || (token.kind == PlsqlTokenKind::Word && !isReserved(token.value)))
            return next().value;
        fail("an identifier");
    }
    bool atName() const
    {
        const PlsqlToken& token = peek();
        return token.kind == PlsqlTokenKind::Quoted || (token.kind == PlsqlTokenKind::Word && !isReserved(token.value));
    }

    // An empty result means there was no label, which is unambiguous because the lexer yields no
    // empty name.
    std::string optionalLabel()
    {
        if (!peek().isSymbol("<<"))
            return {};
        next();
        std::string label = name();
        expectSymbol(">>");
        return label;
    }

    // Blocks and declarations ------------------------------------------------------------------------

    std::unique_ptr<Block> parseBlock(bool allowDeclare)
    {
        // Inner blocks come back to this method through parseStatements and parseStatement, so
        // each one counts a level here.
        const Nesting nesting(*this);
        auto block = std::make_unique<Block>();
        block->position = here();
        if (allowDeclare && acceptWord("DECLARE"))
            parseDeclarations(*block);
        expectWord("BEGIN");
        parseBody(*block);
        return block;
    }

    /// BEGIN ... [EXCEPTION ...] END [name] ; after the BEGIN.
    void parseBody(Block& block)
    {
        // The stop words are left unread for the checks below. An empty list is an error, so a
        // block that does nothing has to say NULL;
        block.body = parseStatements({"EXCEPTION", "END"});
        if (block.body.empty())
            fail("begin case declare exit for goto if loop mod null pragma raise return select update while with");
        if (acceptWord("EXCEPTION")) {
            while (peek().isWord("WHEN")) {
                ExceptionHandler handler;
                handler.position = here();
                next();
                // WHEN a OR b gives one handler with two names, while OTHERS sets a flag instead
                // of adding a name.
                do {
                    if (peek().isWord("OTHERS")) {
                        next();
                        handler.others = true;
                    } else {
                        handler.names.push_back(namePath());
                    }
                } while (acceptWord("OR"));
                expectWord("THEN");
                // A WHEN that belongs to an inner EXIT or CASE is consumed while that statement is
                // parsed, so the one that stops this list starts the next handler.
                handler.body = parseStatements({"WHEN", "END"});
                if (handler.body.empty())
                    fail("begin case declare exit for goto if loop mod null pragma raise return select update while");
                block.handlers.push_back(std::move(handler));
            }
            if (block.handlers.empty())
                fail("pragma when");
        }
        // Taken before END is consumed, so it holds the position of the END word itself.
        block.end = here();
        expectWord("END");
        // The name after END is optional; it is read past and not stored.
        if (atName())
            next();
        expectSymbol(";");
    }

    // Stops in front of BEGIN and leaves it to the caller. Each turn consumes tokens or throws, so
    // the loop cannot stand still.
    void parseDeclarations(Block& block)
    {
        while (!peek().isWord("BEGIN")) {
            if (peek().kind == PlsqlTokenKind::End)
                fail("begin function pragma procedure subtype type <an identifier>");
            block.declarations.push_back(parseDeclaration());
        }
    }

    std::unique_ptr<Declaration> parseDeclaration()
    {
        auto declaration = std::make_unique<Declaration>();
        declaration->position = here();
        if (peek().isWord("PROCEDURE") || peek().isWord("FUNCTION")) {
            parseSubprogram(*declaration);
            return declaration;
        }
        if (acceptWord("CURSOR")) {
            declaration->kind = Declaration::Kind::Cursor;
            declaration->position = here();
            declaration->name = name();
            if (peek().isSymbol("("))
                declaration->parameters = parseParameters();
            // The return type is checked for syntax and not kept in the tree.
            if (acceptWord("RETURN"))
                parseType();
            expectWord("IS");
            // Passing false asks for a query: the text has to start with SELECT or WITH, and no
            // INTO is looked for. captureSql consumes the closing ";" as well.
            declaration->query = captureSql(false);
            return declaration;
        }
        if (peek().isWord("PRAGMA")) {
            const PlsqlToken& pragma = next();
            if (!peek().isWord("EXCEPTION_INIT"))
                restriction(pragma, "PRAGMA other than EXCEPTION_INIT");
            next();
            expectSymbol("(");
            declaration->kind = Declaration::Kind::Exception;
            declaration->name = name();
            declaration->slot = -2; // marks the pragma; the compiler applies it to the exception
            expectSymbol(",");
            // The lexer gives the minus as a separate symbol, so (e, -20001) arrives as '-' and
            // 20001 and is put together as 20001 * -1.
            const bool negative = acceptSymbol("-");
            declaration->exceptionCode = integerArgument() * (negative ? -1 : 1);
            expectSymbol(")");
            expectSymbol(";");
            return declaration;
        }
        if (peek().isWord("TYPE") || peek().isWord("SUBTYPE"))
            restriction(peek(), "TYPE and SUBTYPE declarations");
        declaration->name = name();
        // Here the word follows a name, as in e EXCEPTION;, and declares an exception rather than
        // opening the handlers of a block.
        if (acceptWord("EXCEPTION")) {
            declaration->kind = Declaration::Kind::Exception;
            expectSymbol(";");
            return declaration;
        }
        if (acceptWord("CONSTANT"))
            declaration->kind = Declaration::Kind::Constant;
        declaration->type = parseType();
        if (acceptWord("NOT")) {
            expectWord("NULL");
            declaration->notNull = true;
        }
        // A constant or a NOT NULL variable must have a value from the start; for other variables
        // the initial value may be missing.
        if (acceptSymbol(":=") || acceptWord("DEFAULT"))
            declaration->initial = parseExpression();
        else if (declaration->kind == Declaration::Kind::Constant || declaration->notNull)
            fail(":= default");
        expectSymbol(";");
        return declaration;
    }

    // Reads a procedure or function, either in full or as a forward declaration, which leaves body
    // unset.
    void parseSubprogram(Declaration& declaration)
    {
        declaration.kind = Declaration::Kind::Subprogram;
        // next() consumes the keyword, and the same expression tests which of the two it was.
        declaration.isFunction = next().isWord("FUNCTION");
        declaration.position = here();
        declaration.name = name();
        if (peek().isSymbol("("))
            declaration.parameters = parseParameters();
        if (declaration.isFunction) {
            expectWord("RETURN");
            declaration.returnType = parseType();
            // Both words are accepted in any order and leave nothing in the tree.
            while (acceptWord("DETERMINISTIC") || acceptWord("PIPELINED")) {
            }
        }
        if (acceptSymbol(";"))
            return; // a forward declaration
        if (!acceptWord("IS"))
            expectWord("AS");
        // parseBlock is bypassed, because the declarations follow IS or AS without the word
        // DECLARE. The level has to be counted all the same, since subprograms can be declared
        // inside subprograms.
        const Nesting nesting(*this);
        auto body = std::make_unique<Block>();
        body->position = here();
        parseDeclarations(*body);
        expectWord("BEGIN");
        parseBody(*body);
        declaration.body = std::move(body);
    }

    std::vector<Parameter> parseParameters()
    {
        std::vector<Parameter> parameters;
        expectSymbol("(");
        do {
            Parameter parameter;
            parameter.position = here();
            parameter.name = name();
            if (acceptWord("IN")) {
                // IN alone and IN OUT share their first word. With neither IN nor OUT the mode
                // keeps the value that Parameter starts with.
                parameter.mode = acceptWord("OUT") ? ParamMode::InOut : ParamMode::In;
            } else if (acceptWord("OUT")) {
                parameter.mode = ParamMode::Out;
            }
            // The word is optional and has no effect on the tree.
            acceptWord("NOCOPY");
            parameter.type = parseType();
            if (acceptSymbol(":=") || acceptWord("DEFAULT"))
                parameter.defaultValue = parseExpression();
            parameters.push_back(std::move(parameter));
        } while (acceptSymbol(","));
        expectSymbol(")");
        return parameters;
    }

    // Reads an unsigned integer; callers that allow a minus accept it first and apply the sign
    // themselves.
    int integerArgument()
    {
        if (peek().kind != PlsqlTokenKind::Number)
            fail("an integer");
        const std::string text = next().value;
        // std::stoi throws when the number does not fit an int, such as 99999999999. The catch
        // turns that into a compile error like the others.
        try {
            return std::stoi(text);
        } catch (const std::exception&) {
            fail("an integer");
        }
    }

    // Reads a name first and decides afterwards: emp.sal%TYPE and emp%ROWTYPE keep just the path
    // and the kind, while a name without '%' has to be a single unquoted word from the built-in
    // types below.
    TypeRef parseType()
    {
        TypeRef type;
        // Kept because the errors below point at the type name, when the cursor is already behind
        // it.
        const PlsqlToken& first = peek();
        type.name = namePath();
        if (acceptSymbol("%")) {
            if (acceptWord("TYPE"))
                type.kind = TypeRef::Kind::PercentType;
            else if (acceptWord("ROWTYPE"))
                type.kind = TypeRef::Kind::PercentRowtype;
            else
                fail("type rowtype");
            return type;
        }
        if (type.name.parts.size() != 1 || first.kind != PlsqlTokenKind::Word) {
            // A record or subtype of another name: only %TYPE and %ROWTYPE are known here.
            throw compileError(first.line, first.column,
                               "PLS-00201: identifier '" + type.name.parts.back() + "' must be declared",
                               static_cast<int>(first.offset));
        }
        const std::string& word = type.name.parts[0];
        TypeSpec& spec = type.spec;
        // Reads an optional (n), (n CHAR) or (n BYTE). The unit is not recorded: VARCHAR2(30 CHAR)
        // and VARCHAR2(30) both set the length to 30.
        const auto lengthArgument = [&] {
            if (acceptSymbol("(")) {
                spec.length = integerArgument();
                if (!acceptWord("CHAR"))
                    acceptWord("BYTE");
                expectSymbol(")");
            }
        };
        if (word == "VARCHAR2" || word == "VARCHAR" || word == "STRING" || word == "NVARCHAR2") {
            spec.base = BaseType::Varchar2;
            lengthArgument();
        } else if (word == "CHAR" || word == "NCHAR" || word == "CHARACTER") {
            spec.base = BaseType::Char;
            // CHAR without a length has length 1. The default is set first so that CHAR(5) can
            // overwrite it with 5.
            spec.length = 1;
            lengthArgument();
        } else if (word == "NUMBER" || word == "NUMERIC" || word == "DECIMAL" || word == "DEC") {
            spec.base = BaseType::Number;
            if (acceptSymbol("(")) {
                // NUMBER(*, 2) gets precision 38 and scale 2. NUMBER(5, -2) gets scale -2, with
                // the minus read as a symbol of its own.
                if (acceptSymbol("*"))
                    spec.precision = 38;
                else
                    spec.precision = integerArgument();
                if (acceptSymbol(",")) {
                    const bool negative = acceptSymbol("-");
                    spec.scale = integerArgument() * (negative ? -1 : 1);
                }
                expectSymbol(")");
            }
        } else if (word == "FLOAT" || word == "REAL" || word == "BINARY_FLOAT" || word == "BINARY_DOUBLE") {
            spec.base = BaseType::Number;
            // The precision in FLOAT(10) is read to get past it and does not reach the spec.
            if (acceptSymbol("(")) {
                integerArgument();
                expectSymbol(")");
            }
        } else if (word == "DOUBLE") {
            expectWord("PRECISION");
            spec.base = BaseType::Number;
        } else if (word == "INTEGER" || word == "INT" || word == "SMALLINT") {
            spec.base = BaseType::Integer;
        } else if (word == "PLS_INTEGER" || word == "BINARY_INTEGER" || word == "NATURAL" || word == "NATURALN" ||
                   word == "POSITIVE" || word == "POSITIVEN" || word == "SIGNTYPE" || word == "SIMPLE_INTEGER") {
            spec.base = BaseType::PlsInteger;
        } else if (word == "BOOLEAN") {
            spec.base = BaseType::Boolean;
        } else if (word == "DATE") {
            spec.base = BaseType::Date;
        } else if (word == "TIMESTAMP") {
            spec.base = BaseType::Timestamp;
            // The digits in parentheses and the time zone words are parsed but leave no mark: each
            // form gives the base Timestamp.
            if (acceptSymbol("(")) {
                integerArgument();
                expectSymbol(")");
            }
            if (acceptWord("WITH")) {
                acceptWord("LOCAL");
                expectWord("TIME");
                expectWord("ZONE");
            }
        } else if (word == "RAW") {
            spec.base = BaseType::Raw;
            lengthArgument();
        } else if (word == "LONG") {
            // LONG alone is treated as long text; a following RAW is consumed here and makes it
            // binary.
            spec.base = acceptWord("RAW") ? BaseType::Raw : BaseType::Clob;
        } else if (word == "CLOB" || word == "NCLOB") {
            spec.base = BaseType::Clob;
        } else if (word == "BLOB") {
            spec.base = BaseType::Raw;
        } else if (word == "ROWID" || word == "UROWID") {
            // A row id is handled as text, and no length is set for it here.
            spec.base = BaseType::Varchar2;
        } else {
            throw compileError(first.line, first.column, "PLS-00201: identifier '" + word + "' must be declared",
                               static_cast<int>(first.offset));
        }
        return type;
    }

    // Reads a dotted name. The first part must not be reserved; after a dot, any word or quoted
    // name will do.
    NamePath namePath()
    {
        NamePath path;
        path.position = here();
        path.parts.push_back(name());
        // A dot joins only when a name follows it. The bounds in lo..hi stay apart because the
        // lexer makes ".." a symbol of its own.
        while (peek().isSymbol(".") && peek(1).isName()) {
            next();
            path.parts.push_back(next().value);
        }
        return path;
    }

    // Statements --------------------------------------------------------------------------------

    StmtList parseStatements(std::initializer_list<const char*> ends)
    {
        // The list stops in front of an end word, or at the end of the text, and consumes neither,
        // so the caller decides what must follow and reports what is missing. It may come back
        // empty; callers that need a statement check for that.
        const Nesting nesting(*this);
        StmtList statements;
        for (;;) {
            const PlsqlToken& token = peek();
            bool atEnd = token.kind == PlsqlTokenKind::End;
            for (const char* end : ends)
                atEnd = atEnd || token.isWord(end);
            if (atEnd)
                return statements;
            statements.push_back(parseStatement());
        }
    }

    std::unique_ptr<Stmt> parseStatement()
    {
        std::string label = optionalLabel();
        // Several labels may stand in a row; the last one is kept.
        while (label.empty() == false && peek().isSymbol("<<"))
            label = optionalLabel();
        auto statement = std::make_unique<Stmt>();
        statement->position = here();
        statement->label = label;
        const PlsqlToken& token = peek();
        if (token.isWord("NULL") && peek(1).isSymbol(";")) {
            next();
            next();
            statement->kind = Stmt::Kind::Null;
        } else if (token.isWord("IF")) {
            parseIf(*statement);
        } else if (token.isWord("LOOP")) {
            next();
            statement->kind = Stmt::Kind::Loop;
            statement->body = parseLoopBody();
        } else if (token.isWord("WHILE")) {
            next();
            statement->kind = Stmt::Kind::While;
            statement->condition = parseExpression();
            expectWord("LOOP");
            statement->body = parseLoopBody();
        } else if (token.isWord("FOR")) {
            parseFor(*statement);
        } else if (token.isWord("EXIT") || token.isWord("CONTINUE")) {
            statement->kind = next().isWord("EXIT") ? Stmt::Kind::Exit : Stmt::Kind::Continue;
            // EXIT WHEN x is not misread as an exit from a loop named WHEN, because WHEN is
            // reserved and atName refuses it.
            if (atName())
                statement->exitName = next().value;
            if (acceptWord("WHEN"))
                statement->condition = parseExpression();
            expectSymbol(";");
        } else if (token.isWord("RETURN")) {
            next();
            statement->kind = Stmt::Kind::Return;
            // RETURN; and RETURN expr; both pass; whether the subprogram needs a value is not
            // decided at this point.
            if (!peek().isSymbol(";"))
                statement->value = parseExpression();
            expectSymbol(";");
        } else if (token.isWord("RAISE")) {
            next();
            statement->kind = Stmt::Kind::Raise;
            // RAISE; without a name leaves the path empty. In PL/SQL that form raises the current
            // exception again.
            if (!peek().isSymbol(";"))
                statement->name = namePath();
            expectSymbol(";");
        } else if (token.isWord("OPEN")) {
            next();
            statement->kind = Stmt::Kind::Open;
            statement->name = namePath();
            // No list for names is passed, so the arguments of a cursor are positional here.
            if (peek().isSymbol("("))
                parseArguments(statement->args, nullptr);
            if (peek().isWord("FOR"))
                restriction(peek(), "OPEN FOR");
            expectSymbol(";");
        } else if (token.isWord("FETCH")) {
            next();
            statement->kind = Stmt::Kind::Fetch;
            statement->name = namePath();
            if (peek().isWord("BULK"))
                restriction(peek(), "BULK COLLECT");
            expectWord("INTO");
            parseTargets(statement->targets);
            expectSymbol(";");
        } else if (token.isWord("CLOSE")) {
            next();
            statement->kind = Stmt::Kind::Close;
            statement->name = namePath();
            expectSymbol(";");
        } else if (token.isWord("EXECUTE") && peek(1).isWord("IMMEDIATE")) {
            next();
            next();
            // The expression for the SQL text goes to value, INTO fills targets and USING fills
            // args. The clauses are accepted in this order only.
            statement->kind = Stmt::Kind::Execute;
            statement->value = parseExpression();
            if (acceptWord("INTO"))
                parseTargets(statement->targets);
            if (acceptWord("USING")) {
                do {
                    // IN may be written or left out. OUT is refused both alone and after IN.
                    if (acceptWord("IN")) {
                        if (peek().isWord("OUT"))
                            restriction(peek(), "USING OUT");
                    } else if (peek().isWord("OUT")) {
                        restriction(peek(), "USING OUT");
                    }
                    statement->args.push_back(parseExpression());
                } while (acceptSymbol(","));
            }
            expectSymbol(";");
        } else if (token.isWord("DECLARE") || token.isWord("BEGIN")) {
            statement->kind = Stmt::Kind::Block;
            statement->block = parseBlock(true);
            // The label was consumed at the top of this method, before parseBlock ran, so it has
            // to be copied to the block.
            statement->block->label = label;
        } else if (token.isWord("CASE")) {
            parseCase(*statement);
        } else if (startsSql(token)) {
            statement->kind = Stmt::Kind::Sql;
            statement->sql = captureSql(true, &statement->targets);
        } else if (token.isWord("GOTO")) {
            restriction(token, "GOTO");
        } else if (atName()) {
            // An assignment and a call can start alike, as in t(1) := 2; and p(1);, so the name is
            // parsed first and the next symbol decides.
            ExprPtr target = parsePrimaryName();
            if (acceptSymbol(":=")) {
                statement->kind = Stmt::Kind::Assign;
                statement->target = std::move(target);
                statement->value = parseExpression();
            } else {
                statement->kind = Stmt::Kind::Call;
                statement->value = std::move(target);
            }
            expectSymbol(";");
        } else {
            fail("begin case declare end exception exit for goto if loop mod null pragma raise return select update "
                 "while with <an identifier>");
        }
        return statement;
    }

    // Shared by LOOP, WHILE and FOR and called once the word LOOP is consumed. It reads through
    // END LOOP, an optional label and the ";".
    StmtList parseLoopBody()
    {
        StmtList body = parseStatements({"END"});
        if (body.empty())
            fail("begin case declare exit for goto if loop null raise return select update while");
        expectWord("END");
        expectWord("LOOP");
        if (atName())
            next();
        expectSymbol(";");
        return body;
    }

    // conditions[i] belongs to branches[i]: IF a THEN .. ELSIF b THEN .. ELSE .. END IF; fills two
    // of each, and the last part goes to elseBranch.
    void parseIf(Stmt& statement)
    {
        statement.kind = Stmt::Kind::If;
        next();
        do {
            statement.conditions.push_back(parseExpression());
            expectWord("THEN");
            statement.branches.push_back(parseStatements({"ELSIF", "ELSE", "END"}));
            if (statement.branches.back().empty())
                fail("begin case declare exit for goto if loop null raise return select update while");
        } while (acceptWord("ELSIF"));
        if (acceptWord("ELSE")) {
            statement.hasElse = true;
            statement.elseBranch = parseStatements({"END"});
            if (statement.elseBranch.empty())
                fail("begin case declare exit for goto if loop null raise return select update while");
        }
        expectWord("END");
        expectWord("IF");
        expectSymbol(";");
    }

    // For CASE x WHEN 1, value holds x and conditions holds 1. For CASE WHEN x = 1, value stays
    // unset and the condition is the whole test. hasSelector tells the two apart.
    void parseCase(Stmt& statement)
    {
        statement.kind = Stmt::Kind::Case;
        next();
        if (!peek().isWord("WHEN")) {
            statement.hasSelector = true;
            statement.value = parseExpression();
        }
        if (!peek().isWord("WHEN"))
            fail("when");
        while (acceptWord("WHEN")) {
            statement.conditions.push_back(parseExpression());
            expectWord("THEN");
            statement.branches.push_back(parseStatements({"WHEN", "ELSE", "END"}));
        }
        if (acceptWord("ELSE")) {
            // The list may be empty here, so hasElse is what separates an ELSE without statements
            // from no ELSE.
            statement.hasElse = true;
            statement.elseBranch = parseStatements({"END"});
        }
        // The statement closes with END CASE, while the expression form in parseCaseExpression
        // closes with END alone.
        expectWord("END");
        expectWord("CASE");
        if (atName())
            next();
        expectSymbol(";");
    }

    // Handles three loops: FOR r IN (SELECT ..), FOR i IN low..high and FOR r IN c(args). Which
    // one it is shows only after the IN.
    void parseFor(Stmt& statement)
    {
        next();
        // Carries just the name and position of the loop variable; the parser gives it no type.
        auto variable = std::make_unique<Declaration>();
        variable->position = here();
        variable->name = name();
        expectWord("IN");
        // The parenthesis alone is not enough to tell a query, since a range may start with one
        // too, as in (a + 1)..10.
        if (peek().isSymbol("(") && (peek(1).isWord("SELECT") || peek(1).isWord("WITH"))) {
            statement.kind = Stmt::Kind::ForCursor;
            next();
            // Stops at the matching ")" and leaves it for expectSymbol. No targets are passed, so
            // an INTO would stay in the text.
            statement.sql = captureSql(false, nullptr, true);
            expectSymbol(")");
        } else {
            statement.reverse = acceptWord("REVERSE");
            ExprPtr low = parseExpression();
            // Without ".." the expression has to be a plain name, which is then the cursor, and
            // its parsed arguments become the cursor's. REVERSE is accepted for a range only.
            if (acceptSymbol("..")) {
                statement.kind = Stmt::Kind::ForRange;
                statement.low = std::move(low);
                statement.high = parseExpression();
            } else if (low->kind == Expr::Kind::Name && !statement.reverse) {
                statement.kind = Stmt::Kind::ForCursor;
                statement.name = low->name;
                statement.args = std::move(low->args);
            } else {
                fail("..");
            }
        }
        expectWord("LOOP");
        statement.loopVariable = std::move(variable);
        statement.body = parseLoopBody();
    }

    // Targets are read as names and not as expressions, so a literal is refused. The list ends at
    // the first token that is no comma, such as FROM.
    void parseTargets(std::vector<ExprPtr>& targets)
    {
        do {
            if (peek().kind == PlsqlTokenKind::Bind)
                restriction(peek(), "host variables as targets");
            targets.push_back(parsePrimaryName());
        } while (acceptSymbol(","));
    }

    /// A SQL statement to its ";" (or, inside parentheses, to the closing one), with a top-level INTO of a SELECT
    /// read as PL/SQL targets and cut from the text.
    std::unique_ptr<SqlSite> captureSql(bool statement, std::vector<ExprPtr>* targets = nullptr,
                                        bool parenthesized = false)
    {
        auto site = std::make_unique<SqlSite>();
        const PlsqlToken& first = peek();
        site->position = positionOf(first);
        site->offset = first.offset;
        const bool select = first.isWord("SELECT") || first.isWord("WITH");
        if (!statement && !select)
            fail("select");
        // Open parentheses at the cursor. The scan goes by tokens and not by characters, so a ";"
        // or ")" inside a string or a comment does not end the statement.
        int depth = 0;
        std::size_t intoStart = 0;
        std::size_t intoEnd = 0;
        for (;;) {
            const PlsqlToken& token = peek();
            if (token.kind == PlsqlTokenKind::End)
                fail(parenthesized ? ")" : ";");
            if (depth == 0 && (parenthesized ? token.isSymbol(")") : token.isSymbol(";")))
                break;
            if (token.isSymbol("("))
                ++depth;
            else if (token.isSymbol(")"))
                --depth;
            // Catches a ")" without its "(". In a parenthesized query such a symbol has already
            // ended the loop above.
            if (depth < 0)
                fail(";");
            // INSERT INTO keeps its INTO, as select is false there, and so does one inside
            // parentheses. Zero can mean none found yet, because INTO comes after SELECT or WITH
            // and so has an offset above 0.
            if (depth == 0 && select && targets != nullptr && intoStart == 0 && token.isWord("INTO")) {
                intoStart = token.offset;
                next();
                parseTargets(*targets);
                // This is the offset of the token after the last target, so blanks and comments
                // before it are cut as well.
                intoEnd = peek().offset;
                continue;
            }
            next();
        }
        // The cursor is on the closing ";" or ")", so that symbol stays out of the text.
        const std::size_t end = peek().offset;
        if (intoStart != 0) {
            site->text = std::string(text_.substr(site->offset, intoStart - site->offset));
            // Blanks of the same length replace the clause, so the characters after it keep their
            // distance from the start. In SELECT a INTO x FROM t the INTO is at 9 and FROM at 16:
            // seven blanks go in, and FROM is still at 16.
            site->text.append(intoEnd - intoStart, ' ');
            site->text.append(text_.substr(intoEnd, end - intoEnd));
        } else {
            site->text = std::string(text_.substr(site->offset, end - site->offset));
        }
        // Only a SELECT that stands as a statement needs an INTO; the queries of cursors and loops
        // come with statement set to false.
        if (select && statement && intoStart == 0)
            throw compileError(site->position.line, site->position.column,
                               "PLS-00428: an INTO clause is expected in this SELECT statement",
                               static_cast<int>(site->offset));
        if (!parenthesized)
            expectSymbol(";");
        return site;
    }

    // When names is given it grows in step with args: p(1, y => 2) gives the names "" and "Y"
    // beside the values 1 and 2. With nullptr a "=>" is not accepted.
    void parseArguments(std::vector<ExprPtr>& args, std::vector<std::string>* names)
    {
        expectSymbol("(");
        // Empty parentheses are valid and leave both lists as they are.
        if (acceptSymbol(")"))
            return;
        do {
            if (names != nullptr) {
                // It takes two tokens to tell, as a name may also begin a positional expression.
                if (peek().isName() && peek(1).isSymbol("=>")) {
                    names->push_back(next().value);
                    next();
                } else {
                    names->emplace_back();
                }
            }
            args.push_back(parseExpression());
        } while (acceptSymbol(","));
        expectSymbol(")");
    }

    // Expressions --------------------------------------------------------------------------------

    ExprPtr make(Expr::Kind kind, Position position)
    {
        auto expr = std::make_unique<Expr>();
        expr->kind = kind;
        expr->position = position;
        return expr;
    }

    // Joins two operands under one operator. The position is that of the operator, not of the left
    // operand.
    ExprPtr binary(std::string op, ExprPtr left, ExprPtr right, Position position)
    {
        // A chain of operators grows the tree without nesting: its height is bounded as nesting is.
        const int height = std::max(left->height, right->height) + 1;
        // In a + b + c the tree for a + b becomes the left operand of the second '+', so each
        // further operator adds to the height although the loop in parseAdditive never nests.
        if (height > kMaxOperatorHeight) {
            throw compileError(position.line, position.column, "PLS-00123: program too large (Diana nodes)",
                               static_cast<int>(peek().offset));
        }
        ExprPtr expr = make(Expr::Kind::Binary, position);
        expr->height = height;
        expr->op = std::move(op);
        expr->args.push_back(std::move(left));
        expr->args.push_back(std::move(right));
        return expr;
    }

    // Top of the ladder. OR binds weakest, then come AND, NOT, comparisons, '+', '-' and "||",
    // then '*' and '/', signs, and "**". Each method fetches its operands from the next tighter
    // level, so a OR b AND c becomes OR(a, AND(b, c)).
    ExprPtr parseExpression()
    {
        const Nesting nesting(*this);
        ExprPtr left = parseAnd();
        while (peek().isWord("OR")) {
            const Position position = here();
            next();
            // The tree built so far becomes the left operand, so a OR b OR c groups from the left.
            left = binary("OR", std::move(left), parseAnd(), position);
        }
        return left;
    }

    ExprPtr parseAnd()
    {
        ExprPtr left = parseNot();
        // The AND of a BETWEEN does not get here, because parseComparison has already consumed it.
        while (peek().isWord("AND")) {
            const Position position = here();
            next();
            left = binary("AND", std::move(left), parseNot(), position);
        }
        return left;
    }

    ExprPtr parseNot()
    {
        // The operand goes through parseNot again, so NOT NOT a is valid and NOT a = b negates the
        // whole comparison. This recursion does not pass through parseExpression and therefore
        // counts its own level.
        if (peek().isWord("NOT")) {
            const Nesting nesting(*this);
            const Position position = here();
            next();
            ExprPtr expr = make(Expr::Kind::Unary, position);
            expr->op = "NOT";
            expr->args.push_back(parseNot());
            return expr;
        }
        return parseComparison();
    }

    // Reads at most one comparison: in a = b = c the second '=' is left over, and no caller
    // accepts it.
    ExprPtr parseComparison()
    {
        ExprPtr left = parseAdditive();
        const Position position = here();
        const PlsqlToken& token = peek();
        // An operator arrives as one whole token, so '<' cannot match the start of "<=" and the
        // order of this list does not matter.
        for (const char* op : {"=", "<>", "!=", "^=", "~=", "<", ">", "<=", ">="}) {
            if (token.isSymbol(op)) {
                next();
                // The four spellings of not equal are stored as "<>", so users of the tree meet
                // just one.
                const std::string normal =
                    (std::string(op) == "!=" || std::string(op) == "^=" || std::string(op) == "~=") ? "<>" : op;
                return binary(normal, std::move(left), parseAdditive(), position);
            }
        }
        if (token.isWord("IS")) {
            next();
            ExprPtr expr = make(Expr::Kind::IsNull, position);
            expr->negated = acceptWord("NOT");
            expectWord("NULL");
            expr->args.push_back(std::move(left));
            return expr;
        }
        bool negated = false;
        // NOT is consumed only with the word after it in view, so once negated is set, one of the
        // three branches below is sure to run.
        if (token.isWord("NOT") && (peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN") || peek(1).isWord("IN"))) {
            next();
            negated = true;
        }
        if (acceptWord("LIKE")) {
            ExprPtr expr = make(Expr::Kind::Like, position);
            expr->negated = negated;
            expr->args.push_back(std::move(left));
            expr->args.push_back(parseAdditive());
            // The third argument exists only when ESCAPE was written.
            if (acceptWord("ESCAPE"))
                expr->args.push_back(parseAdditive());
            return expr;
        }
        if (acceptWord("BETWEEN")) {
            ExprPtr expr = make(Expr::Kind::Between, position);
            expr->negated = negated;
            expr->args.push_back(std::move(left));
            // The bounds are read at the additive level, which leaves the AND between them for
            // expectWord. With parseExpression, x BETWEEN 1 AND 5 would take 1 AND 5 as the lower
            // bound.
            expr->args.push_back(parseAdditive());
            expectWord("AND");
            expr->args.push_back(parseAdditive());
            return expr;
        }
        if (acceptWord("IN")) {
            ExprPtr expr = make(Expr::Kind::In, position);
            expr->negated = negated;
            // The tested value comes first and the candidates follow: x IN (1, 2) gives x, 1, 2.
            expr->args.push_back(std::move(left));
            expectSymbol("(");
            do {
                expr->args.push_back(parseExpression());
            } while (acceptSymbol(","));
            expectSymbol(")");
            return expr;
        }
        return left;
    }

    ExprPtr parseAdditive()
    {
        // '+', '-' and "||" share one level and group from the left, so a - b - c is (a - b) - c.
        ExprPtr left = parseMultiplicative();
        for (;;) {
            const PlsqlToken& token = peek();
            if (!token.isSymbol("+") && !token.isSymbol("-") && !token.isSymbol("||"))
                return left;
            const Position position = here();
            std::string op = next().value;
            left = binary(std::move(op), std::move(left), parseMultiplicative(), position);
        }
    }

    ExprPtr parseMultiplicative()
    {
        // Operands come from parseUnary, so a * -b needs no parentheses. In 1 + 2 * 3 this method
        // returns the whole product to parseAdditive, which makes it the right operand of '+'.
        ExprPtr left = parseUnary();
        for (;;) {
            const PlsqlToken& token = peek();
            if (!token.isSymbol("*") && !token.isSymbol("/"))
                return left;
            const Position position = here();
            std::string op = next().value;
            left = binary(std::move(op), std::move(left), parseUnary(), position);
        }
    }

    ExprPtr parseUnary()
    {
        // A sign applies to what parseUnary returns, a power included: -2 ** 2 is -(2 ** 2).
        if (peek().isSymbol("-") || peek().isSymbol("+")) {
            const Nesting nesting(*this);
            const Position position = here();
            ExprPtr expr = make(Expr::Kind::Unary, position);
            expr->op = next().value;
            expr->args.push_back(parseUnary());
            return expr;
        }
        ExprPtr base = parsePrimary();
        if (peek().isSymbol("**")) {
            const Position position = here();
            next();
            // The right operand goes back to parseUnary, which groups from the right and admits a
            // sign: 2 ** 3 ** 2 is 2 ** (3 ** 2), and 2 ** -1 is valid.
            return binary("**", std::move(base), parseUnary(), position);
        }
        return base;
    }

    ExprPtr parsePrimary()
    {
        const PlsqlToken& token = peek();
        const Position position = here();
        switch (token.kind) {
        case PlsqlTokenKind::Number: {
            ExprPtr expr = make(Expr::Kind::Literal, position);
            const auto number = OracleNumber::parse(next().value);
            if (!number)
                fail("a number");
            // A number that toInt64 can give back becomes an integer value, such as 42; any other
            // becomes a double, such as 1.5.
            if (const auto exact = number->toInt64())
                expr->literal = Value::ofInteger(*exact);
            else
                expr->literal = Value::ofReal(number->toDouble());
            return expr;
        }
        case PlsqlTokenKind::String: {
            ExprPtr expr = make(Expr::Kind::Literal, position);
            expr->literal = Value::ofText(next().value);
            return expr;
        }
        case PlsqlTokenKind::Bind:
            // restriction does not return, so control does not fall into the next case.
            restriction(token, "host variables in PL/SQL");
        case PlsqlTokenKind::Symbol:
            if (token.isSymbol("(")) {
                // Parentheses leave no node of their own; the shape of the tree keeps the
                // grouping. Together with the level in parseExpression, each pair uses two levels
                // of the nesting limit.
                const Nesting nesting(*this);
                next();
                ExprPtr inner = parseExpression();
                expectSymbol(")");
                return inner;
            }
            break;
        case PlsqlTokenKind::Word:
            // These words are reserved, so atName below would turn them down. NULL sets no literal
            // and leaves the value that Expr starts with.
            if (token.isWord("NULL") || token.isWord("TRUE") || token.isWord("FALSE")) {
                ExprPtr expr = make(Expr::Kind::Literal, position);
                if (!token.isWord("NULL"))
                    expr->literal = Value::ofBoolean(token.isWord("TRUE"));
                next();
                return expr;
            }
            if (token.isWord("CASE"))
                return parseCaseExpression();
            if (token.isWord("SQL") && peek(1).isSymbol("%"))
                return parsePrimaryName();
            break;
        default:
            break;
        }
        if (atName())
            return parsePrimaryName();
        fail("( - + case mod new not null <an identifier> <a double-quoted delimited-identifier> <a bind variable> "
             "<a number> <a single-quoted SQL string>");
    }

    // The parts go into args in text order: CASE x WHEN 1 THEN 'a' ELSE 'b' END gives x, 1, 'a',
    // 'b'. hasSelector tells whether the pairs start at index 1 or 0, and hasElse whether the last
    // entry is the ELSE value.
    ExprPtr parseCaseExpression()
    {
        const Nesting nesting(*this);
        ExprPtr expr = make(Expr::Kind::Case, here());
        next();
        if (!peek().isWord("WHEN")) {
            expr->hasSelector = true;
            expr->args.push_back(parseExpression());
        }
        if (!peek().isWord("WHEN"))
            fail("when");
        while (acceptWord("WHEN")) {
            expr->args.push_back(parseExpression());
            expectWord("THEN");
            expr->args.push_back(parseExpression());
        }
        if (acceptWord("ELSE")) {
            expr->hasElse = true;
            expr->args.push_back(parseExpression());
        }
        expectWord("END");
        return expr;
    }

    /// A name with its arguments and a cursor attribute: a variable, a field, a call, c%FOUND, SQL%ROWCOUNT.
    ExprPtr parsePrimaryName()
    {
        ExprPtr expr = make(Expr::Kind::Name, here());
        if (peek().isWord("SQL")) {
            expr->name.position = here();
            expr->name.parts.push_back(next().value);
        } else {
            expr->name = namePath();
        }
        if (peek().isSymbol("(")) {
            // Keeps p() apart from p, as args is empty for both.
            expr->hasArguments = true;
            parseArguments(expr->args, &expr->argumentNames);
        }
        if (peek().isSymbol("%")) {
            next();
            const PlsqlToken& attribute = peek();
            if (attribute.isWord("FOUND") || attribute.isWord("NOTFOUND") || attribute.isWord("ISOPEN") ||
                attribute.isWord("ROWCOUNT")) {
                // The node turns from a name into an attribute: for c%FOUND, name keeps C and op
                // keeps FOUND.
                expr->kind = Expr::Kind::Attribute;
                expr->op = next().value;
                return expr;
            }
            fail("found notfound isopen rowcount");
        }
        return expr;
    }

    // A view and not a copy, so the caller's text has to outlive the parser.
    std::string_view text_;
    // Must not change after construction, since methods hold references to its tokens while the
    // cursor moves on.
    std::vector<PlsqlToken> tokens_;
    // Index of the current token. Only next() moves it, and it does not go back.
    std::size_t index_ = 0;
    // Number of levels held by the live Nesting objects.
    int depth_ = 0;
};

} // namespace

// A character or literal that cannot be read throws from the lexer, before any parsing starts.
std::unique_ptr<Block> PlsqlParser::parse(std::string_view text)
{
    Parser parser(text, PlsqlLexer::tokenize(text));
    return parser.top();
}

// Decides from the start of the text and without the lexer, so a text that is not PL/SQL gives
// false instead of an exception. An empty text gives false too.
bool PlsqlParser::isBlock(std::string_view text)
{
    std::size_t pos = 0;
    // Each turn skips blanks and then at most one comment, so any mix of the two is passed; the
    // loop ends at the first other character.
    for (;;) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n' ||
                                     text[pos] == '\f' || text[pos] == '\v'))
            ++pos;
        // pos does not go beyond the size, so compare does not throw; at the very end it compares
        // an empty piece and finds no match.
        if (text.compare(pos, 2, "--") == 0) {
            pos = text.find('\n', pos);
            if (pos == std::string_view::npos)
                return false;
            continue;
        }
        if (text.compare(pos, 2, "/*") == 0) {
            pos = text.find("*/", pos + 2);
            if (pos == std::string_view::npos)
                return false;
            pos += 2;
            continue;
        }
        break;
    }
    // A leading label counts as a block, whatever follows it.
    if (text.compare(pos, 2, "<<") == 0)
        return true;
    std::size_t end = pos;
    while (end < text.size() && ((text[end] >= 'A' && text[end] <= 'Z') || (text[end] >= 'a' && text[end] <= 'z')))
        ++end;
    std::string word(text.substr(pos, end - pos));
    for (char& ch : word)
        ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    // The word must not run on into a longer name: BEGIN1 and begin_date start no block, while
    // BEGIN at the end of the text does.
    const bool wordEnds = end == text.size() || !((text[end] >= '0' && text[end] <= '9') || text[end] == '_' ||
                                                  text[end] == '$' || text[end] == '#');
    return wordEnds && (word == "BEGIN" || word == "DECLARE");
}

} // namespace oraemu::plsql
