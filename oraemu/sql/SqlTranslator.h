// Translates Oracle SQL into SQLite SQL: a tokenizer, a parenthesis tree and rewrite passes.
#pragma once

#include "oraemu/sql/Translation.h"
#include "oraemu/sql/TranslationCatalog.h"

#include <string>
#include <string_view>

namespace oraemu {

struct TranslationContext {
    TranslationCatalog* catalog = nullptr;
    std::string user;          ///< the session user, upper case
    std::string currentSchema; ///< the schema unqualified names resolve in
    int maxBytesPerChar = 4;   ///< of the database character set
    /// The database keeps a data dictionary, whose row checks enforce the constraints: SQLite's tables get none.
    bool rowChecks = false;
};

class SqlTranslator {
public:
    explicit SqlTranslator(TranslationContext context);
    /// Raises OraError with the offset of the offending text.
    Translation translate(std::string_view sql);

private:
    TranslationContext context_;
};

} // namespace oraemu
