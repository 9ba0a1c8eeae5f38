// The functions that store a value as a column of a fixed-point NUMBER or an INTERVAL keeps it.
#pragma once

struct sqlite3;

namespace oraemu {

/// Registers ora_store_number(value, precision, scale) and ora_store_interval(value, code, leading, fraction).
void registerStoreFunctions(sqlite3* db);

} // namespace oraemu
