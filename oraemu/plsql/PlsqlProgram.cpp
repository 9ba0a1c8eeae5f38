#include "oraemu/plsql/PlsqlProgram.h"

#include "oraemu/plsql/PlsqlCompiler.h"
#include "oraemu/plsql/PlsqlInterpreter.h"
#include "oraemu/plsql/PlsqlParser.h"

namespace oraemu::plsql {

PlsqlProgram::PlsqlProgram(std::string_view text) : text_(text), block_(PlsqlParser::parse(text_)) {}

PlsqlProgram::~PlsqlProgram() = default;

void PlsqlProgram::run(const std::shared_ptr<Session>& session, const PlsqlLimits& limits)
{
    if (!compiled_) {
        if (block_ == nullptr)
            block_ = PlsqlParser::parse(text_);
        try {
            PlsqlCompiler(*session, text_).compile(*block_);
        } catch (...) {
            // What the compiler filled in is half done: the next run starts from the text.
            block_.reset();
            throw;
        }
        compiled_ = true;
    }
    PlsqlInterpreter(session, limits).run(*block_);
}

} // namespace oraemu::plsql
