// Splits an Oracle SQL text into tokens.
#pragma once

#include "oraemu/sql/SqlToken.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace oraemu {

class SqlTokenizer {
public:
    /// The tokens of the text, ending with an End token. Raises OraError for an unterminated
    /// string (1756), quoted identifier (1740) or comment (1742) and for a character outside SQL (911).
    static std::vector<SqlToken> tokenize(std::string_view sql);
    /// The same, but the tokens stop with an End token right after the opening parenthesis that stands
    /// deeper than maxDepth unclosed ones: what follows it is never looked at.
    static std::vector<SqlToken> tokenize(std::string_view sql, std::size_t maxDepth);
};

} // namespace oraemu
