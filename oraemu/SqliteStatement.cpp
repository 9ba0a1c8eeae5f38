/*
 * Wraps a prepared SQLite statement whose life is tied to the object. A caller binds values, calls
 * step() until it returns false, reads columns while a row is current, and calls reset() to run it
 * again. Failures to prepare or step become OraError with SQLite's message.
 */
#include "oraemu/SqliteStatement.h"

#include "oraemu/OraError.h"

#include <sqlite3.h>

namespace oraemu {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db)
{
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        // A throwing constructor runs no destructor, so the handle is released here, after the
        // message was copied.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw OraError(ora::kInternal, message);
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text)
{
    // Indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may
    // go away before step().
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, long long value)
{
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw OraError(ora::kInternal, sqlite3_errmsg(db_));
}

SqliteStatement& SqliteStatement::reset()
{
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bound values; they need this call of their own.
    sqlite3_clear_bindings(stmt_);
    return *this;
}

std::string SqliteStatement::text(int column) const
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The byte count keeps embedded NULs. NULL and empty text both return an empty string;
    // isNull() tells them apart and should be asked first, before a conversion.
    return bytes == nullptr ? std::string()
                            : std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

long long SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

void execSql(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw OraError(ora::kInternal, text);
    }
}

} // namespace oraemu
