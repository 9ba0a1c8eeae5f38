/*
 * Runs a compiled PL/SQL block by walking its tree against a session's SQLite connection. run
 * starts the outermost block; executeBlock and executeStatement descend through the statements and
 * evaluate through the expressions, finding variables by the hop and slot numbers stored in the
 * tree. EXIT, CONTINUE and RETURN travel upward as Flow results, while errors travel as C++
 * exceptions: an OraError becomes a PlsqlException at the statement where it arose, so that
 * handlers can match it. INSERT, UPDATE and DELETE first open a savepoint, which run releases on
 * success and rolls back when the block fails.
 */
#include "oraemu/plsql/PlsqlInterpreter.h"

#include "oraemu/Cursor.h"
#include "oraemu/Session.h"
#include "oraemu/SqliteErrors.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/plsql/PlsqlErrors.h"
#include "oraemu/plsql/PlsqlParser.h"
#include "oraemu/plsql/PlsqlSessionState.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace oraemu::plsql {

namespace {

/// An error no handler may catch: the work bound and a cancel end the block whatever it handles.
struct Abort {
    // Abort derives from neither PlsqlException nor OraError, so the catch clauses in executeBlock
    // and executeStatement let it pass, and run unwraps this error.
    OraError error;
};

/// An open cursor's statement: the site's own when free, else one of its own.
struct CursorState {
    // When owned is false the site has lent its cached statement, and release clears the site's
    // busy flag instead of finalizing. The site must outlive this state.
    SqlSite* site = nullptr;
    sqlite3_stmt* stmt = nullptr;
    bool owned = false;
    bool open = false;
    // fetched and found together give %FOUND: before the first fetch it is NULL, afterwards it is
    // found.
    bool fetched = false;
    bool found = false;
    std::int64_t rowCount = 0;

    // Gives the statement back. A second call finds stmt null and does nothing, so an explicit
    // CLOSE and the destructor can both run it. The values of fetched, found and rowCount stay as
    // they were; open resets them.
    void release()
    {
        if (stmt != nullptr) {
            // Resetting ends the read that an unfinished query still holds, and clearing drops the
            // bound values so that a cached statement starts its next use without them.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            if (owned)
                sqlite3_finalize(stmt);
            else if (site != nullptr)
                site->cachedBusy = false;
        }
        stmt = nullptr;
        owned = false;
        open = false;
    }
    ~CursorState() { release(); }
};

// Storage of one declared name: value for a scalar, fields for a record, cursor for a cursor. The
// unique_ptr makes slots movable but not copyable, and an open cursor is released when its frame
// goes away.
struct Slot {
    Value value;
    std::vector<Value> fields;
    std::unique_ptr<CursorState> cursor;
};

// The variables of one running block, loop or call. parent is the enclosing frame by scope, which
// for a subprogram is that of the declaring block and not simply the caller's. It is not owned and
// must outlive this frame.
struct Frame {
    std::vector<Slot> slots;
    Frame* parent = nullptr;
};

// How a statement list ended. Anything but Normal stops the lists above it until a loop takes Exit
// or Continue, or call takes Return. The label of an EXIT or CONTINUE travels beside it in
// pendingLabel_.
enum class Flow : std::uint8_t { Normal, Exit, Continue, Return };

/// Takes a site's statement for one execution and gives it back after.
class SiteStatement {
public:
    // Borrows the site's prepared statement when it is free. When it is busy, as in a recursive
    // call that reaches the same SQL while the outer run still uses it, a second statement is
    // prepared so that the two do not share bindings or position.
    SiteStatement(sqlite3* db, SqlSite& site) : site_(site)
    {
        if (site.cached != nullptr && !site.cachedBusy) {
            stmt_ = site.cached;
            site.cachedBusy = true;
        } else {
            const int rc = sqlite3_prepare_v2(db, site.sqliteText.data(), static_cast<int>(site.sqliteText.size()),
                                              &stmt_, nullptr);
            if (rc != SQLITE_OK) {
                // The error is built first because a later SQLite call on the connection can
                // replace its last error. The statement is finalized here since a constructor that
                // throws does not run the destructor.
                const OraError error = SqliteErrors::toOracle(db, rc, nullptr);
                sqlite3_finalize(stmt_);
                throw error;
            }
            owned_ = true;
        }
        sqlite3_reset(stmt_);
    }
    ~SiteStatement()
    {
        // After moveTo the cursor holds the statement, and nothing may be released here.
        if (stmt_ == nullptr)
            return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        if (owned_)
            sqlite3_finalize(stmt_);
        else
            site_.cachedBusy = false;
    }
    // A copy would give the same statement back twice.
    SiteStatement(const SiteStatement&) = delete;
    SiteStatement& operator=(const SiteStatement&) = delete;

    sqlite3_stmt* handle() const noexcept { return stmt_; }
    /// Hands the statement to a cursor, which releases it.
    void moveTo(CursorState& cursor)
    {
        cursor.site = &site_;
        cursor.stmt = stmt_;
        cursor.owned = owned_;
        // Without this the destructor would reset the statement that the cursor is about to step.
        stmt_ = nullptr;
    }

private:
    SqlSite& site_;
    sqlite3_stmt* stmt_ = nullptr;
    bool owned_ = false;
};

} // namespace

class PlsqlInterpreter::Impl {
public:
    // The initialisers depend on the order of the members: sessionPointer_ must be set before
    // session_, db_ and state_ are taken from it.
    Impl(std::shared_ptr<Session> session, const PlsqlLimits& limits)
        : sessionPointer_(std::move(session)), session_(*sessionPointer_), db_(session_.db()), limits_(limits),
          state_(session_.plsqlState())
    {
    }

    // Executes the outermost block and settles its savepoint. A PL/SQL exception leaves as an
    // OraError with its line stack, an Abort leaves as the error it carries, and anything else
    // passes unchanged; in each case undo runs first.
    void run(Block& block)
    {
        // The depth lives in the session's state, so a block started from within a running block
        // of the same session counts toward the same limit.
        if (state_.depth >= limits_.maxDepth)
            throw OraError(code::kStorageError);
        ++state_.depth;
        // Lowers the depth on every way out, exceptions included.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{state_.depth};
        try {
            Frame top;
            executeBlock(block, top, nullptr);
        } catch (const PlsqlException& error) {
            undo();
            throw error.toOraError();
        } catch (const Abort& abort) {
            undo();
            throw abort.error;
        } catch (...) {
            undo();
            throw;
        }
        // Releasing keeps the writes and merges them into the surrounding transaction; it does not
        // commit them.
        if (savepoint_) {
            savepoint_ = false;
            execSql(db_, "RELEASE oraemu_block");
        }
        session_.endStatement();
    }

private:
    // Transactions ------------------------------------------------------------------------------

    /// Before a write: the session's transaction, and the block's savepoint in it.
    void beforeWrite()
    {
        session_.beginWrite();
        // Opened before the first write, and only inside a transaction, since SQLite would
        // otherwise start one with the savepoint itself. Once a COMMIT has cleared the flag, the
        // next write opens a new savepoint, so a later failure undoes only what came after the
        // commit.
        if (!savepoint_ && sqlite3_get_autocommit(db_) == 0) {
            execSql(db_, "SAVEPOINT oraemu_block");
            savepoint_ = true;
        }
    }
    /// The savepoint ends with a commit, a rollback or DDL.
    void transactionEnded() { savepoint_ = false; }
    void undo()
    {
        if (!savepoint_)
            return;
        savepoint_ = false;
        try {
            // ROLLBACK TO undoes the writes but leaves the savepoint on SQLite's stack, so RELEASE
            // has to follow. An OraError from either is dropped, so that run can still throw the
            // error that ended the block.
            execSql(db_, "ROLLBACK TO oraemu_block");
            execSql(db_, "RELEASE oraemu_block");
        } catch (const OraError&) {
        }
    }

    // Frames ------------------------------------------------------------------------------------

    static Frame& frameAt(Frame& frame, int hops)
    {
        // hops counts the frames to climb: 0 is the current one, 2 its parent's parent. The chain
        // is not checked, so a construct that adds a scope at compile time must also add a frame
        // at run time.
        Frame* at = &frame;
        for (int i = 0; i < hops; ++i)
            at = at->parent;
        return *at;
    }
    static Slot& slotOf(Frame& frame, const SlotRef& ref)
    {
        return frameAt(frame, ref.hops).slots[static_cast<std::size_t>(ref.slot)];
    }

    void step()
    {
        // The count is not reset by calls or nested blocks, so the bound covers the whole run.
        if (++steps_ > limits_.maxSteps)
            throw Abort{OraError(ora::kInternal,
                                 "plsql], [the block ran more than " + std::to_string(limits_.maxSteps) + " steps")};
        // The break flag is polled once in 1024 steps, when the low ten bits are zero, so that
        // tight loops do not ask the session at each statement.
        if ((steps_ & 0x3FF) == 0 && session_.breakRequested())
            throw Abort{OraError(ora::kUserCancel)};
    }

    static void initialise(Slot& slot, const TypeSpec& type)
    {
        slot.value = Value();
        // A record gets one NULL per field name here, because later field access indexes the
        // vector without a bounds check.
        if (type.base == BaseType::Record && type.record)
            slot.fields.assign(type.record->names.size(), Value());
    }

    // Blocks ------------------------------------------------------------------------------------

    /// Runs a block in a new frame; parameters, when given, fill its first slots.
    Flow executeBlock(Block& block, Frame& parent, Frame* prepared)
    {
        // With a prepared frame, as call passes, local stays unused and parent is ignored: the
        // caller has already set the enclosing frame and filled the parameters.
        Frame local;
        Frame& frame = prepared != nullptr ? *prepared : local;
        if (prepared == nullptr) {
            frame.parent = &parent;
            frame.slots.resize(block.scope->slots.size());
        }
        // Declarations run in order, so an initial value can read the variables above it. They
        // stand outside the try: an exception here skips this block's own handlers and goes to the
        // enclosing block, as PL/SQL requires.
        for (auto& declaration : block.declarations)
            initialiseDeclaration(*declaration, frame);
        try {
            return executeStatements(block.body, frame);
        } catch (const PlsqlException& error) {
            ExceptionHandler* handler = handlerFor(block, error);
            if (handler == nullptr)
                throw;
            // The copy keeps the exception reachable for SQLCODE, SQLERRM and a bare RAISE while
            // the handler runs. handling_ holds its address; pop is declared later and so
            // destroyed first, which removes the pointer before the copy dies.
            PlsqlException current = error;
            handling_.push_back(&current);
            struct Pop {
                std::vector<const PlsqlException*>& stack;
                ~Pop() { stack.pop_back(); }
            } pop{handling_};
            // An exception from the handler body leaves this block, since its handlers cover only
            // the try above.
            return executeStatements(handler->body, frame);
        }
    }

    static ExceptionHandler* handlerFor(Block& block, const PlsqlException& error)
    {
        // The first match in the order of the list wins, so handlers placed after OTHERS would not
        // be reached.
        for (ExceptionHandler& handler : block.handlers) {
            if (handler.others)
                return &handler;
            // A user exception matches by the identity of its declaration, so two exceptions of
            // the same name in different blocks stay apart.
            if (error.userException() != nullptr &&
                std::find(handler.users.begin(), handler.users.end(), error.userException()) != handler.users.end())
                return &handler;
            if (error.code() != code::kUserDefined &&
                std::find(handler.codes.begin(), handler.codes.end(), error.code()) != handler.codes.end())
                return &handler;
        }
        return nullptr;
    }

    void initialiseDeclaration(Declaration& declaration, Frame& frame)
    {
        // A negative slot marks a declaration without storage.
        if (declaration.slot < 0)
            return;
        Slot& slot = frame.slots[static_cast<std::size_t>(declaration.slot)];
        switch (declaration.kind) {
        case Declaration::Kind::Variable:
        case Declaration::Kind::Constant:
            initialise(slot, declaration.resolved);
            if (declaration.initial) {
                try {
                    slot.value = values::assign(evaluate(*declaration.initial, frame), declaration.resolved);
                } catch (const OraError& error) {
                    // Declarations do not pass through executeStatement, so their line is added
                    // here. An exception that already has lines, for example from a function in
                    // the initial value, keeps them as they are.
                    PlsqlException raised = PlsqlException::fromOraError(error);
                    raised.addLine(declaration.position.line);
                    throw raised;
                } catch (PlsqlException& raised) {
                    if (!raised.located())
                        raised.addLine(declaration.position.line);
                    throw;
                }
            }
            // Checked after the initial value is stored, so a NOT NULL variable fails both with a
            // NULL value and with none at all.
            if (declaration.notNull && slot.value.isNull()) {
                PlsqlException raised(code::kValueError, errorText(code::kValueError));
                raised.addLine(declaration.position.line);
                throw raised;
            }
            return;
        case Declaration::Kind::Cursor:
            // The state is new at each entry, so the cursor starts closed whenever the block is
            // entered again.
            slot.cursor = std::make_unique<CursorState>();
            return;
        default:
            return;
        }
    }

    Flow executeStatements(StmtList& statements, Frame& frame)
    {
        for (auto& statement : statements) {
            const Flow flow = executeStatement(*statement, frame);
            // A loop exit or a RETURN skips the rest of the list and is handed upward unchanged.
            if (flow != Flow::Normal)
                return flow;
        }
        return Flow::Normal;
    }

    Flow executeStatement(Stmt& statement, Frame& frame)
    {
        step();
        try {
            return executeStatementBody(statement, frame);
        } catch (const OraError& error) {
            // From here on an Oracle error is a PL/SQL exception that a handler can catch.
            PlsqlException raised = PlsqlException::fromOraError(error);
            raised.addLine(statement.position.line);
            throw raised;
        } catch (PlsqlException& raised) {
            // Enclosing IF, loop and block statements catch the same exception again on its way
            // up, and this check stops them from adding their own lines. The bare throw passes on
            // the modified object.
            if (!raised.located())
                raised.addLine(statement.position.line);
            throw;
        }
    }

    /// The flow after a loop's body: whether the loop goes on, and what leaves it.
    bool loopGoesOn(const Stmt& loop, Flow& flow)
    {
        // The label decides which loop takes the flow. With EXIT A inside an inner loop labelled
        // B, the inner loop sees a foreign label and returns with Exit still set; loop A matches,
        // turns the flow to Normal and stops. For CONTINUE A it would return true and begin the
        // next round.
        if (flow == Flow::Exit || flow == Flow::Continue) {
            if (!pendingLabel_.empty() && pendingLabel_ != loop.label)
                return false;
            pendingLabel_.clear();
            const bool goesOn = flow == Flow::Continue;
            flow = Flow::Normal;
            return goesOn;
        }
        // Apart from Normal only Return is left here, and it ends the loop with the flow intact.
        return flow == Flow::Normal;
    }

    Flow executeStatementBody(Stmt& statement, Frame& frame)
    {
        switch (statement.kind) {
        case Stmt::Kind::Null:
            return Flow::Normal;
        case Stmt::Kind::Assign:
            assignTo(*statement.target, *statement.value, frame);
            return Flow::Normal;
        case Stmt::Kind::If:
            // Conditions are tested one at a time and only a true one takes its branch, so FALSE
            // and NULL both move on to the next.
            for (std::size_t i = 0; i < statement.conditions.size(); ++i) {
                if (evaluate(*statement.conditions[i], frame).isTrue())
                    return executeStatements(statement.branches[i], frame);
            }
            return executeStatements(statement.elseBranch, frame);
        case Stmt::Kind::Case: {
            Value selector;
            if (statement.hasSelector)
                selector = evaluate(*statement.value, frame);
            for (std::size_t i = 0; i < statement.conditions.size(); ++i) {
                const Value when = evaluate(*statement.conditions[i], frame);
                // A NULL on either side does not match, so CASE NULL WHEN NULL goes to ELSE. The
                // selector is evaluated once, the WHEN values only up to the first match.
                const bool matches = statement.hasSelector ? (!selector.isNull() && !when.isNull() &&
                                                              values::compare(selector, when) == 0)
                                                           : when.isTrue();
                if (matches)
                    return executeStatements(statement.branches[i], frame);
            }
            // The statement raises when nothing matches and there is no ELSE, while the CASE
            // expression in caseValue gives NULL.
            if (!statement.hasElse)
                throw OraError(code::kCaseNotFound);
            return executeStatements(statement.elseBranch, frame);
        }
        case Stmt::Kind::Loop:
            for (;;) {
                // Each round costs a step of its own, so the work bound also ends a loop whose
                // body counts none.
                step();
                Flow flow = executeStatements(statement.body, frame);
                if (!loopGoesOn(statement, flow))
                    return flow;
            }
        case Stmt::Kind::While:
            while (evaluate(*statement.condition, frame).isTrue()) {
                step();
                Flow flow = executeStatements(statement.body, frame);
                if (!loopGoesOn(statement, flow))
                    return flow;
            }
            return Flow::Normal;
        case Stmt::Kind::ForRange:
            return executeForRange(statement, frame);
        case Stmt::Kind::ForCursor:
            return executeForCursor(statement, frame);
        case Stmt::Kind::Exit:
        case Stmt::Kind::Continue:
            // With a WHEN condition that is FALSE or NULL, execution goes on with the next
            // statement.
            if (statement.condition && !evaluate(*statement.condition, frame).isTrue())
                return Flow::Normal;
            // Set even when there is no label: the empty text tells loopGoesOn that the innermost
            // loop is meant.
            pendingLabel_ = statement.exitName;
            return statement.kind == Stmt::Kind::Exit ? Flow::Exit : Flow::Continue;
        case Stmt::Kind::Return:
            // The value waits in returnValue_ while Flow::Return unwinds the statement lists; call
            // picks it up and converts it to the declared type.
            if (statement.value)
                returnValue_ = evaluate(*statement.value, frame);
            return Flow::Return;
        case Stmt::Kind::Raise:
            raise(statement);
        case Stmt::Kind::Call:
            evaluate(*statement.value, frame);
            return Flow::Normal;
        case Stmt::Kind::Sql:
            executeSql(statement, frame);
            return Flow::Normal;
        case Stmt::Kind::Execute:
            executeImmediate(statement, frame);
            return Flow::Normal;
        case Stmt::Kind::Open:
            open(statement, frame, *slotOf(frame, statement.cursor).cursor);
            return Flow::Normal;
        case Stmt::Kind::Fetch:
            fetch(statement, frame);
            return Flow::Normal;
        case Stmt::Kind::Close: {
            CursorState& cursor = *slotOf(frame, statement.cursor).cursor;
            if (!cursor.open)
                throw OraError(ora::kInvalidCursor);
            // The state object stays in its slot, ready for another OPEN.
            cursor.release();
            return Flow::Normal;
        }
        case Stmt::Kind::Block: {
            // A nested block counts toward the same depth as a call, since both deepen the C++
            // stack.
            if (state_.depth >= limits_.maxDepth)
                throw OraError(code::kStorageError);
            ++state_.depth;
            struct Leave {
                int& depth;
                ~Leave() { --depth; }
            } leave{state_.depth};
            return executeBlock(*statement.block, frame, nullptr);
        }
        }
        return Flow::Normal;
    }

    [[noreturn]] void raise(const Stmt& statement)
    {
        // RAISE without a name throws the handled exception again. It needs a running handler,
        // because handling_ must not be empty here.
        if (statement.name.parts.empty()) {
            PlsqlException again = *handling_.back();
            // Without the old lines, executeStatement records the line of this RAISE.
            again.clearLines();
            throw again;
        }
        // For a declared exception this field points to its declaration; when it is null, the name
        // is looked up among the predefined ones.
        if (const Declaration* exception = statement.cursorDeclaration) {
            const int code = exception->exceptionCode;
            if (code >= 20000 && code <= 20999) {
                // A user error raised by name has no text of its own.
                char prefix[16];
                // Eleven characters such as "ORA-20001: " and the terminator fit the buffer, as
                // the code has five digits here.
                std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
                throw PlsqlException::user(exception, code, prefix);
            }
            if (code != 0)
                throw PlsqlException::user(exception, code, errorText(code));
            // No number is bound to the exception. This is the text SQLERRM shows; toOraError
            // replaces it with that of ORA-06510 when the exception stays unhandled.
            throw PlsqlException::user(exception, code::kUserDefined, "User-Defined Exception");
        }
        // Only the last part of the name counts, so a qualifier before it is ignored.
        const int code = predefinedExceptionCode(statement.name.parts.back());
        throw PlsqlException(code, errorText(code));
    }

    Flow executeForRange(Stmt& statement, Frame& frame)
    {
        // Both bounds are evaluated once, before the first round, so variables that the body
        // changes do not alter the number of rounds.
        const Value lowValue = values::toNumber(evaluate(*statement.low, frame));
        const Value highValue = values::toNumber(evaluate(*statement.high, frame));
        if (lowValue.isNull() || highValue.isNull())
            throw OraError(code::kValueError, ": FOR loop index is null");
        const auto bound = [](const Value& value) {
            // Bounds are rounded to whole numbers, halves away from zero, so 2.5 .. 4.4 runs 3 and
            // 4. The range is tested before the cast, and its limit lets the 64-bit counter step
            // past the last value without overflow.
            const double rounded = std::round(values::toDouble(value));
            if (std::fabs(rounded) > 2147483647.0)
                throw OraError(ora::kNumericOverflow);
            return static_cast<std::int64_t>(rounded);
        };
        const std::int64_t low = bound(lowValue);
        const std::int64_t high = bound(highValue);
        // The index has a frame of its own, so inside the body the names of the enclosing block
        // are one hop further away.
        Frame loop;
        loop.parent = &frame;
        loop.slots.resize(1);
        // REVERSE changes the start and the direction, not the bounds: 1 .. 3 runs 3, 2, 1. With
        // low above high no round runs either way.
        for (std::int64_t i = statement.reverse ? high : low; statement.reverse ? i >= low : i <= high;
             i += statement.reverse ? -1 : 1) {
            step();
            loop.slots[0].value = Value::ofInteger(i);
            Flow flow = executeStatements(statement.body, loop);
            if (!loopGoesOn(statement, flow))
                return flow;
        }
        return Flow::Normal;
    }

    Flow executeForCursor(Stmt& statement, Frame& frame)
    {
        // A query written in the loop itself uses this state; a declared cursor uses the one in
        // its slot, so its attributes can be read while the loop runs.
        CursorState own;
        CursorState* cursor = &own;
        if (statement.sql) {
            SiteStatement stmt(db_, *statement.sql);
            bindSite(*statement.sql, stmt.handle(), frame);
            stmt.moveTo(own);
            own.open = true;
        } else {
            cursor = slotOf(frame, statement.cursor).cursor.get();
            open(statement, frame, *cursor);
        }
        // Closes the cursor on every way out: last row, EXIT, RETURN or exception. For the loop's
        // own query, the destructor of own then finds nothing left to release.
        struct Close {
            CursorState& cursor;
            ~Close() { cursor.release(); }
        } close{*cursor};
        Frame loop;
        loop.parent = &frame;
        loop.slots.resize(1);
        Slot& record = loop.slots[0];
        // The record takes its shape from the columns of the statement, not from a declared type.
        const std::size_t columns = static_cast<std::size_t>(sqlite3_column_count(cursor->stmt));
        record.fields.assign(columns, Value());
        for (;;) {
            // Charged before the fetch, so a query of three rows costs four steps besides those of
            // the body.
            step();
            if (!fetchRow(*cursor))
                break;
            for (std::size_t column = 0; column < columns; ++column)
                record.fields[column] = values::column(cursor->stmt, static_cast<int>(column));
            Flow flow = executeStatements(statement.body, loop);
            if (!loopGoesOn(statement, flow))
                return flow;
        }
        return Flow::Normal;
    }

    // Cursors -----------------------------------------------------------------------------------

    void open(Stmt& statement, Frame& frame, CursorState& cursor)
    {
        if (cursor.open)
            throw OraError(code::kCursorAlreadyOpen);
        Declaration& declaration = *statement.cursorDeclaration;
        Frame parameters;
        // The parameters live in a frame under the block that declares the cursor, so the names in
        // its query resolve from the declaration and not from the place of the OPEN.
        parameters.parent = &frameAt(frame, statement.cursor.hops);
        parameters.slots.resize(declaration.parameterDeclarations.size());
        for (std::size_t i = 0; i < declaration.parameterDeclarations.size(); ++i) {
            const Declaration& parameter = *declaration.parameterDeclarations[i];
            Value value;
            // A given argument is evaluated in the frame of the OPEN. A default belongs to the
            // declaration and is evaluated in the parameter frame, where the parameters before it
            // are already filled.
            if (i < statement.args.size())
                value = evaluate(*statement.args[i], frame);
            else if (declaration.parameters[i].defaultValue)
                value = evaluate(*declaration.parameters[i].defaultValue, parameters);
            else
                throw OraError(code::kValueError);
            parameters.slots[i].value = values::assign(value, parameter.resolved);
        }
        SiteStatement stmt(db_, *declaration.query);
        // Bind values are taken at OPEN, so later changes to the variables do not reach the
        // running query, and the parameter frame may go away.
        bindSite(*declaration.query, stmt.handle(), parameters);
        stmt.moveTo(cursor);
        cursor.open = true;
        // The state may come from an earlier OPEN, whose values release has kept.
        cursor.fetched = false;
        cursor.found = false;
        cursor.rowCount = 0;
    }

    bool fetchRow(CursorState& cursor)
    {
        const int rc = sqlite3_step(cursor.stmt);
        // Set before the result is examined, so %FOUND is no longer NULL even after a fetch that
        // finds no row.
        cursor.fetched = true;
        if (rc == SQLITE_ROW) {
            cursor.found = true;
            ++cursor.rowCount;
            return true;
        }
        if (rc == SQLITE_DONE) {
            cursor.found = false;
            return false;
        }
        throw SqliteErrors::toOracle(db_, rc, nullptr);
    }

    void fetch(Stmt& statement, Frame& frame)
    {
        CursorState& cursor = *slotOf(frame, statement.cursor).cursor;
        if (!cursor.open)
            throw OraError(ora::kInvalidCursor);
        // Stepping a finished SQLite statement would start the query over from its first row.
        if (cursor.fetched && !cursor.found)
            return; // past the last row the targets keep their values
        if (!fetchRow(cursor))
            return;
        storeRow(statement.targets, cursor.stmt, frame);
    }

    /// The current row of a statement into the targets: one record, or one target per column.
    void storeRow(const std::vector<ExprPtr>& targets, sqlite3_stmt* stmt, Frame& frame)
    {
        const int columns = sqlite3_column_count(stmt);
        if (targets.size() == 1 && targets[0]->op == "RECORD") {
            Slot& slot = slotOf(frame, targets[0]->slot);
            // The counts are compared before anything is written, here and for the list below, so
            // a mismatch leaves the targets untouched.
            if (slot.fields.size() != static_cast<std::size_t>(columns))
                throw OraError(6504);
            for (int column = 0; column < columns; ++column)
                slot.fields[static_cast<std::size_t>(column)] = values::column(stmt, column);
            return;
        }
        if (targets.size() != static_cast<std::size_t>(columns))
            throw OraError(6504);
        // Each column goes through store, which converts it to the target's type and checks NOT
        // NULL. If a later column fails, the targets before it already hold their new values.
        for (int column = 0; column < columns; ++column)
            store(*targets[static_cast<std::size_t>(column)], values::column(stmt, column), frame);
    }

    // SQL ---------------------------------------------------------------------------------------

    void bindSite(SqlSite& site, sqlite3_stmt* stmt, Frame& frame)
    {
        // binds and bindNumbers run in parallel: expression i goes to the SQLite parameter
        // bindNumbers[i]. Evaluating a bind may call a function that reaches this same site, which
        // is why the statement is taken before the binds are evaluated.
        for (std::size_t i = 0; i < site.binds.size(); ++i)
            values::bind(stmt, site.bindNumbers[i], evaluate(*site.binds[i], frame));
    }

    void executeSql(Stmt& statement, Frame& frame)
    {
        SqlSite& site = *statement.sql;
        const auto kind = static_cast<StatementKind>(site.statementKind);
        switch (kind) {
        case StatementKind::Commit:
            session_.commit();
            // The savepoint vanishes with the transaction; clearing the flag keeps undo and run
            // from naming one that is gone.
            transactionEnded();
            return;
        case StatementKind::Rollback:
            session_.rollback();
            transactionEnded();
            return;
        case StatementKind::Query: {
            SiteStatement stmt(db_, site);
            bindSite(site, stmt.handle(), frame);
            selectInto(stmt.handle(), statement.targets, frame);
            return;
        }
        case StatementKind::Insert:
        case StatementKind::Update:
        case StatementKind::Delete: {
            SiteStatement stmt(db_, site);
            // The binds come before beforeWrite because a function called in one of them may
            // commit, which would end a savepoint opened earlier.
            bindSite(site, stmt.handle(), frame);
            beforeWrite();
            const int rc = sqlite3_step(stmt.handle());
            if (rc != SQLITE_DONE && rc != SQLITE_ROW)
                throw SqliteErrors::toOracle(db_, rc, nullptr);
            // Read directly after the step, since the next write on the connection replaces the
            // count. A failed statement does not get here and leaves the previous SQL%ROWCOUNT.
            setImplicit(sqlite3_changes64(db_));
            return;
        }
        default: {
            // SET TRANSACTION and the other statements the cursor carries out as they stand.
            Cursor cursor(sessionPointer_);
            cursor.parse(site.text, false);
            cursor.execute();
            transactionEnded();
            return;
        }
        }
    }

    void setImplicit(std::int64_t rows)
    {
        // Until this is set the attributes of the implicit cursor are NULL.
        implicitUsed_ = true;
        implicitRows_ = rows;
    }

    void selectInto(sqlite3_stmt* stmt, const std::vector<ExprPtr>& targets, Frame& frame)
    {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            setImplicit(0);
            throw OraError(ora::kNoDataFound);
        }
        if (rc != SQLITE_ROW)
            throw SqliteErrors::toOracle(db_, rc, nullptr);
        // The row has to be stored before the second step, because stepping ends the current row
        // and its columns.
        storeRow(targets, stmt, frame);
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            // Two stands for more than one; the remaining rows are not counted.
            setImplicit(2);
            throw OraError(code::kTooManyRows);
        }
        if (rc != SQLITE_DONE)
            throw SqliteErrors::toOracle(db_, rc, nullptr);
        setImplicit(1);
    }

    /// A statement of a text run whole: DDL and the statements without rows go through a cursor of the session.
    void runThroughCursor(const std::string& text)
    {
        Cursor cursor(sessionPointer_);
        cursor.parse(text, false);
        cursor.execute();
        if (cursor.functionCode() != 34)
            transactionEnded();
        setImplicit(cursor.rowsProcessed());
    }

    void executeImmediate(Stmt& statement, Frame& frame)
    {
        const std::string text = values::toText(evaluate(*statement.value, frame));
        if (text.empty())
            throw OraError(ora::kInvalidSqlStatement);
        std::vector<Value> arguments;
        // Arguments are evaluated in USING order before the text is translated, so an error in one
        // of them comes ahead of an error in the SQL.
        for (auto& arg : statement.args)
            arguments.push_back(evaluate(*arg, frame));
        Translation translation;
        // A block is not SQL and bypasses the translator; its text goes whole to runThroughCursor.
        const bool block = PlsqlParser::isBlock(text);
        if (!block)
            translation = session_.translate(text);
        const bool rows =
            !block && (translation.kind == StatementKind::Query || translation.kind == StatementKind::Insert ||
                       translation.kind == StatementKind::Update || translation.kind == StatementKind::Delete);
        if (!rows) {
            // Statements outside the four kinds above have no row to store, so INTO is refused
            // before they run.
            if (!statement.targets.empty())
                throw OraError(ora::kInvalidSqlStatement);
            runThroughCursor(text);
            return;
        }
        sqlite3_stmt* raw = nullptr;
        int rc =
            sqlite3_prepare_v2(db_, translation.sql.data(), static_cast<int>(translation.sql.size()), &raw, nullptr);
        // The wrapper takes the statement before rc is tested, so each exit below, thrown errors
        // included, finalizes it.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
        if (rc != SQLITE_OK)
            throw SqliteErrors::toOracle(db_, rc, &translation);
        std::vector<int> numbers;
        for (const auto& [name, number] : translation.binds)
            numbers.push_back(number);
        // USING arguments are matched by position: binds numbered 1 and 3 take the first and the
        // second argument. Sorting makes this independent of the order in which the translator
        // lists them.
        std::sort(numbers.begin(), numbers.end());
        // The counts must be equal, as the loop below indexes both lists with the same i.
        if (numbers.size() > arguments.size())
            throw OraError(ora::kNotAllVariablesBound);
        if (numbers.size() < arguments.size())
            throw OraError(1006);
        for (std::size_t i = 0; i < numbers.size(); ++i)
            values::bind(stmt.get(), numbers[i], arguments[i]);
        if (translation.kind == StatementKind::Query) {
            if (statement.targets.empty()) {
                // A query without INTO is only parsed and run, as on the server.
                return;
            }
            selectInto(stmt.get(), statement.targets, frame);
            return;
        }
        if (!statement.targets.empty())
            throw OraError(ora::kInvalidSqlStatement);
        // Called after the arguments and INTO are checked, so a refused statement opens no
        // savepoint.
        beforeWrite();
        rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw SqliteErrors::toOracle(db_, rc, &translation);
        setImplicit(sqlite3_changes64(db_));
    }

    // Assignments -------------------------------------------------------------------------------

    /// The declared type of a variable or field target, from its frame's block.
    void store(const Expr& target, const Value& value, Frame& frame)
    {
        Slot& slot = slotOf(frame, target.slot);
        const TypeSpec& type = *target.targetType;
        if (target.kind == Expr::Kind::Field) {
            slot.fields[static_cast<std::size_t>(target.field)] = values::assign(value, type);
            return;
        }
        // Tested before the slot is written, so the old value stays when the check fails.
        if (target.notNull && value.isNull())
            throw OraError(code::kValueError);
        slot.value = values::assign(value, type);
    }

    void assignTo(const Expr& target, const Expr& source, Frame& frame)
    {
        if (target.op == "RECORD") {
            if (source.op != "RECORD")
                throw OraError(code::kValueError);
            // The copy is complete before the target is touched, so assigning a record to itself
            // works. Fields are matched by position, and only their number is compared.
            std::vector<Value> fields = slotOf(frame, source.slot).fields;
            Slot& slot = slotOf(frame, target.slot);
            if (fields.size() != slot.fields.size())
                throw OraError(6504);
            slot.fields = std::move(fields);
            return;
        }
        store(target, evaluate(source, frame), frame);
    }

    // Expressions -------------------------------------------------------------------------------

    Value evaluate(const Expr& expr, Frame& frame)
    {
        switch (expr.kind) {
        case Expr::Kind::Literal:
            return expr.literal;
        case Expr::Kind::Variable:
            // A record has no single value. assignTo and call, which accept records, read the
            // fields directly instead of evaluating.
            if (expr.op == "RECORD")
                throw OraError(code::kValueError);
            return slotOf(frame, expr.slot).value;
        case Expr::Kind::Field:
            return slotOf(frame, expr.slot).fields[static_cast<std::size_t>(expr.field)];
        case Expr::Kind::Call:
            return call(expr, frame);
        case Expr::Kind::Builtin:
            return builtin(expr, frame);
        case Expr::Kind::SqlCall: {
            SiteStatement stmt(db_, *expr.sql);
            bindSite(*expr.sql, stmt.handle(), frame);
            const int rc = sqlite3_step(stmt.handle());
            if (rc != SQLITE_ROW)
                throw SqliteErrors::toOracle(db_, rc, nullptr);
            // The result is read while stmt is alive, because its destructor resets the statement
            // and ends the row.
            return values::column(stmt.handle(), 0);
        }
        case Expr::Kind::Unary: {
            const Value operand = evaluate(*expr.args[0], frame);
            // NOT of NULL is NULL; any other operand has to be Boolean, or truth raises.
            if (expr.op == "NOT")
                return operand.isNull() ? Value() : Value::ofBoolean(!truth(operand));
            if (expr.op == "-")
                return values::negate(operand);
            return values::toNumber(operand);
        }
        case Expr::Kind::Binary:
            return binary(expr, frame);
        case Expr::Kind::IsNull: {
            const bool isNull = evaluate(*expr.args[0], frame).isNull();
            return Value::ofBoolean(expr.negated ? !isNull : isNull);
        }
        case Expr::Kind::Like:
            return like(expr, frame);
        case Expr::Kind::Between: {
            const Value value = evaluate(*expr.args[0], frame);
            const Value low = evaluate(*expr.args[1], frame);
            const Value high = evaluate(*expr.args[2], frame);
            // The two comparisons are joined by a three-valued AND: 5 BETWEEN 10 AND NULL is FALSE
            // because one side already fails, while 15 BETWEEN 10 AND NULL is NULL. NOT turns the
            // first into TRUE and leaves the second NULL.
            const Value above = compareOp(">=", value, low);
            const Value below = compareOp("<=", value, high);
            return negateIf(expr.negated, logical("AND", above, below));
        }
        case Expr::Kind::In: {
            const Value value = evaluate(*expr.args[0], frame);
            Value result = Value::ofBoolean(false);
            for (std::size_t i = 1; i < expr.args.size(); ++i) {
                // Starting from FALSE, one comparison per item is joined by OR, so 1 IN (2, NULL)
                // gives NULL, and so does NOT IN. A match ends the loop, and later items are not
                // evaluated.
                result = logical("OR", result, compareOp("=", value, evaluate(*expr.args[i], frame)));
                if (result.isTrue())
                    break;
            }
            return negateIf(expr.negated, result);
        }
        case Expr::Kind::Case:
            return caseValue(expr, frame);
        case Expr::Kind::Attribute:
            return attribute(expr, frame);
        case Expr::Kind::Name:
            break;
        }
        // A Name that was not resolved before the run ends here.
        throw OraError(code::kProgramError);
    }

    static bool truth(const Value& value)
    {
        // Guards the boolean member against values of another kind. Callers test for NULL first.
        if (value.kind != Value::Kind::Boolean)
            throw OraError(code::kValueError);
        return value.boolean;
    }

    static Value negateIf(bool negated, const Value& value)
    {
        if (!negated || value.isNull())
            return value;
        return Value::ofBoolean(!value.boolean);
    }

    static Value logical(const std::string& op, const Value& left, const Value& right)
    {
        // Three-valued: FALSE decides AND, TRUE decides OR, else NULL stays unknown.
        if (op == "AND") {
            if (left.isFalse() || right.isFalse())
                return Value::ofBoolean(false);
            if (left.isNull() || right.isNull())
                return {};
            return Value::ofBoolean(truth(left) && truth(right));
        }
        if (left.isTrue() || right.isTrue())
            return Value::ofBoolean(true);
        if (left.isNull() || right.isNull())
            return {};
        return Value::ofBoolean(truth(left) || truth(right));
    }

    static Value compareOp(const std::string& op, const Value& left, const Value& right)
    {
        // This holds for "=" and "<>" too: NULL = NULL is NULL, not TRUE.
        if (left.isNull() || right.isNull())
            return {};
        // One call serves the six operators, which read only the sign of the result; the last
        // return is that of ">=".
        const int order = values::compare(left, right);
        if (op == "=")
            return Value::ofBoolean(order == 0);
        if (op == "<>")
            return Value::ofBoolean(order != 0);
        if (op == "<")
            return Value::ofBoolean(order < 0);
        if (op == ">")
            return Value::ofBoolean(order > 0);
        if (op == "<=")
            return Value::ofBoolean(order <= 0);
        return Value::ofBoolean(order >= 0);
    }

    Value binary(const Expr& expr, Frame& frame)
    {
        const std::string& op = expr.op;
        if (op == "AND" || op == "OR") {
            // Short-circuit as PL/SQL does.
            const Value left = evaluate(*expr.args[0], frame);
            // The left side decides alone, so the right one is not evaluated and cannot fail: x <>
            // 0 AND 10 / x > 1 is FALSE for x = 0 without a division.
            if (op == "AND" && left.isFalse())
                return left;
            if (op == "OR" && left.isTrue())
                return left;
            // Called for its type check: a left side that is not Boolean raises before the right
            // side runs. A NULL left side still needs the right one, as NULL AND FALSE is FALSE.
            if (!left.isNull())
                truth(left);
            return logical(op, left, evaluate(*expr.args[1], frame));
        }
        const Value left = evaluate(*expr.args[0], frame);
        const Value right = evaluate(*expr.args[1], frame);
        if (op == "+")
            return values::add(left, right);
        if (op == "-")
            return values::subtract(left, right);
        if (op == "*")
            return values::multiply(left, right);
        if (op == "/")
            return values::divide(left, right);
        if (op == "**")
            return values::power(left, right);
        if (op == "||")
            return values::concat(left, right);
        return compareOp(op, left, right);
    }

    Value like(const Expr& expr, Frame& frame)
    {
        const Value value = evaluate(*expr.args[0], frame);
        const Value pattern = evaluate(*expr.args[1], frame);
        Value escape;
        if (expr.args.size() > 2)
            escape = evaluate(*expr.args[2], frame);
        // A third argument means that ESCAPE was written. Without it escape is NULL as well, and
        // that must not make the result NULL.
        if (value.isNull() || pattern.isNull() || (expr.args.size() > 2 && escape.isNull()))
            return {};
        const std::string text = values::toText(value);
        const std::string mask = values::toText(pattern);
        // To matches, '\0' means that there is no escape; of a longer text only the first
        // character is used.
        const char escapeChar = expr.args.size() > 2 ? values::toText(escape)[0] : '\0';
        return negateIf(expr.negated, Value::ofBoolean(matches(text, 0, mask, 0, escapeChar)));
    }

    /// LIKE with % and _, iterative over the pattern's last % so that it takes linear space.
    static bool matches(const std::string& text, std::size_t t, const std::string& mask, std::size_t m, char escape)
    {
        // These remember the last % and the text position its match reaches. On a mismatch the %
        // takes one more character and matching resumes behind it. For "abcbd" and "a%bd", the
        // first b fits but c does not fit d, so the % grows until it covers "bc", and then "bd"
        // fits.
        std::size_t starText = std::string::npos;
        std::size_t starMask = std::string::npos;
        while (t < text.size()) {
            // Tested before % and _, so an escaped wildcard is compared as a plain character: with
            // escape !, the mask "10!%" fits only "10%". A mismatch falls through to the retry
            // below. An escape at the very end of the mask has nothing to protect and is not
            // treated as one.
            if (m < mask.size() && escape != '\0' && mask[m] == escape && m + 1 < mask.size()) {
                if (text[t] == mask[m + 1]) {
                    ++t;
                    m += 2;
                    continue;
                }
            } else if (m < mask.size() && mask[m] == '%') {
                starMask = m++;
                starText = t;
                continue;
            } else if (m < mask.size() && (mask[m] == '_' || mask[m] == text[t])) {
                ++t;
                ++m;
                continue;
            }
            // Without an earlier % there is no other way to align the mask.
            if (starMask == std::string::npos)
                return false;
            m = starMask + 1;
            t = ++starText;
        }
        // The text is used up. Leftover % signs match the empty rest; any other leftover means no
        // match.
        while (m < mask.size() && mask[m] == '%')
            ++m;
        return m == mask.size();
    }

    Value caseValue(const Expr& expr, Frame& frame)
    {
        std::size_t at = 0;
        Value selector;
        if (expr.hasSelector)
            selector = evaluate(*expr.args[at++], frame);
        // args holds the optional selector, then WHEN and THEN in pairs, then the optional ELSE. A
        // selector, two pairs and an ELSE make 6: end is 5, the pairs start at 1 and 3, and at 5
        // the loop stops.
        const std::size_t end = expr.args.size() - (expr.hasElse ? 1 : 0);
        for (; at + 2 <= end; at += 2) {
            const Value when = evaluate(*expr.args[at], frame);
            const bool hit = expr.hasSelector
                                 ? (!selector.isNull() && !when.isNull() && values::compare(selector, when) == 0)
                                 : when.isTrue();
            // Only the chosen result is evaluated, so an error in another branch does not show.
            if (hit)
                return evaluate(*expr.args[at + 1], frame);
        }
        if (expr.hasElse)
            return evaluate(*expr.args.back(), frame);
        return {};
    }

    Value attribute(const Expr& expr, Frame& frame)
    {
        if (expr.implicitCursor) {
            if (expr.op == "ISOPEN")
                return Value::ofBoolean(false);
            if (!implicitUsed_)
                return expr.op == "ROWCOUNT" ? Value() : Value();
            if (expr.op == "ROWCOUNT")
                return Value::ofInteger(implicitRows_);
            // selectInto reports 0, 1 or 2 rows, so a query that failed with too many rows still
            // counts as found.
            const bool found = implicitRows_ > 0;
            return Value::ofBoolean(expr.op == "FOUND" ? found : !found);
        }
        const CursorState& cursor = *slotOf(frame, expr.slot).cursor;
        // ISOPEN is the one attribute a closed cursor answers; the others raise.
        if (expr.op == "ISOPEN")
            return Value::ofBoolean(cursor.open);
        if (!cursor.open)
            throw OraError(ora::kInvalidCursor);
        if (expr.op == "ROWCOUNT")
            return Value::ofInteger(cursor.rowCount);
        // Before the first fetch both FOUND and NOTFOUND are NULL, so EXIT WHEN c%NOTFOUND does
        // not leave a loop at that point.
        if (!cursor.fetched)
            return {};
        return Value::ofBoolean(expr.op == "FOUND" ? cursor.found : !cursor.found);
    }

    // Calls -------------------------------------------------------------------------------------

    Value call(const Expr& expr, Frame& frame)
    {
        Declaration& declared = *expr.callee;
        // A forward declaration points to its definition, whose body and parameters are the ones
        // used.
        Declaration& callee = declared.definition != nullptr ? *declared.definition : declared;
        if (state_.depth >= limits_.maxDepth)
            throw OraError(code::kStorageError);
        Block& body = *callee.body;
        Frame callFrame;
        // hops leads from the caller to the block that declares the subprogram, so the body sees
        // the variables around its declaration.
        callFrame.parent = &frameAt(frame, expr.slot.hops);
        callFrame.slots.resize(body.scope->slots.size());
        const std::vector<Parameter>& parameters = callee.parameters;
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const Declaration& parameter = *callee.parameterDeclarations[i];
            Slot& slot = callFrame.slots[i];
            initialise(slot, parameter.resolved);
            const Expr* argument = expr.args[i].get();
            if (parameter.resolved.base == BaseType::Record) {
                if (argument != nullptr && parameters[i].mode != ParamMode::Out)
                    slot.fields = slotOf(frame, argument->slot).fields;
                continue;
            }
            // A null argument means that the call left the parameter out. Its default is evaluated
            // in the new frame, where the parameters before it are already filled, while a given
            // argument is evaluated in the caller's frame. An OUT parameter ignores the argument's
            // value and starts as NULL.
            if (argument == nullptr)
                slot.value = values::assign(evaluate(*parameters[i].defaultValue, callFrame), parameter.resolved);
            else if (parameters[i].mode != ParamMode::Out)
                slot.value = values::assign(evaluate(*argument, frame), parameter.resolved);
        }
        // Raised after the arguments are evaluated, so calls nested in the argument list do not
        // add to the depth of this one.
        ++state_.depth;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{state_.depth};
        // returnValue_ is shared by the calls of a run. It is saved after the arguments, whose own
        // calls use it too, and emptied so that an earlier result cannot pass for this one.
        const Value outerReturn = returnValue_;
        returnValue_ = Value();
        Flow flow = Flow::Normal;
        try {
            flow = executeBlock(body, frame, &callFrame);
        } catch (PlsqlException& raised) {
            raised.addLine(expr.position.line);
            throw;
        }
        Value result = returnValue_;
        returnValue_ = outerReturn;
        // A function that runs off its end has no result. The error is raised after the body has
        // ended, out of reach of its handlers, and both lines are added here: the end of the body
        // and the call.
        if (callee.isFunction && flow != Flow::Return) {
            PlsqlException raised(code::kNoReturn, errorText(code::kNoReturn));
            raised.addLine(body.end.line);
            raised.addLine(expr.position.line);
            throw raised;
        }
        // OUT and IN OUT values are copied back only after a normal end, so an exception in the
        // body leaves the caller's arguments as they were.
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].mode == ParamMode::In)
                continue;
            const Expr& target = *expr.args[i];
            if (target.op == "RECORD")
                slotOf(frame, target.slot).fields = callFrame.slots[i].fields;
            else
                store(target, callFrame.slots[i].value, frame);
        }
        if (callee.isFunction)
            return values::assign(result, callee.resolvedReturn);
        return {};
    }

    Value builtin(const Expr& expr, Frame& frame)
    {
        // Arguments are evaluated on demand, so one that is only written to, as in GetLine, is not
        // read first.
        const auto argument = [&](std::size_t i) { return evaluate(*expr.args[i], frame); };
        switch (static_cast<Builtin>(expr.builtin)) {
        case Builtin::SqlCode:
            // The innermost running handler counts; outside of one the result is 0.
            return Value::ofInteger(handling_.empty() ? 0 : handling_.back()->sqlCode());
        case Builtin::SqlErrm: {
            if (expr.args.empty()) {
                if (handling_.empty())
                    return Value::ofText("ORA-0000: normal, successful completion");
                return Value::ofText(handling_.back()->message());
            }
            const Value number = argument(0);
            if (number.isNull())
                return {};
            const auto code = static_cast<std::int64_t>(values::toDouble(number));
            // The number follows the signs of SQLCODE: errors are negative, so -6502 gives the
            // text of 6502, while 100 is no data found and other positive numbers get the
            // user-defined text.
            if (code == 0)
                return Value::ofText("ORA-0000: normal, successful completion");
            if (code == 100)
                return Value::ofText(errorText(ora::kNoDataFound));
            if (code > 0)
                return Value::ofText("User-Defined Exception");
            // Only the first eleven characters are kept, the length of a prefix such as
            // "ORA-20001: ".
            if (code <= -20000 && code >= -20999)
                return Value::ofText(errorText(static_cast<int>(-code)).substr(0, 11));
            return Value::ofText(errorText(static_cast<int>(-code)));
        }
        case Builtin::RaiseApplicationError: {
            const Value number = argument(0);
            const Value message = argument(1);
            // NULL becomes 0, which lies outside -20999 to -20000 and so raises like any other
            // number out of range.
            const std::int64_t code = number.isNull() ? 0 : static_cast<std::int64_t>(values::toDouble(number));
            if (code > -20000 || code < -20999)
                throw OraError(code::kApplicationErrorRange, std::to_string(code));
            std::string text = values::toText(message);
            if (text.size() > 2048)
                text.resize(2048);
            char prefix[16];
            std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", static_cast<int>(-code));
            // The code turns positive, so -20001 is raised as 20001. No declaration is attached,
            // so a handler finds it by its code or through OTHERS.
            throw PlsqlException(static_cast<int>(-code), prefix + text);
        }
        case Builtin::PutLine:
            state_.put(values::toText(argument(0)));
            state_.newLine();
            return {};
        case Builtin::Put:
            state_.put(values::toText(argument(0)));
            return {};
        case Builtin::NewLine:
            state_.newLine();
            return {};
        case Builtin::OutputEnable:
            state_.enableOutput(true);
            return {};
        case Builtin::OutputDisable:
            state_.enableOutput(false);
            return {};
        case Builtin::GetLine: {
            std::string line;
            const bool got = state_.takeLine(line);
            // Status 0 means that a line was taken and 1 that there was none, in which case the
            // line argument becomes NULL.
            store(*expr.args[0], got ? Value::ofText(line) : Value(), frame);
            store(*expr.args[1], Value::ofInteger(got ? 0 : 1), frame);
            return {};
        }
        case Builtin::SqlOpenCursor:
            return Value::ofInteger(state_.openCursor());
        case Builtin::SqlNative:
            return Value::ofInteger(1);
        case Builtin::SqlV6:
            return Value::ofInteger(0);
        case Builtin::SqlV7:
            return Value::ofInteger(2);
        case Builtin::SqlIsOpen: {
            const Value id = argument(0);
            return Value::ofBoolean(!id.isNull() && state_.cursor(static_cast<int>(values::toDouble(id))) != nullptr);
        }
        case Builtin::SqlParse:
            dynamicParse(dynamicCursor(argument(0)), values::toText(argument(1)));
            return {};
        case Builtin::SqlExecute:
            return Value::ofInteger(dynamicExecute(dynamicCursor(argument(0))));
        case Builtin::SqlCloseCursor: {
            const Value id = argument(0);
            if (!id.isNull())
                state_.closeCursor(static_cast<int>(values::toDouble(id)));
            // The argument must be a variable, as it is set to NULL even when there was nothing to
            // close.
            store(*expr.args[0], Value(), frame);
            return {};
        }
        case Builtin::None:
            break;
        }
        throw OraError(code::kProgramError);
    }

    PlsqlSessionState::DynamicCursor& dynamicCursor(const Value& id)
    {
        PlsqlSessionState::DynamicCursor* cursor =
            id.isNull() ? nullptr : state_.cursor(static_cast<int>(values::toDouble(id)));
        if (cursor == nullptr)
            throw OraError(29471);
        return *cursor;
    }

    void dynamicParse(PlsqlSessionState::DynamicCursor& cursor, const std::string& text)
    {
        // The old statement goes before the new text is looked at, so a text that does not
        // translate or prepare leaves a cursor that dynamicExecute refuses.
        if (cursor.stmt != nullptr)
            sqlite3_finalize(cursor.stmt);
        cursor.stmt = nullptr;
        cursor.executedAtParse = false;
        const bool block = PlsqlParser::isBlock(text);
        Translation translation;
        if (!block)
            translation = session_.translate(text);
        cursor.kind = static_cast<int>(translation.kind);
        if (block || translation.kind == StatementKind::Ddl) {
            // DDL runs when it is parsed, as on the server.
            runThroughCursor(text);
            // Keeps a following dynamicExecute from running the same work twice.
            cursor.executedAtParse = true;
            return;
        }
        cursor.sqliteText = translation.sql;
        const int rc = sqlite3_prepare_v2(db_, translation.sql.data(), static_cast<int>(translation.sql.size()),
                                          &cursor.stmt, nullptr);
        if (rc != SQLITE_OK) {
            // Built before the finalize, as in SiteStatement, while the connection still holds
            // this error.
            const OraError error = SqliteErrors::toOracle(db_, rc, &translation);
            sqlite3_finalize(cursor.stmt);
            cursor.stmt = nullptr;
            throw error;
        }
        if (!translation.binds.empty())
            throw OraError(ora::kNotAllVariablesBound);
    }

    std::int64_t dynamicExecute(PlsqlSessionState::DynamicCursor& cursor)
    {
        if (cursor.executedAtParse)
            return 0;
        if (cursor.stmt == nullptr)
            throw OraError(ora::kNoStatementParsed);
        const auto kind = static_cast<StatementKind>(cursor.kind);
        // A statement that ran before starts over from the beginning.
        sqlite3_reset(cursor.stmt);
        // A query is not stepped here and reports 0.
        if (kind == StatementKind::Query)
            return 0;
        if (kind == StatementKind::Insert || kind == StatementKind::Update || kind == StatementKind::Delete)
            beforeWrite();
        const int rc = sqlite3_step(cursor.stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw SqliteErrors::toOracle(db_, rc, nullptr);
        // The statement stays prepared for another execute, and resetting it ends its use of the
        // database until then.
        sqlite3_reset(cursor.stmt);
        return sqlite3_changes64(db_);
    }

    // Keeps the session alive; session_, db_ and state_ are taken from it and must stay declared
    // after it.
    std::shared_ptr<Session> sessionPointer_;
    Session& session_;
    sqlite3* db_;
    PlsqlLimits limits_;
    PlsqlSessionState& state_;
    std::uint64_t steps_ = 0;
    // True while a savepoint opened by this object stands.
    bool savepoint_ = false;
    // The exceptions whose handlers are running, innermost last. They are locals of executeBlock,
    // which pushes and pops them in pairs.
    std::vector<const PlsqlException*> handling_;
    std::string pendingLabel_;
    Value returnValue_;
    bool implicitUsed_ = false;
    std::int64_t implicitRows_ = 0;
};

PlsqlInterpreter::PlsqlInterpreter(std::shared_ptr<Session> session, const PlsqlLimits& limits)
    : impl_(std::make_unique<Impl>(std::move(session), limits))
{
}

// Defined where Impl is a complete type, which the unique_ptr needs to delete it.
PlsqlInterpreter::~PlsqlInterpreter() = default;

// The step count and the implicit cursor's values belong to the object, so a second run on it
// carries them on.
void PlsqlInterpreter::run(Block& block)
{
    impl_->run(block);
}

} // namespace oraemu::plsql
