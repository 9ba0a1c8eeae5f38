// The built-in functions and package routines a block may call, and the limits on the work of a block.
#pragma once

#include <cstdint>
#include <string_view>

namespace oraemu::plsql {

enum class Builtin : std::uint8_t {
    None,
    SqlCode,
    SqlErrm,
    RaiseApplicationError,
    PutLine,
    Put,
    NewLine,
    OutputEnable,
    OutputDisable,
    GetLine,
    SqlOpenCursor,
    SqlParse,
    SqlExecute,
    SqlCloseCursor,
    SqlIsOpen,
    SqlNative,
    SqlV6,
    SqlV7,
};

/// The builtin a (package-qualified, upper-case) name stands for; None for other names.
Builtin builtinNamed(std::string_view name) noexcept;
/// Whether the builtin is called as a procedure (a statement) rather than a function.
bool isBuiltinProcedure(Builtin builtin) noexcept;

struct PlsqlLimits {
    /// Statements and loop turns one block may run before it fails.
    std::uint64_t maxSteps = 200'000'000;
    /// Nested calls of subprograms and blocks (dynamic ones too) before ORA-06500.
    int maxDepth = 200;
};

} // namespace oraemu::plsql
