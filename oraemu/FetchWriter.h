// Writes a fetched SQLite value into a define buffer in the requested Oracle external type.
#pragma once

#include "oraemu/CursorTypes.h"

#include <cstddef>

struct sqlite3_value;

namespace oraemu {

struct SessionState;

class FetchWriter {
public:
    /// True for the external types a define may ask for.
    static bool supports(int externalType) noexcept;
    /// Writes row's entry of the define. A value longer than the buffer is cut (at a character
    /// boundary unless it is a LONG of a UTF-8 database) and flagged by its indicator, never an error.
    /// Raises OraError for a value that cannot become the type (1722, 932, 1861 ...) and 1405 for
    /// a NULL without an indicator array.
    static void write(sqlite3_value* value, const ColumnInfo& column, const DefineSpec& define, std::size_t row,
                      const SessionState& state);
};

} // namespace oraemu
