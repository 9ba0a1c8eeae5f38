// What the PL/SQL packages keep for a session between blocks: the dbms_output buffer and the dbms_sql cursors.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>

struct sqlite3_stmt;

namespace oraemu::plsql {

class PlsqlSessionState {
public:
    /// The most a dbms_output buffer holds, as the server's default limit.
    static constexpr std::size_t kOutputLimit = 1000000;

    PlsqlSessionState() = default;
    ~PlsqlSessionState();
    PlsqlSessionState(const PlsqlSessionState&) = delete;
    PlsqlSessionState& operator=(const PlsqlSessionState&) = delete;

    // dbms_output: lines are kept while enabled (the default); OraError 20000 (ORU-10027) past the limit.
    void enableOutput(bool on);
    void put(const std::string& text);
    void newLine();
    /// Takes the first complete line; false when there is none.
    bool takeLine(std::string& line);

    /// Blocks and calls running on the session, dynamic blocks within blocks included.
    int depth = 0;

    /// A dbms_sql cursor: its statement once parsed.
    struct DynamicCursor {
        std::string sqliteText;
        int kind = 0; ///< StatementKind
        sqlite3_stmt* stmt = nullptr;
        bool executedAtParse = false;
    };
    int openCursor();
    /// nullptr for a number that names no open cursor.
    DynamicCursor* cursor(int id);
    void closeCursor(int id);

private:
    bool outputEnabled_ = true;
    std::deque<std::string> lines_;
    std::string partial_;
    std::size_t bufferedBytes_ = 0;
    int nextCursor_ = 1;
    std::map<int, std::unique_ptr<DynamicCursor>> cursors_;
};

} // namespace oraemu::plsql
