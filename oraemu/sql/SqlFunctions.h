// The Oracle functions the translated SQL calls (ora_substr, ora_concat ...), registered on a connection.
#pragma once

struct sqlite3;

namespace oraemu {

struct SessionState;

class SqlFunctions {
public:
    /// Registers every function; the session values are read at each call.
    static void registerAll(sqlite3* db, SessionState* state);
};

} // namespace oraemu
