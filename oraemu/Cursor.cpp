/*
 * Runs one statement from parse to the last fetch by mapping Oracle text onto a prepared SQLite
 * statement or a PL/SQL program. Parsing fixes the statement kind and, for a query, the column
 * list that sizes the define and LONG slots; execution then branches on that kind. A query's
 * execution only binds values, and its rows are stepped during the fetch, so parse, bind, execute
 * and fetch must come in that order. Binds and defines keep the caller's pointers, which have to
 * stay valid until the execution or fetch that uses them. SQLite failures are turned into Oracle
 * errors through the stored translation.
 */
#include "oraemu/Cursor.h"

#include "oraemu/BindReader.h"
#include "oraemu/ConstraintTriggers.h"
#include "oraemu/FetchWriter.h"
#include "oraemu/Session.h"
#include "oraemu/SqliteErrors.h"
#include "oraemu/SqliteStatement.h"
#include "oraemu/TestHooks.h"
#include "oraemu/dictionary/DictionaryBuilder.h"
#include "oraemu/plsql/PlsqlParser.h"
#include "oraemu/plsql/PlsqlProgram.h"
#include "oraemu/values/Utf8.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include <cstring>

namespace oraemu {

namespace {

/// The SQL function code of a PL/SQL block.
constexpr int kPlsqlFunctionCode = 34;

// Groups the kinds that parse() prepares at once along with queries; the remaining kinds never get
// a SQLite statement in stmt_.
bool isWrite(StatementKind kind)
{
    return kind == StatementKind::Insert || kind == StatementKind::Update || kind == StatementKind::Delete;
}

/// A select-list column: its name, and its type from the catalog, the declaration or the Oracle text.
ColumnInfo describeColumn(sqlite3_stmt* stmt, int index, const Translation& translation, Session& session,
                          std::vector<bool>& itemUsed)
{
    ColumnInfo column;
    const char* name = sqlite3_column_name(stmt, index);
    column.name = name != nullptr ? name : "";
    const SelectItem* item = nullptr;
    // An item is consumed once matched, so two columns with the same name take two different items
    // in select-list order: for "ID, ID" the first column gets item 0 and the second gets item 1.
    // Star items never match by name.
    for (std::size_t i = 0; i < translation.items.size(); ++i) {
        if (!itemUsed[i] && !translation.items[i].star && translation.items[i].name == column.name) {
            item = &translation.items[i];
            itemUsed[i] = true;
            break;
        }
    }
    // The sources are tried from most to least exact: the catalog through the matched item, the
    // catalog through SQLite's origin column, the declared type, then the type derived from the
    // Oracle text. Each step runs only while the type is still unset.
    Catalog& catalog = session.catalog();
    std::optional<OracleType> type;
    if (item != nullptr && !item->table.empty())
        type = catalog.columnType(item->table, item->column);
    const char* table = sqlite3_column_table_name(stmt, index);
    const char* origin = sqlite3_column_origin_name(stmt, index);
    if (!type && table != nullptr && origin != nullptr)
        type = catalog.columnType(table, origin);
    if (!type) {
        if (const char* declared = sqlite3_column_decltype(stmt, index))
            type = parseDeclaredType(declared, session.state().maxBytesPerChar);
    }
    if (!type && item != nullptr)
        type = item->type;
    // The last resort for an expression that nothing describes. A VARCHAR2 of size 0 with no
    // matching item is widened too, since it gives the caller no usable length.
    if (!type || (type->code == typecode::kVarchar2 && type->size == 0 && item == nullptr))
        type = OracleType::varchar2(4000);
    // SQLite names no table for an expression, so no NOT NULL column stands behind the value and
    // it has to be reported as nullable.
    if (table == nullptr)
        type->nullable = true;
    column.type = *type;
    return column;
}

} // namespace

Cursor::Cursor(std::shared_ptr<Session> session) : session_(std::move(session)) {}

// The body runs before the members are destroyed, so session_ still holds the session while the
// statement is finalized.
Cursor::~Cursor()
{
    reset();
}

// Finalizes the statement and clears everything derived from it, binds and defines included, so a
// new parse starts with none of them. The text and translation_ are left as they are.
void Cursor::reset()
{
    if (stmt_ != nullptr)
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    parsed_ = false;
    deferredError_.reset();
    columns_.clear();
    binds_.clear();
    defines_.clear();
    longValues_.clear();
    executed_ = false;
    compilationErrors_ = false;
    endOfData_ = false;
    hasRow_ = false;
    rowsProcessed_ = 0;
    program_.reset();
}

// The stored parse error is tested first because parsed_ is false in that case too, and the caller
// must see the real cause. It is thrown as a copy and raised again on each call until the next
// parse.
void Cursor::requireParsed() const
{
    if (deferredError_)
        throw *deferredError_;
    if (!parsed_)
        throw OraError(ora::kNoStatementParsed);
}

void Cursor::raiseSqlite(int rc) const
{
    throw SqliteErrors::toOracle(session_->db(), rc, &translation_);
}

void Cursor::prepare()
{
    const int rc =
        sqlite3_prepare_v3(session_->db(), translation_.sql.data(), static_cast<int>(translation_.sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        // The error is built while the connection still holds the state of the failed prepare,
        // before any further SQLite call. Finalizing a null statement does nothing.
        const OraError error = SqliteErrors::toOracle(session_->db(), rc, &translation_);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw error;
    }
}

// Drops the previous statement before anything can fail, so a failed parse never leaves the old
// one executable. Only an OraError can be deferred; other exceptions reach the caller even with
// deferred set.
void Cursor::parse(std::string_view sql, bool deferred)
{
    reset();
    sql_.assign(sql);
    try {
        if (auto error = TestHooks::instance().injected(sql_, InjectionPhase::Parse, 0))
            throw *error;
        // A block gets a program instead of a SQLite statement, so stmt_ stays null and the fresh
        // translation carries only the kind and function code.
        if (plsql::PlsqlParser::isBlock(sql_)) {
            translation_ = Translation();
            translation_.kind = StatementKind::PlsqlBlock;
            translation_.functionCode = kPlsqlFunctionCode;
            program_ = std::make_unique<plsql::PlsqlProgram>(sql_);
            parsed_ = true;
            return;
        }
        translation_ = session_->translate(sql_);
        // DDL is prepared when it runs, since it may name objects made by the statement before it.
        if (translation_.kind == StatementKind::Query || isWrite(translation_.kind))
            prepare();
        if (translation_.kind == StatementKind::Query) {
            const int count = sqlite3_column_count(stmt_);
            // Shared by all the describeColumn() calls, so an item taken by one column is not
            // offered to a later one.
            std::vector<bool> used(translation_.items.size(), false);
            for (int i = 0; i < count; ++i)
                columns_.push_back(describeColumn(stmt_, i, translation_, *session_, used));
            defines_.resize(columns_.size());
            longValues_.resize(columns_.size());
        }
        parsed_ = true;
    } catch (OraError& error) {
        if (!deferred)
            throw;
        deferredError_ = std::move(error);
    }
}

// An unsupported type is refused at once, even when a parse error is pending, while the name can
// only be checked after a successful parse. ":owner" is looked up as "OWNER" and stored under its
// placeholder number, so binding the same name again replaces the earlier spec.
void Cursor::bind(std::string_view name, const BindSpec& spec)
{
    if (!parsed_ && !deferredError_)
        throw OraError(ora::kNoStatementParsed);
    if (!name.empty() && name.front() == ':')
        name.remove_prefix(1);
    if (!BindReader::supports(spec.externalType))
        throw OraError(ora::kUnsupportedDatatype);
    if (deferredError_)
        return; // the parse error is reported by the execution
    const auto found = translation_.binds.find(utf8::toUpper(name));
    if (found == translation_.binds.end())
        throw OraError(ora::kIllegalVariable);
    binds_[found->second] = spec;
}

// Needs a statement that has been reset, as SQLite refuses to bind one that is being stepped. Old
// values are cleared first, and a placeholder without a spec raises an error rather than running
// as NULL.
void Cursor::bindAll()
{
    sqlite3_clear_bindings(stmt_);
    for (const auto& [name, number] : translation_.binds) {
        const auto found = binds_.find(number);
        if (found == binds_.end())
            throw OraError(ora::kNotAllVariablesBound);
        BindReader::bind(stmt_, number, found->second);
    }
}

// Runs before the statement itself, so an execution that then fails is recorded as well. Binds are
// listed by placeholder number, not in the name order of the map.
void Cursor::recordExecution() const
{
    RecordedStatement statement;
    statement.oracle = sql_;
    statement.sqlite = translation_.sql;
    // Each value is read back through a statement of its own, as SQLite holds it.
    std::vector<std::pair<int, std::string>> ordered;
    for (const auto& [name, number] : translation_.binds)
        ordered.emplace_back(number, name);
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [number, name] : ordered) {
        std::string value = "<unbound>";
        const auto found = binds_.find(number);
        if (found != binds_.end()) {
            try {
                SqliteStatement echo(session_->db(), "SELECT ?1");
                BindReader::bind(echo.handle(), 1, found->second);
                echo.step();
                value = echo.isNull(0) ? "<null>" : echo.text(0);
            } catch (const OraError&) {
                // A value that cannot be read must not stop the recording, so the error is
                // swallowed here and shown as a marker.
                value = "<invalid>";
            }
        }
        statement.binds.push_back(name + "=" + value);
    }
    TestHooks::instance().record(std::move(statement));
}

void Cursor::executeStatement(const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(session_->db(), sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        const OraError error = SqliteErrors::toOracle(session_->db(), rc, &translation_);
        sqlite3_finalize(stmt);
        throw error;
    }
    sqlite3_finalize(stmt);
}

void Cursor::executeDdl()
{
    session_->beginDdl();
    session_->runDdl(translation_);
    // Evaluated after runDdl(), so that a result the run leaves behind leftInvalid is seen; a null
    // pointer counts as no errors.
    compilationErrors_ =
        translation_.compilationErrors || (translation_.leftInvalid != nullptr && *translation_.leftInvalid);
}

// The results of the previous execution are cleared only after the parse check and any injected
// error. A kind other than a query leaves executed_ false, which makes a later fetch raise an
// out-of-sequence error.
void Cursor::execute()
{
    requireParsed();
    if (auto error = TestHooks::instance().injected(sql_, InjectionPhase::Execute, 0))
        throw *error;
    session_->state().markStatementTime();
    if (TestHooks::instance().recording())
        recordExecution();
    executed_ = false;
    endOfData_ = false;
    hasRow_ = false;
    rowsProcessed_ = 0;
    switch (translation_.kind) {
    case StatementKind::AlterSession:
        session_->applySettings(translation_.settings);
        return;
    case StatementKind::SetTransaction:
        session_->setTransaction(translation_.readOnlyTransaction);
        return;
    case StatementKind::Commit:
        session_->commit();
        return;
    case StatementKind::Rollback:
        session_->rollback();
        return;
    case StatementKind::Ddl:
        executeDdl();
        return;
    case StatementKind::PlsqlBlock:
        program_->run(session_);
        rowsProcessed_ = 1;
        return;
    case StatementKind::Insert:
    case StatementKind::Update:
    case StatementKind::Delete: {
        session_->beginWrite();
        sqlite3_reset(stmt_);
        bindAll();
        const int rc = sqlite3_step(stmt_);
        // Resetting right after the step ends the statement's hold on the database before
        // endStatement(); rc keeps the result of the step for the check below.
        sqlite3_reset(stmt_);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            raiseSqlite(rc);
        // SQLite counts only the rows changed directly by the statement, so rows touched by
        // triggers, such as cascaded deletes, are not included. It is read before endStatement(),
        // so no later statement can alter the count.
        rowsProcessed_ = static_cast<std::uint32_t>(sqlite3_changes(session_->db()));
        session_->endStatement();
        return;
    }
    // No row is stepped here: binding fixes the values, and fetch() does the reading, so an error
    // in evaluating a row appears there.
    case StatementKind::Query:
        sqlite3_reset(stmt_);
        bindAll();
        for (auto& value : longValues_)
            value.reset();
        executed_ = true;
        return;
    }
}

// With 3 rows left and 5 wanted, indexes 0 to 2 are written, rowsProcessed_ grows by 3 and then
// the no-data error is raised. With exactly 5 left the call returns normally, and the next one
// finds the end with no row fetched. A count below 1 is taken as 1.
void Cursor::fetch(int rows)
{
    requireParsed();
    if (translation_.kind != StatementKind::Query || !executed_)
        throw OraError(ora::kFetchOutOfSequence);
    // SQLite would start the query over if stepped again after its end, so the end is remembered
    // and reported from here.
    if (endOfData_)
        throw OraError(ora::kNoDataFound);
    const auto wanted = static_cast<std::size_t>(rows < 1 ? 1 : rows);
    std::size_t fetched = 0;
    while (fetched < wanted) {
        // Checked before each row, so a long array fetch can be interrupted between rows; those
        // already fetched stay counted.
        if (session_->breakRequested())
            throw OraError(ora::kUserCancel);
        if (auto error = TestHooks::instance().injected(sql_, InjectionPhase::Fetch, rowsProcessed_))
            throw *error;
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE) {
            endOfData_ = true;
            sqlite3_reset(stmt_);
            break;
        }
        if (rc != SQLITE_ROW) {
            // Built before the reset, while the connection still describes the failed step.
            const OraError error = SqliteErrors::toOracle(session_->db(), rc, &translation_);
            sqlite3_reset(stmt_);
            throw error;
        }
        for (std::size_t column = 0; column < columns_.size(); ++column) {
            sqlite3_value* value = sqlite3_column_value(stmt_, static_cast<int>(column));
            if (columns_[column].type.isLong()) {
                // The current row's LONG values stay readable piece by piece.
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, static_cast<int>(column)));
                const int length = sqlite3_column_bytes(stmt_, static_cast<int>(column));
                // An empty LONG is kept as no value, just like NULL, and readLong() then returns 0
                // bytes for it.
                if (bytes == nullptr || length == 0)
                    longValues_[column].reset();
                else
                    longValues_[column].emplace(bytes, static_cast<std::size_t>(length));
                // Reading the column as a blob may convert it and invalidate the earlier pointer,
                // so the value is obtained again before it is written.
                value = sqlite3_column_value(stmt_, static_cast<int>(column));
            }
            if (defines_[column])
                FetchWriter::write(value, columns_[column], *defines_[column], fetched, session_->state());
        }
        ++fetched;
        ++rowsProcessed_;
    }
    // Set before the error below, so the LONG values of the last row remain readable when a short
    // fetch ends with no data found.
    hasRow_ = fetched > 0;
    if (endOfData_ && fetched < wanted)
        throw OraError(ora::kNoDataFound);
}

// Keeps the parsed statement, its binds and its defines, so execute() can run it again without a
// new parse; until then a fetch is out of sequence.
void Cursor::cancel()
{
    if (stmt_ != nullptr)
        sqlite3_reset(stmt_);
    executed_ = false;
    endOfData_ = false;
}

// Positions start at 1. The columns are filled by parse(), so no execution is needed, and the
// returned reference is good until the next parse.
const ColumnInfo& Cursor::describe(int position)
{
    requireParsed();
    if (translation_.kind != StatementKind::Query || position < 1 ||
        static_cast<std::size_t>(position) > columns_.size())
        throw OraError(ora::kNotInSelectList);
    return columns_[static_cast<std::size_t>(position) - 1];
}

// The spec stays in force across executions until the next parse. Checking the buffer, width and
// type here means fetch() only meets specs that passed.
void Cursor::define(int position, const DefineSpec& spec)
{
    requireParsed();
    if (translation_.kind != StatementKind::Query || position < 1 ||
        static_cast<std::size_t>(position) > columns_.size())
        throw OraError(ora::kNotInSelectList);
    if (!FetchWriter::supports(spec.externalType) || spec.buffer == nullptr || spec.width < 0)
        throw OraError(ora::kUnsupportedDatatype);
    defines_[static_cast<std::size_t>(position) - 1] = spec;
}

std::uint32_t Cursor::readLong(int position, unsigned char* buffer, std::int32_t size, int externalType,
                               std::int32_t offset)
{
    requireParsed();
    if (translation_.kind != StatementKind::Query || position < 1 ||
        static_cast<std::size_t>(position) > columns_.size())
        throw OraError(ora::kNotInSelectList);
    if (!hasRow_)
        throw OraError(ora::kFetchOutOfSequence);
    const ColumnInfo& column = columns_[static_cast<std::size_t>(position) - 1];
    if (!column.type.isLong())
        throw OraError(ora::kInconsistentDatatypes);
    TestHooks::instance().recordLongOffset(offset);
    const auto& value = longValues_[static_cast<std::size_t>(position) - 1];
    if (!value || offset < 0 || size <= 0 || buffer == nullptr)
        return 0;
    const std::string_view bytes = *value;
    // A LONG requested as a raw type is treated as bytes, so its offset is not counted in
    // characters.
    const bool text =
        column.type.code == typecode::kLong && externalType != typecode::kLongRaw && externalType != typecode::kRaw;
    std::size_t start = 0;
    std::size_t count = 0;
    // For "añb", 4 bytes in UTF-8, offset 2 starts at byte 3 and yields "b". From offset 0 a size
    // of 2 yields only "a", because the two bytes of "ñ" would not fit whole.
    if (text && session_->state().singleByte()) {
        // A single-byte database counts its offsets in characters; whole characters are sent.
        start = utf8::offsetOfChar(bytes, static_cast<std::size_t>(offset));
        count = utf8::boundaryPrefix(bytes.substr(start), static_cast<std::size_t>(size));
    } else {
        // The start is clamped to the length, which keeps the subtraction below from wrapping: for
        // 10 bytes, offset 8 and size 5 give 2 bytes, and offset 12 gives 0.
        start = std::min(bytes.size(), static_cast<std::size_t>(offset));
        count = std::min(bytes.size() - start, static_cast<std::size_t>(size));
    }
    std::memcpy(buffer, bytes.data() + start, count);
    return static_cast<std::uint32_t>(count);
}

} // namespace oraemu
