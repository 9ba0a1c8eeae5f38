// Errors of PL/SQL: compilation errors as ORA-06550 and the exceptions a running block raises.
#pragma once

#include "oraemu/OraError.h"

#include <string>
#include <string_view>
#include <vector>

namespace oraemu::plsql {

struct Declaration;

/// ORA-06550 at a line and column with the PLS (or "PL/SQL: ORA-...") text that follows it; further located
/// lines ("PL/SQL: Statement ignored") may be appended with addLocated.
OraError compileError(int line, int column, std::string_view text, int offset = -1);
/// Appends "\nORA-06550: line L, column C:\n<text>" to a compilation error.
void addLocated(OraError& error, int line, int column, std::string_view text);

/// An exception raised while a block runs: an Oracle code with its message, or a user-defined exception, and
/// the lines it passed through (the ORA-06512 lines, innermost first).
class PlsqlException {
public:
    PlsqlException(int code, std::string message) : code_(code), message_(std::move(message)) {}
    static PlsqlException fromOraError(const OraError& error);
    static PlsqlException user(const Declaration* exception, int code, std::string message);

    /// The Oracle code (positive), 1 for a user-defined exception without a code.
    int code() const noexcept { return code_; }
    /// The declaration of a user-defined exception, nullptr for a predefined or numbered one.
    const Declaration* userException() const noexcept { return user_; }
    /// The first line of the error stack, "ORA-nnnnn: text".
    const std::string& message() const noexcept { return message_; }
    /// The SQLCODE: 100 for no data found, 1 for a user-defined exception, else the negated code.
    int sqlCode() const noexcept;

    bool located() const noexcept { return !lines_.empty(); }
    void addLine(int line) { lines_.push_back(line); }
    void clearLines() { lines_.clear(); }

    /// The whole stack as the server gives it for an unhandled exception.
    OraError toOraError() const;

private:
    int code_;
    std::string message_;
    const Declaration* user_ = nullptr;
    std::vector<int> lines_;
};

/// The code of a predefined exception name (NO_DATA_FOUND ...), 0 when the name is none.
int predefinedExceptionCode(std::string_view name) noexcept;

namespace code {
inline constexpr int kUserDefined = 1;
inline constexpr int kTooManyRows = 1422;
inline constexpr int kStorageError = 6500;
inline constexpr int kProgramError = 6501;
inline constexpr int kValueError = 6502;
inline constexpr int kNoReturn = 6503;
inline constexpr int kUnhandledUser = 6510;
inline constexpr int kCursorAlreadyOpen = 6511;
inline constexpr int kAtLine = 6512;
inline constexpr int kCompilation = 6550;
inline constexpr int kCaseNotFound = 6592;
inline constexpr int kApplicationErrorRange = 21000;
} // namespace code

} // namespace oraemu::plsql
