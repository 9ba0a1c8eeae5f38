// Reads a bound buffer (by address, at execution) into a SQLite parameter.
#pragma once

#include "oraemu/CursorTypes.h"

struct sqlite3_stmt;

namespace oraemu {

class BindReader {
public:
    static bool supports(int externalType) noexcept;
    /// Binds the buffer's current value; raises OraError for bytes that are no value of the type.
    static void bind(sqlite3_stmt* stmt, int index, const BindSpec& spec);
};

} // namespace oraemu
