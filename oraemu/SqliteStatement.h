// A prepared SQLite statement that finalizes itself.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace oraemu {

class SqliteStatement {
public:
    /// Prepares the text; raises OraError 600 with SQLite's message when it does not prepare.
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bind(int index, long long value);
    /// True while there is a row; raises OraError 600 on an error.
    bool step();
    /// Ready to run again, its binds cleared: a statement run often is prepared once.
    SqliteStatement& reset();
    std::string text(int column) const;
    long long integer(int column) const;
    bool isNull(int column) const;
    sqlite3_stmt* handle() const noexcept { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

/// Runs statements without results; raises OraError 600 with SQLite's message on failure.
void execSql(sqlite3* db, const std::string& sql);

} // namespace oraemu
