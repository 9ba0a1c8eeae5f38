/*
 * Builds the error texts of PL/SQL and turns exceptions of a running block into the errors a
 * client sees. Compilation errors are ORA-06550 texts that addLocated can extend by further
 * located lines. A PlsqlException is made from an OraError or for a declared exception, collects
 * line numbers on its way out, and becomes an OraError again through toOraError.
 */
#include "oraemu/plsql/PlsqlErrors.h"

#include <utility>

namespace oraemu::plsql {

namespace {

std::string located(int line, int column)
{
    return "ORA-06550: line " + std::to_string(line) + ", column " + std::to_string(column) + ":\n";
}

} // namespace

OraError compileError(int line, int column, std::string_view text, int offset)
{
    return OraError::withMessage(code::kCompilation, located(line, column) + std::string(text), offset);
}

void addLocated(OraError& error, int line, int column, std::string_view text)
{
    // The error is replaced as a whole; code and offset are carried over so that only the text
    // grows.
    error = OraError::withMessage(error.code(), error.message() + "\n" + located(line, column) + std::string(text),
                                  error.offset());
}

PlsqlException PlsqlException::fromOraError(const OraError& error)
{
    return PlsqlException(error.code(), error.message());
}

PlsqlException PlsqlException::user(const Declaration* exception, int code, std::string message)
{
    PlsqlException raised(code, std::move(message));
    // Handlers later compare this pointer, not a name.
    raised.user_ = exception;
    return raised;
}

int PlsqlException::sqlCode() const noexcept
{
    if (code_ == ora::kNoDataFound)
        return 100;
    if (code_ == code::kUserDefined)
        return 1;
    // Codes are kept positive, so 6502 becomes -6502.
    return -code_;
}

OraError PlsqlException::toOraError() const
{
    // A user-defined exception without a code of its own reaches the client as ORA-06510.
    std::string text = code_ == code::kUserDefined ? errorText(code::kUnhandledUser) : message_;
    for (const int line : lines_)
        text += "\n" + errorText(code::kAtLine, std::to_string(line));
    const int reported = code_ == code::kUserDefined ? code::kUnhandledUser : code_;
    return OraError::withMessage(reported, std::move(text));
}

int predefinedExceptionCode(std::string_view name) noexcept
{
    struct Entry {
        std::string_view name;
        int code;
    };
    static constexpr Entry kPredefined[] = {
        {"NO_DATA_FOUND", ora::kNoDataFound},
        {"TOO_MANY_ROWS", code::kTooManyRows},
        {"ZERO_DIVIDE", ora::kDivisorZero},
        {"VALUE_ERROR", code::kValueError},
        {"INVALID_NUMBER", ora::kInvalidNumber},
        {"DUP_VAL_ON_INDEX", ora::kUniqueConstraint},
        {"CURSOR_ALREADY_OPEN", code::kCursorAlreadyOpen},
        {"INVALID_CURSOR", ora::kInvalidCursor},
        {"PROGRAM_ERROR", code::kProgramError},
        {"STORAGE_ERROR", code::kStorageError},
        {"CASE_NOT_FOUND", code::kCaseNotFound},
        {"LOGIN_DENIED", ora::kInvalidLogon},
        {"NOT_LOGGED_ON", ora::kNotLoggedOn},
        {"TIMEOUT_ON_RESOURCE", 51},
        {"ROWTYPE_MISMATCH", 6504},
    };
    // The comparison is exact, so the name has to come in upper case.
    for (const Entry& entry : kPredefined) {
        if (entry.name == name)
            return entry.code;
    }
    return 0;
}

} // namespace oraemu::plsql
