// An anonymous PL/SQL block as a cursor runs it: parsed when the cursor parses, compiled and run when it executes.
#pragma once

#include "oraemu/plsql/PlsqlBuiltins.h"

#include <memory>
#include <string>
#include <string_view>

namespace oraemu {
class Session;
}

namespace oraemu::plsql {

struct Block;

class PlsqlProgram {
public:
    /// Parses the block; raises OraError 6550 for text it cannot read.
    explicit PlsqlProgram(std::string_view text);
    ~PlsqlProgram();
    PlsqlProgram(const PlsqlProgram&) = delete;
    PlsqlProgram& operator=(const PlsqlProgram&) = delete;

    /// Compiles the block on its first run (again after a failed compilation) and runs it. Raises OraError as the
    /// server reports the block's failure.
    void run(const std::shared_ptr<Session>& session, const PlsqlLimits& limits = {});

private:
    std::string text_;
    std::unique_ptr<Block> block_;
    bool compiled_ = false;
};

} // namespace oraemu::plsql
