// Runs a compiled PL/SQL block on a session: its statements, its SQL through the translator, its exceptions.
#pragma once

#include "oraemu/plsql/PlsqlAst.h"
#include "oraemu/plsql/PlsqlBuiltins.h"

#include <memory>

namespace oraemu {
class Session;
}

namespace oraemu::plsql {

class PlsqlSessionState;

class PlsqlInterpreter {
public:
    PlsqlInterpreter(std::shared_ptr<Session> session, const PlsqlLimits& limits);
    ~PlsqlInterpreter();
    PlsqlInterpreter(const PlsqlInterpreter&) = delete;
    PlsqlInterpreter& operator=(const PlsqlInterpreter&) = delete;

    /// Runs the block. An unhandled exception rolls back what the block did since its last commit and raises
    /// OraError with the server's stack (the error, then its ORA-06512 lines).
    void run(Block& block);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace oraemu::plsql
