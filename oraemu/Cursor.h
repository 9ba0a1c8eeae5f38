// One cursor of a session: a parsed statement with its binds, defines and fetch position.
#pragma once

#include "oraemu/CursorTypes.h"
#include "oraemu/OraError.h"
#include "oraemu/sql/Translation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace oraemu {

class Session;
namespace plsql {
class PlsqlProgram;
}

class Cursor {
public:
    explicit Cursor(std::shared_ptr<Session> session);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    Session& session() const noexcept { return *session_; }
    const std::shared_ptr<Session>& sessionPointer() const noexcept { return session_; }

    /// Translates and prepares; with deferred set, errors wait for the next describe, execute or fetch.
    void parse(std::string_view sql, bool deferred);
    /// Binds a placeholder by name ("OWNER" or "1", any case, with or without the colon). 1036 when unknown.
    void bind(std::string_view name, const BindSpec& spec);
    void execute();
    /// Fetches up to rows rows into the defines from index 0; raises 1403 after the last row (the rows
    /// fetched by this call are counted before).
    void fetch(int rows);
    void cancel();
    const ColumnInfo& describe(int position);
    void define(int position, const DefineSpec& spec);
    /// Bytes of a LONG or LONG RAW value of the current row from an offset (characters for the text of
    /// a single-byte database); returns the count written.
    std::uint32_t readLong(int position, unsigned char* buffer, std::int32_t size, int externalType,
                           std::int32_t offset);

    std::uint32_t rowsProcessed() const noexcept { return rowsProcessed_; }
    int functionCode() const noexcept { return translation_.functionCode; }
    /// The last execution was DDL that succeeded with compilation errors.
    bool compilationErrors() const noexcept { return compilationErrors_; }
    const std::string& sql() const noexcept { return sql_; }

private:
    void reset();
    void requireParsed() const;
    void prepare();
    void bindAll();
    /// For the statement recorder: the text and the bound values of this execution.
    void recordExecution() const;
    void executeStatement(const std::string& sql);
    /// DDL: its SQLite statements and its dictionary changes in one savepoint.
    void executeDdl();
    [[noreturn]] void raiseSqlite(int rc) const;

    std::shared_ptr<Session> session_;
    std::string sql_;
    Translation translation_;
    bool parsed_ = false;
    std::optional<OraError> deferredError_;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<ColumnInfo> columns_;
    std::map<int, BindSpec> binds_;
    std::vector<std::optional<DefineSpec>> defines_;
    std::vector<std::optional<std::string>> longValues_;
    bool executed_ = false;
    bool endOfData_ = false;
    bool hasRow_ = false;
    std::uint32_t rowsProcessed_ = 0;
    bool compilationErrors_ = false;
    std::unique_ptr<plsql::PlsqlProgram> program_;
};

} // namespace oraemu
