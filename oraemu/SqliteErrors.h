// SQLite errors as the Oracle errors a server would give.
#pragma once

#include "oraemu/OraError.h"

struct sqlite3;

namespace oraemu {

struct Translation;

class SqliteErrors {
public:
    /// The Oracle error of SQLite's last error on the connection, located in the Oracle text
    /// through the translation when one is given.
    static OraError toOracle(sqlite3* db, int rc, const Translation* translation);
};

} // namespace oraemu
